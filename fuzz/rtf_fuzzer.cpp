// libFuzzer target for the RTF reader: it never throws, and what it gives is
// paragraphs whose strong and em tags are balanced.
//
//   ninja -C build-fuzz rtf_fuzzer   (configured as for markdown_fuzzer)
//   build-fuzz/engine/import/rtf_fuzzer fuzz/corpus/rtf -max_total_time=180
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/import/rtf_reader.h"

namespace {

std::size_t count(const std::string& text, std::string_view part) {
  std::size_t n = 0;
  for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string html =
      vorlith::engine::import::rtf_to_html(std::string_view(reinterpret_cast<const char*>(data), size));
  if (count(html, "<p>") != count(html, "</p>") || count(html, "<strong>") != count(html, "</strong>") ||
      count(html, "<em>") != count(html, "</em>")) {
    std::abort();
  }
  return 0;
}
