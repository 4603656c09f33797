#include "engine/spell/checker.h"

#include <algorithm>

namespace vorlith::spell {

namespace {

// Continuation flags derive from derived forms; these two bounds keep a hostile
// affix file from recursing without end.
constexpr int kMaxContinuationDepth = 4;
constexpr std::size_t kMaxFormsPerWord = 20000;
// Every form is derived at load, so a dictionary built on long chains of
// suffixes (Hungarian) would grow without end: past the first bound a word's
// second suffixes are no longer derived, past the second nothing more is, so a
// load never takes the machine's memory.
constexpr std::size_t kMaxFormsForChains = 4'000'000;
constexpr std::size_t kMaxForms = 8'000'000;

const AffixRule* rule_for(const AffixData& affix, const std::vector<const AffixRule*>& ascii, Flag flag) {
  if (flag < ascii.size()) return ascii[flag];
  const auto it = affix.rules.find(flag);
  return it == affix.rules.end() ? nullptr : &it->second;
}

// Markers kept in a stored form's flag list beside the dictionary's own flags
// (which no FLAG mode can produce: numbers stop at 65535, characters at U+10FFFF,
// long pairs below 0xFFFF0000 for any real file).
constexpr Flag kListed = 0xFFFFFF01;        // listed in the word list on its own (or a personal word)
constexpr Flag kStandalone = 0xFFFFFF02;    // some derivation makes it a word by itself
constexpr Flag kForbiddenPath = 0xFFFFFF03;  // derived from a forbidden stem or by a forbidden affix
constexpr Flag kNoSuggestPath = 0xFFFFFF04;
constexpr Flag kKeepCasePath = 0xFFFFFF05;
constexpr Flag kForceUcasePath = 0xFFFFFF06;
constexpr Flag kCanBegin = 0xFFFFFF07;  // may begin a compound
constexpr Flag kCanMiddle = 0xFFFFFF08;
constexpr Flag kCanEnd = 0xFFFFFF09;
constexpr Flag kAffixed = 0xFFFFFF0A;

// Compound splitting tries at most this many parts per word, whatever the word.
constexpr int kCompoundLookups = 4000;
// Recursion bound for BREAK ("foo-bar-baz-..." checks each side).
constexpr int kMaxBreakDepth = 10;

bool entry_applies(const AffixRule& rule, const AffixEntry& entry, const Text& word, bool full_strip) {
  if (entry.strip.size() > word.size()) return false;
  // Without FULLSTRIP an affix leaves at least one character of the stem.
  if (!full_strip && !word.empty() && entry.strip.size() == word.size()) return false;
  if (rule.prefix) {
    if (word.compare(0, entry.strip.size(), entry.strip) != 0) return false;
    return entry.condition.matches_start(word);
  }
  if (word.compare(word.size() - entry.strip.size(), entry.strip.size(), entry.strip) != 0) return false;
  return entry.condition.matches_end(word);
}

void derive(const AffixRule& rule, const AffixEntry& entry, const Text& word, Text& out) {
  out.clear();
  if (rule.prefix) {
    out.append(entry.add);
    out.append(word, entry.strip.size(), Text::npos);
  } else {
    out.append(word, 0, word.size() - entry.strip.size());
    out.append(entry.add);
  }
}

std::string replace_all(std::string_view text, const std::string& from, const std::string& to) {
  std::string out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t found = text.find(from, pos);
    if (found == std::string_view::npos) break;
    out.append(text.substr(pos, found - pos));
    out.append(to);
    pos = found + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace

Checker::Checker(AffixData affix) : affix_(std::move(affix)) {
  scratch_.resize(2 * (kMaxContinuationDepth + 1));  // never resized: frames hold references
  ascii_rules_.assign(128, nullptr);
  for (const auto& [flag, rule] : affix_.rules)
    if (flag < 128) ascii_rules_[flag] = &rule;
  for (const auto& rule : affix_.compound_rules)
    for (const auto& token : rule_tokens(rule))
      if (!token.meta) compound_flags_.insert(token.flag);
}

Checker::Checker(std::string_view affix_text, std::string_view dictionary_text) : Checker(parse_affix(affix_text)) {
  add_dictionary(dictionary_text);
}

std::string Checker::convert_input(std::string_view word) const {
  std::string out(word);
  for (const auto& [from, to] : affix_.input_conversions)
    if (!from.empty() && out.find(from) != std::string::npos) out = replace_all(out, from, to);
  return out;
}

std::string Checker::without_ignored(std::string_view word) const {
  if (affix_.ignore.empty()) return std::string(word);
  Text text = decode(word);
  std::erase_if(text, [&](char32_t c) { return affix_.ignore.find(c) != Text::npos; });
  return encode(text);
}

namespace {

// The end of a word without flags: a tab, or a space before a morphological
// field ("po:noun") or an alias number.
std::size_t bare_word_end(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != ' ') continue;
    std::size_t next = i;
    while (next < line.size() && line[next] == ' ') ++next;
    const std::string_view rest = line.substr(next);
    const bool field = rest.size() >= 3 && rest[2] == ':' && std::isalpha(static_cast<unsigned char>(rest[0])) &&
                       std::isalpha(static_cast<unsigned char>(rest[1]));
    const bool number = !rest.empty() && std::all_of(rest.begin(), rest.end(), [](char ch) {
      return (ch >= '0' && ch <= '9') || ch == ' ';
    });
    if (field || number) return i;
  }
  return line.size();
}

}  // namespace

void Checker::add_dictionary(std::string_view original) {
  const std::string converted = to_utf8(original, affix_.encoding);
  const std::string_view text = converted;
  // A rough size for the table: a few derived forms per line.
  store_.reserve(store_.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) * 3);
  std::size_t pos = text.find('\n');
  if (pos == std::string_view::npos) return;  // only the count line
  ++pos;
  std::string word;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '\t') continue;
    // A tab starts the entry's description (morphological fields), which is not
    // part of the word or its flags.
    if (const auto tab = line.find('\t'); tab != std::string_view::npos) line = line.substr(0, tab);
    const bool has_comment = line.find('#') != std::string_view::npos;
    word.clear();
    std::string_view flags;
    bool slash = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '/') {
        word.push_back('/');
        ++i;
      } else if (line[i] == '/') {
        flags = line.substr(i + 1);
        slash = true;
        break;
      } else {
        word.push_back(line[i]);
      }
    }
    if (slash) {
      // The flags end at white space: morphological fields or an alias may follow.
      const auto space = flags.find_first_of(" \t\v\f\r");
      if (space != std::string_view::npos) flags = flags.substr(0, space);
    } else {
      if (has_comment) word.resize(word.find('#'));
      word.resize(bare_word_end(word));
    }
    const std::string_view trimmed = trim(word);
    if (trimmed.empty()) continue;
    const Text decoded = affix_.ignore.empty() ? decode(trimmed) : decode(without_ignored(trimmed));
    if (decoded.empty()) continue;
    add_word_flags(decoded, flags.empty() ? Flags() : parse_flag_field(decode(flags), affix_));
  }
  compile_compound_rules();
  index_upper_forms();
}

