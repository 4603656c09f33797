#pragma once
// The spell checker: reads Hunspell-format dictionaries (an affix file and a word
// list), derives every form the affix rules allow, and answers Check and Suggest.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/spell/affix.h"
#include "engine/spell/word_store.h"

namespace vorlith::spell {

// Suggestions are sought for words up to this many characters: no word list holds
// longer words, and the edits of a word grow with the square of its length.
inline constexpr std::size_t kMaxSuggestedLength = 100;
// At most this many distinct candidates are tested for one word.
inline constexpr std::size_t kMaxSuggestionCandidates = 200000;

class Checker {
 public:
  // Never throws for bad content: whatever cannot be read is left out.
  Checker(std::string_view affix_text, std::string_view dictionary_text);
  explicit Checker(AffixData affix);

  // Reads a word list (".dic"): the first line (the count) is skipped.
  void add_dictionary(std::string_view dictionary_text);
  // "Adding a word with flags"; the flags are read in the affix file's FLAG mode.
  void add_word(std::string_view word, std::string_view flag_text = {});
  // A personal word: trimmed, lower-cased and stored without flags. Returns the
  // stored form ("" when the word was empty).
  std::string add_personal_word(std::string_view word);

  bool check(std::string_view word) const;
  // The dictionary's extra word characters (WORDCHARS), for word extraction.
  const std::string& word_chars() const { return affix_.word_chars; }
  std::vector<std::string> suggest(std::string_view word) const;

  const AffixData& affix() const { return affix_; }
  std::size_t stored_words() const { return store_.size(); }
  bool is_stored(std::string_view word) const { return store_.find(word) != WordStore::kNone; }
  // The stored forms by index (0 .. stored_words() - 1): listed words, derived
  // forms and compound parts, for drawing word lists to compare checkers on.
  std::string_view stored_form(std::size_t index) const { return store_.word(static_cast<WordStore::Id>(index)); }

  // Applies the input conversions (ICONV) to a word.
  std::string convert_input(std::string_view word) const;

 private:
  struct Acceptance {
    bool correct = false;
    WordStore::Id form = WordStore::kNone;  // the stored form that accepted it, if any
  };
  // How a derived form was made: what its stem and affixes allow.
  struct Derivation {
    std::span<const Flag> stem_flags;
    Flags affix_flags;  // the continuation flags of every affix applied
    bool prefixed = false, suffixed = false;
    bool prefixes_permit = true, suffixes_permit = true;  // COMPOUNDPERMITFLAG on every affix
    bool circumfix_prefix = false, circumfix_suffix = false;
    bool needs_affix = false;  // the last affix carries NEEDAFFIX
    int prefixes = 0, suffixes = 0;
  };
  bool room_for(const Derivation& how, const AffixRule& rule) const;
  struct CompoundSet {
    std::unordered_set<std::string> words;  // lower case
    std::unordered_set<char32_t> first_chars;
    std::size_t max_length = 0;
  };
  struct PatternItem {
    int set = -1;  // index into compound_sets_, or -1 for a literal character
    char32_t literal = 0;
    char quantifier = 0;  // 0, '*' or '?'
  };
  using Pattern = std::vector<PatternItem>;
  struct RuleToken {
    Flag flag;  // the flag, or the quantifier character when meta
    bool meta;
  };
  std::vector<RuleToken> rule_tokens(const Text& rule) const;

  void add_word_flags(const Text& word, const Flags& flags);
  void apply_flags(const Text& word, std::span<const Flag> flags, const Derivation& from, int depth,
                   std::size_t& budget);
  void store_derived(const Text& word, const Derivation& how);
  bool has(std::span<const Flag> flags, const std::optional<Flag>& flag) const;
  Flags markers_of(const Derivation& how) const;
  void record_compound(const Text& word, Flag flag);
  void compile_compound_rules();
  bool matches_compound(const Text& lower_word) const;
  bool matches_pattern(const Pattern& pattern, const Text& word) const;

  bool known(std::string_view word, WordStore::Id id, bool capitalised_input) const;
  bool carries(WordStore::Id id, const std::optional<Flag>& flag) const;
  bool forbidden(WordStore::Id id) const;
  bool standalone(WordStore::Id id) const;
  bool listed(WordStore::Id id) const;
  Acceptance accept(std::string_view converted, bool allow_breaks = true) const;
  Acceptance accept_cased(std::string_view word) const;
  bool accept_broken(std::string_view word, int depth) const;
  // Compounding by flags (COMPOUNDFLAG, COMPOUNDBEGIN/MIDDLE/END).
  bool uses_compound_flags() const;
  bool compound_by_flags(const Text& word, bool capitalised_input) const;
  bool compound_from(const Text& word, std::size_t start, std::size_t parts, WordStore::Id previous,
                     std::size_t previous_start, bool capitalised_input, int budget_depth) const;
  bool boundary_allowed(const Text& word, std::size_t previous_start, std::size_t boundary, std::size_t end,
                        WordStore::Id previous, WordStore::Id next) const;
  bool rep_makes_a_word(const Text& word) const;
  std::string lower_case(std::string_view word) const;
  std::string capital_case(std::string_view word) const;
  std::string without_ignored(std::string_view word) const;
  void index_upper_forms();
  bool valid_candidate(std::string_view candidate) const;
  std::vector<std::string> similar_words(const Text& word, std::size_t count) const;

  AffixData affix_;
  WordStore store_;
  std::vector<const AffixRule*> ascii_rules_;  // rule by flag for flags < 128
  std::unordered_set<Flag> compound_flags_;
  std::unordered_map<Flag, int> compound_set_of_flag_;
  std::vector<CompoundSet> compound_sets_;
  std::vector<Pattern> patterns_;
  std::unordered_set<std::string> upper_forms_;
  bool patterns_stale_ = false;
  std::vector<Text> scratch_;  // derivation buffers, two per continuation depth
};

}  // namespace vorlith::spell
