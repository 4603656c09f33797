// Suggest (word).
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/spell/checker.h"

namespace vorlith::spell {

namespace {

struct Suggestion {
  int weight = 0;
  std::size_t order = 0;
};

bool same_case_class(char32_t a, char32_t b) { return is_upper(a) == is_upper(b); }
char32_t flip_case(char32_t c) { return is_upper(c) ? to_lower(c) : to_upper(c); }

// Folds a character for the first level of the alphabetical order: lower case,
// without the accent of the common Latin letters.
char32_t fold(char32_t c) {
  c = to_lower(c);
  if (c < 0xE0 || c > 0x17F) return c;
  // Base letters of U+00E0..U+00FF and U+0100..U+017F; '_' keeps the character.
  static constexpr std::string_view kLatin1 = "aaaaaa_ceeeeiiii_nooooo_ouuuuy_y";
  static constexpr std::string_view kExtendedA =
      "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii__jjkkkllllllllllnnnnnnnnnoooooo__rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
  const char base = c <= 0xFF ? kLatin1[c - 0xE0] : kExtendedA[c - 0x100];
  return base == '_' ? c : static_cast<char32_t>(base);
}

// Alphabetical order in the manner of a locale-aware comparison: letters first by
// their base letter, then by accent, then lower case before upper case.
int locale_compare(std::u32string_view a, std::u32string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t fa = fold(a[i]);
    const char32_t fb = fold(b[i]);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t la = to_lower(a[i]);
    const char32_t lb = to_lower(b[i]);
    if (la != lb) return la < lb ? -1 : 1;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) {
      const bool ua = is_upper(a[i]);
      const bool ub = is_upper(b[i]);
      if (ua != ub) return ua ? 1 : -1;
      return a[i] < b[i] ? -1 : 1;
    }
  }
  return 0;
}

// Calls emit(candidate) for every single edit of form over the TRY characters.
template <typename Emit>
void single_edits(const Text& form, const Text& try_chars, Emit&& emit) {
  const bool sentence = casing_of(form) == Casing::Sentence;
  const std::size_t n = form.size();
  Text c;
  auto tries = [&](char32_t current, auto&& with) {
    const bool current_upper = is_upper(current);
    for (const char32_t t : try_chars) {
      if (!(current_upper && sentence)) with(t);
      if (current_upper) {
        const char32_t big = to_upper(t);
        if (big != t) with(big);
      }
    }
  };
  for (std::size_t i = 0; i < n; ++i) {
    // Delete.
    c = form;
    c.erase(i, 1);
    emit(c);
    if (i + 1 < n) {
      // Swap with the next character.
      c = form;
      std::swap(c[i], c[i + 1]);
      emit(c);
      if (!same_case_class(form[i], form[i + 1])) {
        c = form;
        c.erase(i, 1);
        c[i] = flip_case(c[i]);
        emit(c);
        c = form;
        c[i] = flip_case(form[i + 1]);
        c[i + 1] = flip_case(form[i]);
        emit(c);
      }
    }
    // Insert before, then replace.
    tries(form[i], [&](char32_t t) {
      c = form;
      c.insert(c.begin() + static_cast<std::ptrdiff_t>(i), t);
      emit(c);
    });
    tries(form[i], [&](char32_t t) {
      c = form;
      c[i] = t;
      emit(c);
    });
  }
  // Insert after the last character (in the case of the last character).
  tries(n ? form[n - 1] : U'a', [&](char32_t t) {
    c = form;
    c.push_back(t);
    emit(c);
  });
}

// How much two lower-case words look alike: the 1-, 2- and 3-character
// sequences of `a` found in `b`, less a penalty for their difference in length.
int ngram_score(std::u32string_view a, std::u32string_view b) {
  int score = 0;
  for (std::size_t n = 1; n <= 3; ++n) {
    if (a.size() < n) break;
    for (std::size_t i = 0; i + n <= a.size(); ++i)
      if (b.find(a.substr(i, n)) != std::u32string_view::npos) score += static_cast<int>(n);
  }
  const int difference = static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
  return score - 2 * difference;
}

}  // namespace