void Checker::add_word(std::string_view word, std::string_view flag_text) {
  const std::string_view trimmed = trim(word);
  if (trimmed.empty()) return;
  const Flags flags = flag_text.empty() ? Flags() : parse_flag_field(decode(flag_text), affix_);
  add_word_flags(decode(trimmed), flags);
  if (patterns_stale_) compile_compound_rules();
}

std::string Checker::add_personal_word(std::string_view word) {
  std::string stored = lower(trim(word));
  if (stored.empty()) return stored;
  const WordStore::Id id = store_.insert(stored);
  const Flag listed[] = {kListed, kStandalone};
  store_.merge_flags(id, listed);
  return stored;
}

bool Checker::has(std::span<const Flag> flags, const std::optional<Flag>& flag) const {
  return flag && std::find(flags.begin(), flags.end(), *flag) != flags.end();
}

Flags Checker::markers_of(const Derivation& how) const {
  const auto either = [&](const std::optional<Flag>& flag) { return has(how.stem_flags, flag) || has(how.affix_flags, flag); };
  Flags markers;
  const bool any = either(affix_.compound_flag);
  bool begin = any || either(affix_.compound_begin);
  bool middle = any || either(affix_.compound_middle);
  bool end = any || either(affix_.compound_end);
  // Prefixes may begin a compound and suffixes end it; inside it only affixes
  // that permit it. COMPOUNDFORBIDFLAG on an affix keeps the form out of
  // compounds, on a stem out of their beginning and middle.
  if (how.suffixed && !how.suffixes_permit) begin = middle = false;
  if (how.prefixed && !how.prefixes_permit) middle = end = false;
  if (has(how.affix_flags, affix_.compound_forbid)) begin = middle = end = false;
  if (has(how.stem_flags, affix_.compound_forbid)) begin = middle = false;
  // Half a circumfix, or an affix still waiting for another, is no part of anything.
  if (how.circumfix_prefix != how.circumfix_suffix || how.needs_affix) begin = middle = end = false;
  if (begin) markers.push_back(kCanBegin);
  if (middle) markers.push_back(kCanMiddle);
  if (end) markers.push_back(kCanEnd);
  if (!how.prefixed && !how.suffixed) return markers;  // a stem: its own flags speak for it

  markers.push_back(kAffixed);
  const bool forbidden_form = either(affix_.forbidden_word) || (affix_.forbid_warn && either(affix_.warn_flag));
  if (forbidden_form) markers.push_back(kForbiddenPath);
  if (either(affix_.no_suggest)) markers.push_back(kNoSuggestPath);
  if (either(affix_.keep_case)) markers.push_back(kKeepCasePath);
  if (either(affix_.force_ucase)) markers.push_back(kForceUcasePath);
  const bool alone = !forbidden_form && !either(affix_.only_in_compound) && !how.needs_affix &&
                     how.circumfix_prefix == how.circumfix_suffix;
  if (alone) markers.push_back(kStandalone);
  return markers;
}

