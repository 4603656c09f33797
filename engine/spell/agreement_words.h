/*
 * Builds the word lists that compare the checker with another checker on one dictionary.
 * listed_words samples stems from the .dic text, derived_forms samples forms the checker stored at
 * load, compounds joins pairs of listed words, and misspellings applies one random edit to any of
 * these. word_list calls them in that order and then adds capitalised and upper-case copies, so
 * later kinds draw from earlier ones. Fixed seeds make each run produce the same list for the same
 * dictionary.
 */
#pragma once
// Word lists to compare the checker with another on one dictionary: words drawn
// from the word list itself, forms the affix rules derive, two-part compounds of
// listed words, and one-edit misspellings of all of these (fixed seeds, so every
// run draws the same list).
#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/spell/checker.h"
#include "engine/spell/unicode.h"

namespace vorlith::spell::agreement {

inline std::vector<std::string> listed_words(std::string_view dic, std::size_t count) {
  std::vector<std::string> all;
  // Starts after the first newline, which skips the first line of the .dic text. A text without a
  // newline gives no words.
  std::size_t pos = dic.find('\n');
  while (pos != std::string_view::npos && pos + 1 < dic.size()) {
    const std::size_t start = pos + 1;
    pos = dic.find('\n', start);
    std::string_view line = dic.substr(start, (pos == std::string_view::npos ? dic.size() : pos) - start);
    // The word ends before a flag slash, a tab, a space, "#" or "\r". Words containing a backslash
    // are left out.
    const std::size_t stop = line.find_first_of("/\t #\r");
    line = line.substr(0, stop);
    if (!line.empty() && line.find('\\') == std::string_view::npos) all.emplace_back(line);
  }
  std::vector<std::string> out;
  // Takes words at an even stride across the list: 10,000 words and a count of 4,000 give stride
  // 2, and a list shorter than count is taken whole.
  const std::size_t step = std::max<std::size_t>(1, all.size() / std::max<std::size_t>(count, 1));
  for (std::size_t i = 0; i < all.size() && out.size() < count; i += step) out.push_back(all[i]);
  return out;
}

inline std::vector<std::string> derived_forms(const Checker& checker, std::size_t count) {
  std::vector<std::string> out;
  const std::size_t total = checker.stored_words();
  const std::size_t step = std::max<std::size_t>(1, total / std::max<std::size_t>(count, 1));
  // Starting at half a stride samples the middle of each stretch instead of its first form.
  for (std::size_t i = step / 2; i < total && out.size() < count; i += step) out.emplace_back(checker.stored_form(i));
  return out;
}

inline std::vector<std::string> compounds(const std::vector<std::string>& words, std::size_t count) {
  std::mt19937 random(20261215);
  std::vector<std::string> out;
  if (words.size() < 2) return out;
  std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
  while (out.size() < count) {
    const std::string& a = words[pick(random)];
    const std::string& b = words[pick(random)];
    // The second word is lower-cased, as it would be inside a compound. The same word may be drawn
    // twice.
    out.push_back(a + lower(b));
  }
  return out;
}

inline std::vector<std::string> misspellings(const std::vector<std::string>& words, std::size_t count) {
  std::mt19937 random(1215);
  std::vector<std::string> out;
  if (words.empty()) return out;
  std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
  const Text letters = decode("aeioustnrlèéäöüßñçıœ");
  // At most count * 4 draws, because words shorter than three code points are skipped.
  for (std::size_t tries = 0; out.size() < count && tries < count * 4; ++tries) {
    Text word = decode(words[pick(random)]);
    if (word.size() < 3) continue;
    const std::size_t at = random() % word.size();
    const char32_t letter = letters[random() % letters.size()];
    switch (random() % 4) {
      case 0: word.erase(at, 1); break;
      case 1: word.insert(word.begin() + static_cast<std::ptrdiff_t>(at), letter); break;
      case 2: word[at] = letter; break;
      default:
        // A swap at the last position leaves the word as drawn.
        if (at + 1 < word.size()) std::swap(word[at], word[at + 1]);
        break;
    }
    out.push_back(encode(word));
  }
  return out;
}

// Everything above, with the casings a writer produces (as listed, capitalised, upper case).
inline std::vector<std::string> word_list(const Checker& checker, std::string_view dic, std::size_t size) {
  std::vector<std::string> listed = listed_words(dic, size);
  std::vector<std::string> derived = derived_forms(checker, size);
  std::vector<std::string> out = listed;
  out.insert(out.end(), derived.begin(), derived.end());
  const auto joined = compounds(listed, size / 4);
  out.insert(out.end(), joined.begin(), joined.end());
  // Misspellings are drawn from listed words, derived forms and compounds alike.
  const auto wrong = misspellings(out, size);
  out.insert(out.end(), wrong.begin(), wrong.end());
  const std::size_t plain = out.size();
  // Every seventh entry is capitalised and every eleventh entry from index 3 is upper-cased,
  // counting misspellings too.
  for (std::size_t i = 0; i < plain; i += 7) out.push_back(capitalised(out[i]));
  for (std::size_t i = 3; i < plain; i += 11) out.push_back(upper(out[i]));
  return out;
}

}  // namespace vorlith::spell::agreement