std::vector<std::string> Checker::similar_words(const Text& word, std::size_t count) const {
  const Text target = lower(word);
  std::vector<std::pair<int, std::string>> best;  // {-score, word}, kept sorted
  Text candidate;
  for (std::size_t id = 0; id < store_.size(); ++id) {
    const auto sid = static_cast<WordStore::Id>(id);
    const std::string_view form = store_.word(sid);
    const std::size_t bytes = form.size();
    if (bytes + 3 < target.size() || bytes > 4 * (target.size() + 3)) continue;  // cheap length filter
    candidate = lower(decode(form));
    const std::size_t length = candidate.size();
    if (length + 3 < target.size() || length > target.size() + 3) continue;
    const int score = ngram_score(target, candidate) + ngram_score(candidate, target);
    if (best.size() == count && -score >= best.back().first) continue;
    if (!listed(sid) || !standalone(sid) || forbidden(sid) || carries(sid, affix_.no_suggest)) continue;
    best.emplace(std::lower_bound(best.begin(), best.end(), std::make_pair(-score, std::string(form))), -score, std::string(form));
    if (best.size() > count) best.pop_back();
  }
  // Only words that share at least half of what the word has with itself.
  const int self = 2 * ngram_score(target, target);
  std::vector<std::string> out;
  for (auto& [negative, text] : best)
    if (-negative * 2 >= self) out.push_back(std::move(text));
  return out;
}