void Checker::add_word_flags(const Text& word, const Flags& flags) {
  const WordStore::Id id = store_.insert(encode(word));
  store_.merge_flags(id, flags);
  Derivation stem;
  stem.stem_flags = flags;
  Flags markers = markers_of(stem);
  markers.push_back(kListed);
  // Each listing of a word stands for itself: "abdrosseln/DIXY" is a word even
  // when a second listing "abdrosseln/SJozm" marks a compound part.
  const bool forbidden_listing =
      has(flags, affix_.forbidden_word) || (affix_.forbid_warn && has(flags, affix_.warn_flag));
  if (!forbidden_listing && !has(flags, affix_.only_in_compound) && !has(flags, affix_.need_affix))
    markers.push_back(kStandalone);
  store_.merge_flags(id, markers);
  if (flags.empty()) return;
  if (store_.size() >= kMaxForms) return;
  std::size_t budget = kMaxFormsPerWord;
  apply_flags(word, flags, stem, 0, budget);
}

void Checker::store_derived(const Text& word, const Derivation& how) {
  thread_local std::string utf8;
  encode_into(word, utf8);
  const WordStore::Id id = store_.insert(utf8);
  store_.merge_flags(id, markers_of(how));
}

// A word takes one prefix and up to two suffixes, or with COMPLEXPREFIXES up to
// two prefixes and one suffix.
bool Checker::room_for(const Derivation& how, const AffixRule& rule) const {
  const int max_prefixes = affix_.complex_prefixes ? 2 : 1;
  const int max_suffixes = affix_.complex_prefixes ? 1 : 2;
  return rule.prefix ? how.prefixes < max_prefixes : how.suffixes < max_suffixes;
}

