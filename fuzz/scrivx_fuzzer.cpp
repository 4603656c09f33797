// libFuzzer target for the Scrivener binder reader and the routing built on it:
// any input is either refused with an ImportError or gives boards.
//
//   ninja -C build-fuzz scrivx_fuzzer   (configured as for markdown_fuzzer)
//   build-fuzz/engine/import/scrivx_fuzzer fuzz/corpus/scrivx -max_total_time=180
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>

#include "engine/import/import_error.h"
#include "engine/import/scrivener_routing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace import = vorlith::engine::import;
  try {
    const auto binder = import::read_binder(std::string_view(reinterpret_cast<const char*>(data), size));
    import::binder_outline(binder);
    import::scrivener_project(binder, import::automatic_routing(binder), "Fuzz");
  } catch (const import::ImportError&) {
  }
  return 0;
}
