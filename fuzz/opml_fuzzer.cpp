// libFuzzer target for the OPML outline import (XML through libxml2): any input is either
// refused with an ImportError or gives a project.
//
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVORLITH_BUILD_FUZZERS=ON \
//         -DVORLITH_BUILD_UI=OFF -DVORLITH_BUILD_TESTS=OFF
//   ninja -C build-fuzz opml_fuzzer
//   build-fuzz/engine/import/opml_fuzzer fuzz/corpus/opml -max_total_time=180
#include <cstdint>
#include <string_view>

#include "engine/import/import_error.h"
#include "engine/import/outline_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace import = vorlith::engine::import;
  try {
    import::import_outline_text("fuzz.opml", std::string_view(reinterpret_cast<const char*>(data), size), 0);
  } catch (const import::ImportError&) {
  }
  return 0;
}
