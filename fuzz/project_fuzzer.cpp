// libFuzzer target for the project file reader. Any input must either be refused
// with a ProjectFileError or give a project that writes and reads back unchanged.
//
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVORLITH_BUILD_FUZZERS=ON \
//         -DVORLITH_BUILD_UI=OFF -DVORLITH_BUILD_TESTS=OFF
//   ninja -C build-fuzz project_fuzzer
//   build-fuzz/engine/project/project_fuzzer fuzz/corpus/project -max_total_time=300
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/project/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace project = vorlith::engine::project;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  project::Json document;
  try {
    document = project::read_project(text);
  } catch (const project::ProjectFileError&) {
    return 0;
  }
  const std::string written = project::project_file_text(document, "2024-01-01T00:00:00.000Z");
  if (project::read_project(written) != document) std::abort();
  return 0;
}
