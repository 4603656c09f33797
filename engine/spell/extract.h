#pragma once
// Word extraction, for one text node.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorlith::spell {

struct WordToken {
  std::string word;        // typographic apostrophes turned into '
  std::size_t offset = 0;  // byte offset of the word in the text
  std::size_t length = 0;  // byte length of the word in the text
};

// Every run of letters of any script, apostrophes (' ’ ‘) and the dictionary's
// extra word characters (its WORDCHARS, e.g. "-" in French "peut-être"), with
// apostrophes and extra characters stripped at both ends; results shorter than 2
// characters are skipped. A run that touches a digit is skipped whole: numbers
// and the words stuck to them ("21st", "abc123") are never checked, not even as a
// fragment. Digits among the extra characters are ignored for the same reason.
std::vector<WordToken> extract_words(std::string_view text, std::string_view extra_word_chars = {});

}  // namespace vorlith::spell
