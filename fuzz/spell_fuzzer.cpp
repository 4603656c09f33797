// libFuzzer target for the spell checker's affix and dictionary parsing (and the
// Check and Suggest that run on what was parsed). The input is an affix file and a
// word list separated by the first NUL byte; the last line of the word list is also
// checked and, when short, given to Suggest (whose work is bounded for any TRY
// list; long probes are left out only to keep runs fast). Nothing may crash,
// hang or leak.
//
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVORLITH_BUILD_FUZZERS=ON \
//         -DVORLITH_BUILD_UI=OFF -DVORLITH_BUILD_TESTS=OFF
//   ninja -C build-fuzz spell_fuzzer
//   build-fuzz/engine/spell/spell_fuzzer fuzz/corpus/spell -max_total_time=300
#include <cstdint>
#include <string_view>

#include "engine/spell/checker.h"
#include "engine/spell/extract.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view affix = input.substr(0, split);
  const std::string_view words = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  vorlith::spell::Checker checker(affix, words);
  const std::size_t last_line = words.rfind('\n');
  const std::string_view probe = last_line == std::string_view::npos ? words : words.substr(last_line + 1);
  (void)checker.check(probe);
  (void)checker.check("Hello");
  (void)checker.check("HELLO");
  (void)checker.check("21st");
  if (probe.size() <= 8) (void)checker.suggest(probe);
  checker.add_personal_word(probe);
  (void)checker.check(probe);
  (void)vorlith::spell::extract_words(input);
  return 0;
}