void Checker::apply_flags(const Text& word, std::span<const Flag> flags, const Derivation& from, int depth,
                          std::size_t& budget) {
  Text& derived = scratch_[2 * depth];
  Text& form = scratch_[2 * depth + 1];
  const auto extend = [&](const Derivation& base, const AffixRule& rule, const AffixEntry& entry) {
    Derivation how = base;
    const bool permits = has(entry.continuation, affix_.compound_permit);
    const bool circumfix = has(entry.continuation, affix_.circumfix);
    if (rule.prefix) {
      ++how.prefixes;
      how.prefixed = true;
      how.prefixes_permit = how.prefixes_permit && permits;
      how.circumfix_prefix = how.circumfix_prefix || circumfix;
    } else {
      ++how.suffixes;
      how.suffixed = true;
      how.suffixes_permit = how.suffixes_permit && permits;
      how.circumfix_suffix = how.circumfix_suffix || circumfix;
    }
    how.affix_flags.insert(how.affix_flags.end(), entry.continuation.begin(), entry.continuation.end());
    how.needs_affix = has(entry.continuation, affix_.need_affix);
    return how;
  };
  for (std::size_t i = 0; i < flags.size(); ++i) {
    const Flag flag = flags[i];
    if (compound_flags_.count(flag)) record_compound(word, flag);
    const AffixRule* rule = rule_for(affix_, ascii_rules_, flag);
    if (!rule || !room_for(from, *rule)) continue;
    for (const AffixEntry& entry : rule->entries) {
      if (budget == 0) return;
      if (!entry_applies(*rule, entry, word, affix_.full_strip)) continue;
      derive(*rule, entry, word, derived);
      if (derived.empty()) continue;
      --budget;
      const Derivation how = extend(from, *rule, entry);
      store_derived(derived, how);
      if (!entry.continuation.empty() && depth < kMaxContinuationDepth && store_.size() < kMaxFormsForChains)
        apply_flags(derived, entry.continuation, how, depth + 1, budget);
      if (!rule->combinable) continue;
      // Cross product: later combinable rules of the other kind apply to the form.
      for (std::size_t j = i + 1; j < flags.size(); ++j) {
        const AffixRule* other = rule_for(affix_, ascii_rules_, flags[j]);
        if (!other || !other->combinable || other->prefix == rule->prefix || !room_for(how, *other)) continue;
        for (const AffixEntry& entry2 : other->entries) {
          if (budget == 0) return;
          if (!entry_applies(*other, entry2, derived, affix_.full_strip)) continue;
          derive(*other, entry2, derived, form);
          if (form.empty()) continue;
          --budget;
          const Derivation how2 = extend(how, *other, entry2);
          store_derived(form, how2);
          if (!entry2.continuation.empty() && depth < kMaxContinuationDepth && store_.size() < kMaxFormsForChains)
            apply_flags(form, entry2.continuation, how2, depth + 1, budget);
        }
      }
    }
  }
}
void Checker::record_compound(const Text& word, Flag flag) {
  auto [it, added] = compound_set_of_flag_.try_emplace(flag, static_cast<int>(compound_sets_.size()));
  if (added) compound_sets_.emplace_back();
  CompoundSet& set = compound_sets_[it->second];
  const Text lowered = lower(word);
  if (lowered.empty()) return;
  if (set.words.insert(encode(lowered)).second) {
    set.first_chars.insert(lowered[0]);
    set.max_length = std::max(set.max_length, lowered.size());
    patterns_stale_ = true;
  }
}

// A compound rule's items: flags (one character each, or in parentheses, as long
// and numeric flags must be written: "(1500)*(2000)?") and the quantifiers.
std::vector<Checker::RuleToken> Checker::rule_tokens(const Text& rule) const {
  std::vector<RuleToken> tokens;
  for (std::size_t i = 0; i < rule.size(); ++i) {
    const char32_t c = rule[i];
    if (c == U'*' || c == U'?' || c == U'+') {
      tokens.push_back({c, true});
    } else if (c == U'(' && rule.find(U')', i + 1) != Text::npos) {
      const std::size_t close = rule.find(U')', i + 1);
      const Flags flags = parse_flags(std::u32string_view(rule).substr(i + 1, close - i - 1), affix_.flag_mode);
      if (!flags.empty()) tokens.push_back({flags.front(), false});
      i = close;
    } else {
      tokens.push_back({c, false});
    }
  }
  return tokens;
}

