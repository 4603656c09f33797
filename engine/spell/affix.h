#pragma once
// Affix file parsing: what the checker keeps of an ".aff" file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/spell/unicode.h"

namespace vorlith::spell {

using Flag = std::uint32_t;
using Flags = std::vector<Flag>;

enum class FlagMode { Char, Long, Num };

// Reads a flag list in the given FLAG mode: one character each, pairs of
// characters ("long") or comma-separated numbers ("num").
Flags parse_flags(std::u32string_view text, FlagMode mode);

// An affix condition: one character class per position ("." any, "[abc]",
// "[^abc]" or a plain character).
class Condition {
 public:
  // nullopt when the text is not a valid pattern (an unclosed or stray bracket).
  static std::optional<Condition> parse(std::u32string_view text);
  std::size_t size() const { return classes_.size(); }
  // Whether the condition holds for the last (suffix) or first (prefix) characters.
  bool matches_end(std::u32string_view word) const;
  bool matches_start(std::u32string_view word) const;

 private:
  struct Class {
    bool any = false;
    bool negated = false;
    std::u32string chars;
    std::uint64_t ascii[2] = {0, 0};  // the ASCII members of chars
    bool matches(char32_t c) const;
  };
  std::vector<Class> classes_;
};

struct AffixEntry {
  Text strip;  // removed from the end (suffix) or start (prefix)
  Text add;
  Flags continuation;
  Condition condition;
};

struct AffixRule {
  bool prefix = false;
  bool combinable = false;  // cross product "Y"
  std::vector<AffixEntry> entries;
};

struct AffixData {
  FlagMode flag_mode = FlagMode::Char;
  std::unordered_map<Flag, AffixRule> rules;
  std::vector<std::pair<std::string, std::string>> replacements;  // REP
  std::vector<std::pair<std::string, std::string>> input_conversions;   // ICONV
  std::vector<std::pair<std::string, std::string>> output_conversions;  // OCONV
  std::vector<Text> compound_rules;
  std::vector<Text> key_groups;
  Text try_chars;
  std::size_t compound_min = 3;
  std::optional<Flag> only_in_compound, no_suggest, forbidden_word, keep_case, need_affix;
  std::string word_chars, warn;
};

// The default TRY order and KEY groups.
extern const char32_t kDefaultTryOrder[];
std::vector<Text> default_key_groups();
// TRY as the checker reads it: the given characters that are their own lower case,
// in order and once each, then every default letter that the text lacks.
Text effective_try(std::u32string_view given);

AffixData parse_affix(std::string_view text);

}  // namespace vorlith::spell
