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

// FLAG: one character each (the default and "UTF-8": the files are read as
// UTF-8 text, so both take one character per flag), pairs of characters ("long")
// or comma-separated numbers ("num").
enum class FlagMode { Char, Long, Num };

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

// CHECKCOMPOUNDPATTERN endchars[/flag] beginchars[/flag] [replacement].
struct CompoundPattern {
  Text end_chars;    // "0": the first part must be an unaffixed stem
  std::optional<Flag> end_flag;
  Text begin_chars;
  std::optional<Flag> begin_flag;
  Text replacement;  // the simplified spelling of end_chars + begin_chars, if any
};

struct AffixData {
  std::string encoding = "UTF-8";  // SET; the text was converted to UTF-8 before parsing
  FlagMode flag_mode = FlagMode::Char;
  std::vector<Flags> flag_aliases;  // AF: flag field "N" means aliases[N - 1]
  std::unordered_map<Flag, AffixRule> rules;
  std::vector<std::pair<std::string, std::string>> replacements;  // REP ("_" turned into a space)
  std::vector<std::vector<Text>> related;  // MAP: groups of related characters or sequences
  std::vector<std::pair<std::string, std::string>> input_conversions;   // ICONV
  std::vector<std::pair<std::string, std::string>> output_conversions;  // OCONV
  std::vector<Text> compound_rules;
  std::vector<Text> key_groups;
  Text try_chars;
  std::size_t compound_min = 3;
  std::optional<Flag> only_in_compound, no_suggest, forbidden_word, keep_case, need_affix;
  std::optional<Flag> compound_flag, compound_begin, compound_middle, compound_end, compound_permit, compound_forbid;
  std::optional<Flag> force_ucase, circumfix, warn_flag;
  std::size_t compound_word_max = 0;  // 0: unlimited
  bool check_compound_dup = false, check_compound_rep = false, check_compound_case = false;
  bool check_compound_triple = false, simplified_triple = false;
  std::vector<CompoundPattern> compound_patterns;
  Text ignore;                                  // IGNORE: removed from words, affixes and input
  std::vector<Text> breaks{U"-", U"^-", U"-$"};  // BREAK, with its default
  bool check_sharps = false, complex_prefixes = false, full_strip = false, forbid_warn = false;
  bool turkic_casing = false;  // LANG tr, az or crh: dotted and dotless i
  std::size_t max_ngram_suggestions = 4;
  std::string word_chars, warn;
};

// Reads a flag field: an AF alias number when the file defines aliases, else
// flags in the file's FLAG mode.
Flags parse_flag_field(std::u32string_view text, const AffixData& data);
// The encoding a SET line names ("UTF-8" when there is none); only ASCII is read.
std::string declared_encoding(std::string_view affix_text);
// Converts text in a SET encoding to UTF-8 (bytes that cannot be converted are
// kept as they are). UTF-8 text is returned unchanged.
std::string to_utf8(std::string_view text, const std::string& encoding);

// The default TRY order and KEY groups.
extern const char32_t kDefaultTryOrder[];
std::vector<Text> default_key_groups();
// TRY as the checker reads it: the given characters that are their own lower case,
// in order and once each, then every default letter that the text lacks.
Text effective_try(std::u32string_view given);

AffixData parse_affix(std::string_view text);

}  // namespace vorlith::spell