void Checker::compile_compound_rules() {
  patterns_.clear();
  patterns_stale_ = false;
  for (const Text& rule : affix_.compound_rules) {
    Pattern pattern;
    bool valid = true;
    for (const auto& token : rule_tokens(rule)) {
      const char32_t c = token.flag;
      const auto set = token.meta ? compound_set_of_flag_.end() : compound_set_of_flag_.find(token.flag);
      if (set != compound_set_of_flag_.end()) {
        pattern.push_back({set->second, 0, 0});
      } else if (token.meta && !pattern.empty()) {
        if (pattern.back().quantifier != 0) {
          valid = false;  // a quantifier of a quantifier is not a pattern
          break;
        }
        if (c == U'+') {
          PatternItem again = pattern.back();
          again.quantifier = '*';
          pattern.push_back(again);
        } else {
          pattern.back().quantifier = static_cast<char>(c);
        }
      } else {
        pattern.push_back({-1, to_lower(c), 0});
      }
    }
    if (valid) patterns_.push_back(std::move(pattern));
  }
}

bool Checker::matches_pattern(const Pattern& pattern, const Text& word) const {
  const std::size_t n = pattern.size();
  const std::size_t length = word.size();
  std::vector<char> seen((n + 1) * (length + 1), 0);
  std::vector<std::pair<std::size_t, std::size_t>> stack{{0, 0}};
  std::string piece;
  while (!stack.empty()) {
    const auto [i, pos] = stack.back();
    stack.pop_back();
    char& mark = seen[i * (length + 1) + pos];
    if (mark) continue;
    mark = 1;
    if (i == n) {
      if (pos == length) return true;
      continue;
    }
    const PatternItem& item = pattern[i];
    if (item.quantifier == '*' || item.quantifier == '?') stack.emplace_back(i + 1, pos);
    const std::size_t next_item = item.quantifier == '*' ? i : i + 1;
    if (pos >= length) continue;
    if (item.set < 0) {
      if (word[pos] == item.literal) stack.emplace_back(next_item, pos + 1);
      continue;
    }
    const CompoundSet& set = compound_sets_[item.set];
    if (!set.first_chars.count(word[pos])) continue;
    const std::size_t longest = std::min(set.max_length, length - pos);
    for (std::size_t len = 1; len <= longest; ++len) {
      encode_into(std::u32string_view(word).substr(pos, len), piece);
      if (set.words.count(piece)) stack.emplace_back(next_item, pos + len);
    }
  }
  return false;
}

bool Checker::matches_compound(const Text& lower_word) const {
  for (const Pattern& pattern : patterns_)
    if (matches_pattern(pattern, lower_word)) return true;
  return false;
}

// A word's own flags count when it is listed on its own; a form that only
// derivation made carries what its stems and affixes gave it.
bool Checker::carries(WordStore::Id id, const std::optional<Flag>& flag) const {
  if (!flag || id == WordStore::kNone) return false;
  if (store_.has_flag(id, kListed)) return store_.has_flag(id, *flag);
  Flag path = 0;
  if (flag == affix_.keep_case) path = kKeepCasePath;
  else if (flag == affix_.no_suggest) path = kNoSuggestPath;
  else if (flag == affix_.forbidden_word) path = kForbiddenPath;
  else if (flag == affix_.force_ucase) path = kForceUcasePath;
  return path != 0 ? store_.has_flag(id, path) : store_.has_flag(id, *flag);
}

bool Checker::forbidden(WordStore::Id id) const {
  if (id == WordStore::kNone) return false;
  if (store_.has_flag(id, kListed)) {
    return (affix_.forbidden_word && store_.has_flag(id, *affix_.forbidden_word)) ||
           (affix_.forbid_warn && affix_.warn_flag && store_.has_flag(id, *affix_.warn_flag));
  }
  return store_.has_flag(id, kForbiddenPath) && !store_.has_flag(id, kStandalone);
}

bool Checker::listed(WordStore::Id id) const { return id != WordStore::kNone && store_.has_flag(id, kListed); }

bool Checker::standalone(WordStore::Id id) const { return id != WordStore::kNone && store_.has_flag(id, kStandalone); }

