#include "engine/spell/checker.h"

#include <algorithm>

namespace vorlith::spell {

namespace {

// Continuation flags derive from derived forms; these two bounds keep a hostile
// affix file from recursing without end.
constexpr int kMaxContinuationDepth = 4;
constexpr std::size_t kMaxFormsPerWord = 20000;

const AffixRule* rule_for(const AffixData& affix, const std::vector<const AffixRule*>& ascii, Flag flag) {
  if (flag < ascii.size()) return ascii[flag];
  const auto it = affix.rules.find(flag);
  return it == affix.rules.end() ? nullptr : &it->second;
}

bool entry_applies(const AffixRule& rule, const AffixEntry& entry, const Text& word) {
  if (entry.strip.size() > word.size()) return false;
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
    for (const char32_t c : rule) compound_flags_.insert(c);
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

void Checker::add_dictionary(std::string_view text) {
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
      if (has_comment) {
        const auto space = flags.find_first_of(" \t\v\f\r");
        if (space != std::string_view::npos) flags = flags.substr(0, space);
      }
      flags = trim(flags);
    } else if (has_comment) {
      word.resize(word.find('#'));
    }
    const std::string_view trimmed = trim(word);
    if (trimmed.empty()) continue;
    add_word_flags(decode(trimmed), flags.empty() ? Flags() : parse_flags(decode(flags), affix_.flag_mode));
  }
  compile_compound_rules();
}

void Checker::add_word(std::string_view word, std::string_view flag_text) {
  const std::string_view trimmed = trim(word);
  if (trimmed.empty()) return;
  const Flags flags = flag_text.empty() ? Flags() : parse_flags(decode(flag_text), affix_.flag_mode);
  add_word_flags(decode(trimmed), flags);
  if (patterns_stale_) compile_compound_rules();
}

std::string Checker::add_personal_word(std::string_view word) {
  std::string stored = lower(trim(word));
  if (stored.empty()) return stored;
  const WordStore::Id id = store_.insert(stored);
  (void)id;
  return stored;
}

void Checker::add_word_flags(const Text& word, const Flags& flags) {
  const bool needs_affix =
      affix_.need_affix && std::find(flags.begin(), flags.end(), *affix_.need_affix) != flags.end();
  if (!needs_affix) {
    const WordStore::Id id = store_.insert(encode(word));
    store_.merge_flags(id, flags);
  }
  if (flags.empty()) return;
  // Derived forms inherit NOSUGGEST, KEEPCASE and FORBIDDENWORD from their stem.
  Flags inherited;
  for (const auto& special : {affix_.no_suggest, affix_.keep_case, affix_.forbidden_word})
    if (special && std::find(flags.begin(), flags.end(), *special) != flags.end()) inherited.push_back(*special);
  std::size_t budget = kMaxFormsPerWord;
  apply_flags(word, flags, inherited, 0, budget);
}

void Checker::store_derived(const Text& word, std::span<const Flag> inherited) {
  thread_local std::string utf8;
  encode_into(word, utf8);
  const WordStore::Id id = store_.insert(utf8);
  if (!inherited.empty()) store_.merge_flags(id, inherited);
}

void Checker::apply_flags(const Text& word, std::span<const Flag> flags, std::span<const Flag> inherited, int depth,
                          std::size_t& budget) {
  Text& derived = scratch_[2 * depth];
  Text& form = scratch_[2 * depth + 1];
  for (std::size_t i = 0; i < flags.size(); ++i) {
    const Flag flag = flags[i];
    if (compound_flags_.count(flag)) record_compound(word, flag);
    const AffixRule* rule = rule_for(affix_, ascii_rules_, flag);
    if (!rule) continue;
    for (const AffixEntry& entry : rule->entries) {
      if (budget == 0) return;
      if (!entry_applies(*rule, entry, word)) continue;
      derive(*rule, entry, word, derived);
      if (derived.empty()) continue;
      --budget;
      store_derived(derived, inherited);
      if (!entry.continuation.empty() && depth < kMaxContinuationDepth)
        apply_flags(derived, entry.continuation, inherited, depth + 1, budget);
      if (!rule->combinable) continue;
      // Cross product: later combinable rules of the other kind apply to the form.
      for (std::size_t j = i + 1; j < flags.size(); ++j) {
        const AffixRule* other = rule_for(affix_, ascii_rules_, flags[j]);
        if (!other || !other->combinable || other->prefix == rule->prefix) continue;
        for (const AffixEntry& entry2 : other->entries) {
          if (budget == 0) return;
          if (!entry_applies(*other, entry2, derived)) continue;
          derive(*other, entry2, derived, form);
          if (form.empty()) continue;
          --budget;
          store_derived(form, inherited);
          if (!entry2.continuation.empty() && depth < kMaxContinuationDepth)
            apply_flags(form, entry2.continuation, inherited, depth + 1, budget);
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

void Checker::compile_compound_rules() {
  patterns_.clear();
  patterns_stale_ = false;
  for (const Text& rule : affix_.compound_rules) {
    Pattern pattern;
    bool valid = true;
    for (const char32_t c : rule) {
      const auto set = compound_set_of_flag_.find(c);
      if (set != compound_set_of_flag_.end()) {
        pattern.push_back({set->second, 0, 0});
      } else if ((c == U'*' || c == U'?' || c == U'+') && !pattern.empty()) {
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

bool Checker::carries(WordStore::Id id, const std::optional<Flag>& flag) const {
  return flag && id != WordStore::kNone && store_.has_flag(id, *flag);
}

// The known-word test (exact).
bool Checker::known(std::string_view word, WordStore::Id id) const {
  if (id != WordStore::kNone) return !carries(id, affix_.only_in_compound);
  if (patterns_.empty()) return false;
  const Text text = decode(word);
  if (text.size() < affix_.compound_min) return false;
  return matches_compound(lower(text));
}

Checker::Acceptance Checker::accept(std::string_view word) const {
  // Step 2: the word as it is.
  const WordStore::Id id = store_.find(word);
  if (known(word, id)) return {!carries(id, affix_.forbidden_word), id};
  const bool all_upper = is_all_upper(word);
  // Step 3: an all-upper word through its capitalised form.
  if (all_upper) {
    const std::string cap = capitalised(word);
    const WordStore::Id cap_id = store_.find(cap);
    if (carries(cap_id, affix_.keep_case) || carries(cap_id, affix_.forbidden_word)) return {};
    if (known(cap, cap_id)) return {true, cap_id};
  }
  // Step 4, only for a capitalised word (an all-upper word counts through its
  // capitalised form): its lower-case form.
  if (all_upper || is_capitalised(word)) {
    const std::string low = lower(word);
    if (low != word) {
      const WordStore::Id low_id = store_.find(low);
      if (carries(low_id, affix_.keep_case) || carries(low_id, affix_.forbidden_word)) return {};
      if (known(low, low_id)) return {true, low_id};
    }
  }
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
  const Acceptance result = affix_.input_conversions.empty() ? accept(word) : accept(convert_input(word));
  return result.correct && !carries(result.form, affix_.no_suggest);
}

}  // namespace vorlith::spell
