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

// Every run of ASCII letters and apostrophes (' ’ ‘), with apostrophes stripped at
// both ends; results shorter than 2 characters are skipped. A run that touches a
// digit or a non-ASCII letter is skipped whole, never checked as a fragment
// ("café" is not checked as "caf", "21st" not as "st").
std::vector<WordToken> extract_words(std::string_view text);

}  // namespace vorlith::spell