// A word written with capitals inside ("McIntosh", "InterVarsity") is also a word
// in all capitals: such forms are kept in a second table, pointing at the form.
void Checker::index_upper_forms() {
  upper_forms_.clear();
  for (std::size_t id = 0; id < store_.size(); ++id) {
    const std::string_view form = store_.word(static_cast<WordStore::Id>(id));
    bool inner_capital = false;
    for (std::size_t i = 1; i < form.size() && !inner_capital; ++i)
      inner_capital = (form[i] >= 'A' && form[i] <= 'Z') || static_cast<unsigned char>(form[i]) >= 0x80;
    if (!inner_capital) continue;
    const Text text = decode(form);
    if (casing_of(text) != Casing::Mixed) continue;
    const auto sid = static_cast<WordStore::Id>(id);
    if (!standalone(sid) || carries(sid, affix_.keep_case) || forbidden(sid)) continue;
    upper_forms_.insert(encode(upper(text)));
  }
}

bool Checker::uses_compound_flags() const {
  return affix_.compound_flag || affix_.compound_begin || affix_.compound_middle || affix_.compound_end;
}

// The known-word test (exact).
bool Checker::known(std::string_view word, WordStore::Id id, bool capitalised_input) const {
  if (id != WordStore::kNone) {
    if (standalone(id)) return true;
    if (store_.has_flag(id, kListed) && carries(id, affix_.only_in_compound) && !uses_compound_flags()) return false;
  }
  if (patterns_.empty() && !uses_compound_flags()) return false;
  const Text text = decode(word);
  if (text.size() < affix_.compound_min) return false;
  if (!patterns_.empty() && matches_compound(lower(text))) return true;
  return uses_compound_flags() && compound_by_flags(text, capitalised_input);
}

bool Checker::compound_by_flags(const Text& word, bool capitalised_input) const {
  const std::size_t min = std::max<std::size_t>(affix_.compound_min, 1);
  if (word.size() < 2 * min) return false;
  if (!compound_from(word, 0, 0, WordStore::kNone, 0, capitalised_input, kCompoundLookups)) return false;
  return !(affix_.check_compound_rep && rep_makes_a_word(word));
}

bool Checker::compound_from(const Text& word, std::size_t start, std::size_t parts, WordStore::Id previous,
                            std::size_t previous_start, bool capitalised_input, int budget) const {
  const std::size_t min = std::max<std::size_t>(affix_.compound_min, 1);
  const std::size_t max_words = affix_.compound_word_max;
  std::string piece;
  const auto find = [&](std::u32string_view part) {
    encode_into(part, piece);
    return store_.find(piece);
  };
  const auto usable = [&](WordStore::Id id, Flag role) {
    return id != WordStore::kNone && store_.has_flag(id, role) && !forbidden(id);
  };
  for (std::size_t boundary = start + min; boundary + min <= word.size(); ++boundary) {
    if (--budget <= 0) return false;
    const std::u32string_view view(word);
    const WordStore::Id part = find(view.substr(start, boundary - start));
    if (!usable(part, parts == 0 ? kCanBegin : kCanMiddle)) continue;
    if (parts > 0 && !boundary_allowed(word, previous_start, start, boundary, previous, part)) continue;
    // The rest as the last part; with SIMPLIFIEDTRIPLE also with the letter the
    // writer left out ("Schiffahrt" for Schiff + fahrt).
    std::vector<Text> lasts{Text(view.substr(boundary))};
    if (affix_.simplified_triple && boundary >= 2 && word[boundary - 1] == word[boundary - 2])
      lasts.push_back(word[boundary - 1] + lasts.front());
    for (std::size_t k = 0; k < lasts.size(); ++k) {
      const Text& rest = lasts[k];
      if (rest.size() < min) continue;
      const WordStore::Id last = find(rest);
      if (!usable(last, kCanEnd)) continue;
      if (max_words && parts + 2 > max_words) continue;
      if (k == 0 && !boundary_allowed(word, start, boundary, word.size(), part, last)) continue;
      if (k == 1 && affix_.check_compound_dup && view.substr(start, boundary - start) == rest) continue;
      if (!capitalised_input && carries(last, affix_.force_ucase)) continue;
      return true;
    }
    if (max_words && parts + 2 >= max_words) continue;
    if (compound_from(word, boundary, parts + 1, part, start, capitalised_input, budget / 2)) return true;
  }
  return false;
}