std::vector<std::string> Checker::suggest(std::string_view raw) const {
  // Step 1.
  const std::string_view trimmed = trim(raw);
  if (trimmed.empty()) return {};
  const std::string converted = convert_input(trimmed);
  if (accept(converted).correct) return {};
  const Text word = decode(converted);
  // Edits of a word grow with the square of its length; past what any word list
  // holds there is nothing they could reach.
  if (word.size() > kMaxSuggestedLength) return {};
  const Casing casing = casing_of(word);

  std::unordered_map<std::string, Suggestion> suggestions;
  std::unordered_map<std::string, bool> validity;  // every candidate tested so far
  std::size_t order = 0;
  std::string utf8;

  // A candidate produced: a valid one enters with `weight`, and each time it is
  // produced again its weight rises by 1. Returns whether it was new.
  auto produce = [&](std::string_view candidate, int weight) {
    // The candidate set is bounded whatever the affix file's TRY list holds.
    if (validity.size() >= kMaxSuggestionCandidates && !validity.count(std::string(candidate))) return false;
    const auto [seen, fresh] = validity.try_emplace(std::string(candidate), false);
    if (fresh) seen->second = valid_candidate(candidate);
    if (seen->second) {
      auto [entry, added] = suggestions.try_emplace(seen->first, Suggestion{weight, order++});
      if (!added) ++entry->second.weight;
    }
    return fresh;
  };
  auto produce_text = [&](const Text& candidate, int weight) {
    encode_into(candidate, utf8);
    return produce(utf8, weight);
  };

  // Step 2 (a): replacement pairs, at every position where "from" occurs ("^"
  // and "$" tie it to the start or the end of the word).
  for (const auto& [pattern, to] : affix_.replacements) {
    std::string_view from = pattern;
    const bool at_start = from.size() > 1 && from.front() == '^';
    if (at_start) from.remove_prefix(1);
    const bool at_end = from.size() > 1 && from.back() == '$';
    if (at_end) from.remove_suffix(1);
    if (from.empty()) continue;
    for (std::size_t at = converted.find(from); at != std::string::npos; at = converted.find(from, at + 1)) {
      if ((at_start && at != 0) || (at_end && at + from.size() != converted.size())) continue;
      std::string candidate = converted.substr(0, at) + to + converted.substr(at + from.size());
      produce(candidate, 10);
    }
  }
  // MAP: related characters ("u" and "ü", "ß" and "ss"), in any number of places
  // at once ("Fruhstuck" -> "Frühstück").
  if (!affix_.related.empty()) {
    constexpr std::size_t kMaxMapCandidates = 2000;
    // Walks the word; at each place every variant so far continues with the
    // character as written or with each related spelling that starts there.
    std::vector<std::pair<std::size_t, Text>> pending{{0, Text()}};
    std::vector<Text> finished;
    while (!pending.empty() && finished.size() < kMaxMapCandidates) {
      auto [pos, built] = std::move(pending.back());
      pending.pop_back();
      if (pos >= word.size()) {
        finished.push_back(std::move(built));
        continue;
      }
      pending.emplace_back(pos + 1, built + word[pos]);
      for (const auto& group : affix_.related) {
        for (const Text& member : group) {
          if (word.compare(pos, member.size(), member) != 0) continue;
          for (const Text& other : group)
            if (other != member && pending.size() < kMaxMapCandidates) pending.emplace_back(pos + member.size(), built + other);
        }
      }
    }
    for (const Text& candidate : finished)
      if (candidate != word) produce_text(candidate, 10);
  }
  // (b) neighbouring keys.
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char32_t low = to_lower(word[i]);
    const bool big = is_upper(word[i]);
    Text used;
    for (const Text& group : affix_.key_groups) {
      if (group.find(low) == Text::npos) continue;
      for (const char32_t other : group) {
        if (other == low || used.find(other) != Text::npos) continue;
        used.push_back(other);
        Text candidate = word;
        candidate[i] = big ? to_upper(other) : other;
        produce_text(candidate, 10);
      }
    }
  }
  // (c) doubling variants.
  {
    std::vector<Text> variants{Text()};
    std::size_t copies = 1;
    for (std::size_t i = 0; i < word.size(); ++i) {
      const char32_t ch = word[i];
      const bool next_same = i + 1 < word.size() && word[i + 1] == ch;
      const std::size_t existing = variants.size();
      const std::size_t to_copy = std::min(copies, existing);
      for (std::size_t k = 0; k < to_copy; ++k) {
        Text copy = variants[k];
        if (!next_same) copy.append(2, ch);
        variants.push_back(std::move(copy));
      }
      for (std::size_t k = 0; k < existing; ++k) variants[k].push_back(ch);
      if (i < 2) copies = variants.size();
    }
    for (const Text& variant : variants) produce_text(variant, 10);
  }

  // Step 3: base forms.
  std::vector<Text> bases{word};
  if (casing == Casing::Lower || casing == Casing::Mixed) bases.push_back(capitalised(word));
  if (const Text big = upper(word); big != word) bases.push_back(big);
  bases.erase(std::unique(bases.begin(), bases.end()), bases.end());

  // Step 4: single edits of every base form.
  std::vector<Text> produced;
  for (const Text& base : bases) {
    single_edits(base, affix_.try_chars, [&](const Text& candidate) {
      if (produce_text(candidate, 0)) produced.push_back(candidate);
    });
  }

  // Step 5: the bounded deeper search, only while nothing was found.
  if (suggestions.empty() && !produced.empty()) {
    const long long length = static_cast<long long>(word.size());
    const long long shortness = 10 - length;
    const std::size_t batch = static_cast<std::size_t>(std::max(shortness * shortness * shortness, 1LL));
    const long long reach = std::max(15 - length, 3LL);
    const std::size_t limit = std::min(produced.size(), static_cast<std::size_t>(reach * reach * reach));
    std::size_t expanded = 0;
    while (expanded < limit && suggestions.empty()) {
      const std::size_t end = std::min(expanded + batch, limit);
      for (; expanded < end; ++expanded) {
        single_edits(produced[expanded], affix_.try_chars, [&](const Text& candidate) {
          encode_into(candidate, utf8);
          if (const auto found = suggestions.find(utf8); found != suggestions.end()) {
            ++found->second.weight;
          } else if (valid_candidate(utf8)) {
            suggestions.emplace(utf8, Suggestion{0, order++});
          }
        });
      }
    }
  }

  // Last resort, when no edit found anything: the dictionary's words that share
  // the most letter sequences with the word (MAXNGRAMSUGS of them, 0 = none).
  if (suggestions.empty() && affix_.max_ngram_suggestions > 0) {
    for (const std::string& similar : similar_words(word, affix_.max_ngram_suggestions))
      suggestions.emplace(similar, Suggestion{0, order++});
  }

  // Step 6: order, output conversions, no duplicates ignoring case.
  struct Ranked {
    std::string text;
    Text chars;
    int weight;
    bool same_casing;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(suggestions.size());
  for (const auto& [text, info] : suggestions) {
    Text chars = decode(text);
    const bool same = casing_of(chars) == casing;
    ranked.push_back({text, std::move(chars), info.weight, same});
  }
  std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.weight != b.weight) return a.weight > b.weight;
    if (a.same_casing != b.same_casing) return a.same_casing;
    const int order_ab = locale_compare(a.chars, b.chars);
    if (order_ab != 0) return order_ab < 0;
    return a.chars < b.chars;
  });
  std::vector<std::string> out;
  std::unordered_set<std::string> lowered;
  for (Ranked& item : ranked) {
    std::string text = std::move(item.text);
    for (const auto& [from, to] : affix_.output_conversions) {
      if (from.empty()) continue;
      std::string converted_text;
      std::size_t pos = 0;
      for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, pos)) {
        converted_text.append(text, pos, at - pos);
        converted_text.append(to);
        pos = at + from.size();
      }
      converted_text.append(text, pos);
      text = std::move(converted_text);
    }
    if (lowered.insert(lower(text)).second) out.push_back(std::move(text));
  }
  return out;
}

}  // namespace vorlith::spell