bool Checker::boundary_allowed(const Text& word, std::size_t previous_start, std::size_t boundary, std::size_t end,
                               WordStore::Id previous, WordStore::Id next) const {
  const std::u32string_view view(word);
  const std::u32string_view first = view.substr(previous_start, boundary - previous_start);
  const std::u32string_view second = view.substr(boundary, end - boundary);
  if (affix_.check_compound_dup && first == second) return false;
  if (affix_.check_compound_case) {
    const char32_t a = word[boundary - 1];
    const char32_t b = word[boundary];
    if (a != U'-' && b != U'-' && (is_upper(a) || is_upper(b))) return false;
  }
  if (affix_.check_compound_triple) {
    const bool before = boundary >= 2 && word[boundary - 2] == word[boundary - 1] && word[boundary - 1] == word[boundary];
    const bool after = boundary + 1 < word.size() && word[boundary - 1] == word[boundary] && word[boundary] == word[boundary + 1];
    if (before || after) return false;
  }
  for (const CompoundPattern& pattern : affix_.compound_patterns) {
    if (pattern.end_chars == U"0") {
      if (store_.has_flag(previous, kAffixed) && !store_.has_flag(previous, kListed)) continue;
    } else if (!first.ends_with(pattern.end_chars)) {
      continue;
    }
    if (!second.starts_with(pattern.begin_chars)) continue;
    if (pattern.end_flag && !store_.has_flag(previous, *pattern.end_flag)) continue;
    if (pattern.begin_flag && !store_.has_flag(next, *pattern.begin_flag)) continue;
    return false;
  }
  return true;
}

// CHECKCOMPOUNDREP: a compound that one REP fault away is a plain word is most
// likely that word misspelt.
bool Checker::rep_makes_a_word(const Text& word) const {
  const std::string text = encode(word);
  for (const auto& [from, to] : affix_.replacements) {
    if (from.empty()) continue;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
      const std::string candidate = text.substr(0, at) + to + text.substr(at + from.size());
      const WordStore::Id id = store_.find(candidate);
      if (standalone(id) && !forbidden(id)) return true;
    }
  }
  return false;
}

std::string Checker::lower_case(std::string_view word) const {
  if (!affix_.turkic_casing) return lower(word);
  Text text = decode(word);
  for (auto& c : text) c = c == U'I' ? U'\u0131' : c == U'\u0130' ? U'i' : to_lower(c);
  return encode(text);
}

std::string Checker::capital_case(std::string_view word) const {
  if (!affix_.turkic_casing) return capitalised(word);
  Text text = decode(lower_case(word));
  const Text original = decode(word);
  if (!text.empty()) text[0] = original[0] == U'i' ? U'\u0130' : original[0] == U'\u0131' ? U'I' : to_upper(original[0]);
  return encode(text);
}

Checker::Acceptance Checker::accept_cased(std::string_view word) const {
  // Step 2: the word as it is.
  const WordStore::Id id = store_.find(word);
  if (forbidden(id)) return {};
  const bool all_upper = is_all_upper(word);
  const bool capitalised_input = all_upper || is_capitalised(word) || (!word.empty() && is_upper(decode(word)[0]));
  if (known(word, id, capitalised_input)) return {true, id};
  // Step 3: an all-upper word through its capitalised form.
  if (all_upper && upper_forms_.count(std::string(word))) return {true, WordStore::kNone};
  if (all_upper) {
    const std::string cap = capital_case(word);
    const WordStore::Id cap_id = store_.find(cap);
    if (carries(cap_id, affix_.keep_case) || forbidden(cap_id)) return {};
    if (known(cap, cap_id, true)) return {true, cap_id};
  }
  // Step 4, only for a capitalised word (an all-upper word counts through its
  // capitalised form): its lower-case form.
  if (all_upper || is_capitalised(word)) {
    const std::string low = lower_case(word);
    if (low != word) {
      const WordStore::Id low_id = store_.find(low);
      if (carries(low_id, affix_.keep_case) || forbidden(low_id)) return {};
      if (known(low, low_id, true)) return {true, low_id};
    }
  }
  // German upper case: "SS" may stand for "ß" ("STRASSE" for "Straße").
  if (all_upper && affix_.check_sharps && word.find("SS") != std::string_view::npos) {
    const std::string low = lower_case(word);
    std::vector<std::size_t> pairs;
    for (std::size_t at = low.find("ss"); at != std::string::npos && pairs.size() < 6; at = low.find("ss", at + 2))
      pairs.push_back(at);
    for (unsigned mask = 1; mask < (1u << pairs.size()); ++mask) {
      std::string variant;
      std::size_t from = 0;
      for (std::size_t k = 0; k < pairs.size(); ++k) {
        if (!(mask & (1u << k))) continue;
        variant.append(low, from, pairs[k] - from);
        variant.append("\u00DF");
        from = pairs[k] + 2;
      }
      variant.append(low, from);
      for (const std::string& form : {capital_case(variant), variant}) {
        const WordStore::Id form_id = store_.find(form);
        if (!forbidden(form_id) && known(form, form_id, true)) return {true, form_id};
      }
    }
  }
  return {};
}

// BREAK: a word that is not known as a whole is checked piece by piece at its
// break points ("foo-bar" as "foo" and "bar"; "^-"/"-$" strip a leading or
// trailing break).
bool Checker::accept_broken(std::string_view word, int depth) const {
  if (depth > kMaxBreakDepth || affix_.breaks.empty()) return false;
  for (const Text& raw : affix_.breaks) {
    std::string pattern = encode(raw);
    if (pattern.empty()) continue;
    const bool at_start = pattern.front() == '^';
    const bool at_end = pattern.size() > 1 && pattern.back() == '$';
    if (at_start) pattern.erase(0, 1);
    if (at_end) pattern.pop_back();
    if (pattern.empty()) continue;
    if (at_start) {
      if (word.size() > pattern.size() && word.starts_with(pattern)) {
        const std::string_view rest = word.substr(pattern.size());
        if (accept_cased(rest).correct || accept_broken(rest, depth + 1)) return true;
      }
      continue;
    }
    if (at_end) {
      if (word.size() > pattern.size() && word.ends_with(pattern)) {
        const std::string_view rest = word.substr(0, word.size() - pattern.size());
        if (accept_cased(rest).correct || accept_broken(rest, depth + 1)) return true;
      }
      continue;
    }
    for (std::size_t at = word.find(pattern, 1); at != std::string_view::npos && at + pattern.size() < word.size();
         at = word.find(pattern, at + 1)) {
      const std::string_view left = word.substr(0, at);
      const std::string_view right = word.substr(at + pattern.size());
      const auto ok = [&](std::string_view side) { return accept_cased(side).correct || accept_broken(side, depth + 1); };
      if (ok(left) && ok(right)) return true;
    }
  }
  return false;
}

Checker::Acceptance Checker::accept(std::string_view word, bool allow_breaks) const {
  const std::string cleaned = without_ignored(word);
  if (cleaned.empty()) return {};
  const Acceptance whole = accept_cased(cleaned);
  if (whole.correct) return whole;
  if (!allow_breaks) return {};
  // A word in capitals breaks as its capitalised or lower-case form does
  // ("LONDON-HOUSE" as "London-house"), never as capitals piece by piece.
  if (is_all_upper(cleaned) && lower_case(cleaned) != cleaned) {
    if (accept_broken(capital_case(cleaned), 0) || accept_broken(lower_case(cleaned), 0)) return {true, WordStore::kNone};
    return {};
  }
  if (accept_broken(cleaned, 0)) return {true, WordStore::kNone};
  return {};
}

bool Checker::check(std::string_view raw) const {
  const std::string_view word = trim(raw);
  if (word.empty()) return false;
  if (affix_.input_conversions.empty()) return accept(word).correct;
  return accept(convert_input(word)).correct;
}

bool Checker::valid_candidate(std::string_view candidate) const {
  const std::string_view word = trim(candidate);
  if (word.empty()) return false;
  // A replacement may split a word ("alot" -> "a lot"): each word must be valid.
  if (const auto space = word.find(' '); space != std::string_view::npos)
    return valid_candidate(word.substr(0, space)) && valid_candidate(word.substr(space + 1));
  // A suggestion is a word of the dictionary, never pieces joined at a break.
  const Acceptance result =
      affix_.input_conversions.empty() ? accept(word, false) : accept(convert_input(word), false);
  return result.correct && !carries(result.form, affix_.no_suggest);
}

}  // namespace vorlith::spell
