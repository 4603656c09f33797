/*
 * Turns the text of an affix file into an AffixData for the checker: parse_affix reads the SET
 * encoding with declared_encoding, converts the bytes to UTF-8 with to_utf8, then splits the text
 * into trimmed, non-comment lines and reads them in several passes. FLAG, AF and IGNORE are read
 * first because they change how every other line is read: flags go through parse_flags in the
 * chosen FlagMode or through AF aliases (parse_flag_field), and IGNORE characters are removed from
 * affix strip and add texts. Condition compiles each affix entry's pattern into one character
 * class per position. TRY and KEY fall back to kDefaultTryOrder and default_key_groups when the
 * file gives none.
 */
#include "engine/spell/affix.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <memory>

namespace vorlith::spell {

const char32_t kDefaultTryOrder[] = U"etaoinshrdlcumwfgypbvkjxqz";

std::vector<Text> default_key_groups() {
  return {U"qwertzuop", U"yxcvbnm", U"qaw", U"say", U"wse", U"dsx", U"sy", U"edr", U"fdc", U"dx", U"rft", U"gfv",
          U"fc",        U"tgz",     U"hgb", U"gv",  U"zhu", U"jhn", U"hb", U"uji", U"kjm", U"jn", U"iko", U"lkm"};
}

// Example: given "aBa" keeps "a" once and drops "B", whose lower case differs; then every default
// letter not found in the given text follows. A default letter that appears only in upper case in
// the given text, such as "b" here, is still appended.
Text effective_try(std::u32string_view given) {
  Text out;
  for (const char32_t c : given)
    if (to_lower(c) == c && out.find(c) == Text::npos) out.push_back(c);
  for (const char32_t* p = kDefaultTryOrder; *p; ++p)
    if (given.find(*p) == std::u32string_view::npos && out.find(*p) == Text::npos) out.push_back(*p);
  return out;
}

Flags parse_flags(std::u32string_view text, FlagMode mode) {
  Flags flags;
  switch (mode) {
    case FlagMode::Char:
      flags.assign(text.begin(), text.end());
      break;
    // Two characters make one flag, the first in the high 16 bits and the second in the low 16
    // bits. For "AbC" that gives ('A' << 16 | 'b') and then ('C' << 16 | 0), because an odd last
    // character is paired with 0.
    case FlagMode::Long:
      for (std::size_t i = 0; i < text.size(); i += 2) {
        const char32_t second = i + 1 < text.size() ? text[i + 1] : 0;
        flags.push_back(((text[i] & 0xFFFF) << 16) | (second & 0xFFFF));
      }
      break;
    // Comma-separated decimal numbers. Empty or non-digit pieces are skipped, so "1,,23,x" gives 1
    // and 23, and values clamp at 0xFFFFFFFF instead of wrapping. The loop runs while start <=
    // size so that the piece after the last comma is read too.
    case FlagMode::Num: {
      std::size_t start = 0;
      while (start <= text.size()) {
        std::size_t end = text.find(U',', start);
        if (end == std::u32string_view::npos) end = text.size();
        std::uint64_t value = 0;
        bool digits = end > start;
        for (std::size_t i = start; i < end && digits; ++i) {
          if (text[i] < U'0' || text[i] > U'9') digits = false;
          else value = std::min<std::uint64_t>(value * 10 + (text[i] - U'0'), 0xFFFFFFFFu);
        }
        if (digits) flags.push_back(static_cast<Flag>(value));
        start = end + 1;
      }
      break;
    }
  }
  return flags;
}

// Only an all-digit field is taken as an alias number, and only when AF lines were read. The
// number is 1-based and clamped to 2^30, so "0" or a number past the table gives no flags instead
// of falling back to FLAG parsing.
Flags parse_flag_field(std::u32string_view text, const AffixData& data) {
  if (!data.flag_aliases.empty() && !text.empty() &&
      std::all_of(text.begin(), text.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; })) {
    std::size_t index = 0;
    for (const char32_t c : text) index = std::min<std::size_t>(index * 10 + (c - U'0'), 1u << 30);
    if (index >= 1 && index <= data.flag_aliases.size()) return data.flag_aliases[index - 1];
    return {};
  }
  return parse_flags(text, data.flag_mode);
}

// The first SET line wins, after a UTF-8 byte order mark and leading blanks are skipped. The value
// stops at the first byte at or below a space, so "SET ISO8859-1\r" gives "ISO8859-1". A SET line
// with no value gives an empty name.
std::string declared_encoding(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.starts_with("SET") || line.size() < 4 || (line[3] != ' ' && line[3] != '\t')) continue;
    line.remove_prefix(4);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    std::size_t stop = 0;
    while (stop < line.size() && line[stop] > ' ') ++stop;
    return std::string(line.substr(0, stop));
  }
  return "UTF-8";
}

namespace {

// The name iconv knows for a SET value ("ISO8859-1" is "ISO-8859-1" there).
std::string iconv_name(std::string encoding) {
  // Upper-cases the name, inserts a dash after "ISO" and drops a "MICROSOFT-" prefix, so
  // "iso8859-15" becomes "ISO-8859-15" and "microsoft-cp1251" becomes "CP1251".
  for (auto& ch : encoding) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (encoding.starts_with("ISO8859")) encoding.insert(3, "-");
  if (encoding.starts_with("MICROSOFT-")) encoding.erase(0, 10);
  return encoding;
}

struct IconvCloser {
  void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};

}  // namespace

std::string to_utf8(std::string_view text, const std::string& encoding) {
  const std::string name = iconv_name(encoding);
  // Pure ASCII text is the same in every encoding the conversion covers, so iconv is not opened
  // for it.
  if (name == "UTF-8" || name == "UTF8" || is_ascii(text)) return std::string(text);
  const iconv_t raw = iconv_open("UTF-8", name.c_str());
  if (raw == reinterpret_cast<iconv_t>(-1)) return std::string(text);  // unknown encoding: read as it is
  const std::unique_ptr<void, IconvCloser> handle(raw);
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  // A writable copy, because iconv advances a non-const char pointer through its input.
  std::string input(text);
  char* in = input.data();
  std::size_t in_left = input.size();
  char buffer[4096];
  while (in_left > 0) {
    char* dest = buffer;
    std::size_t dest_left = sizeof buffer;
    // Output goes through a fixed 4096-byte buffer. E2BIG only means the buffer is full: it is
    // appended and the loop goes round again with the input position iconv left behind.
    const std::size_t result = iconv(raw, &in, &in_left, &dest, &dest_left);
    out.append(buffer, static_cast<std::size_t>(dest - buffer));
    // Any other error stops at the byte iconv could not take. Copying that byte and stepping past
    // it lets the next call continue, one byte at a time if needed, until in_left reaches 0.
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // A byte the encoding does not define: kept, and the conversion goes on.
      out.push_back(*in);
      ++in;
      --in_left;
    }
  }
  return out;
}

bool Condition::Class::matches(char32_t c) const {
  if (any) return true;
  // ASCII members are looked up in a 128-bit set: c >> 6 picks the word and c & 63 picks the bit,
  // so 'a' (97) is bit 33 of ascii[1]. Other characters are searched in chars.
  const bool found = c < 128 ? ((ascii[c >> 6] >> (c & 63)) & 1) != 0 : chars.find(c) != std::u32string::npos;
  return negated ? !found : found;
}

std::optional<Condition> Condition::parse(std::u32string_view text) {
  Condition condition;
  // An empty pattern or "." has no classes, so it matches every word.
  if (text.empty() || text == U".") return condition;
  for (std::size_t i = 0; i < text.size(); ++i) {
    Class item;
    const char32_t c = text[i];
    if (c == U'.') {
      item.any = true;
    } else if (c == U'[') {
      const std::size_t close = text.find(U']', i + 1);
      if (close == std::u32string_view::npos) return std::nullopt;
      std::size_t from = i + 1;
      if (from < close && text[from] == U'^') {
        item.negated = true;
        ++from;
      }
      item.chars = Text(text.substr(from, close - from));
      if (item.chars.empty() || item.chars.find(U'[') != Text::npos) return std::nullopt;
      i = close;
    } else if (c == U']') {
      return std::nullopt;
    } else {
      item.chars.push_back(c);
    }
    // Fills the ASCII bit set that matches() reads, for bracket classes and single characters
    // alike.
    for (const char32_t member : item.chars)
      if (member < 128) item.ascii[member >> 6] |= std::uint64_t{1} << (member & 63);
    condition.classes_.push_back(std::move(item));
  }
  return condition;
}

// Classes are aligned with the end of the word: for "[^e]y" on "happy", base is 3 and "p" and "y"
// are tested. A word shorter than the pattern never matches.
bool Condition::matches_end(std::u32string_view word) const {
  if (classes_.size() > word.size()) return false;
  const std::size_t base = word.size() - classes_.size();
  for (std::size_t i = classes_.size(); i-- > 0;)
    if (!classes_[i].matches(word[base + i])) return false;
  return true;
}

bool Condition::matches_start(std::u32string_view word) const {
  if (classes_.size() > word.size()) return false;
  for (std::size_t i = 0; i < classes_.size(); ++i)
    if (!classes_[i].matches(word[i])) return false;
  return true;
}

namespace {

// Newline is not listed because lines are already split at it.
bool is_field_space(char32_t c) { return c == U' ' || c == U'\t' || c == U'\v' || c == U'\f' || c == U'\r'; }

std::vector<Text> split_fields(std::u32string_view line) {
  std::vector<Text> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_field_space(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !is_field_space(line[i])) ++i;
    if (i > start) fields.emplace_back(line.substr(start, i - start));
  }
  return fields;
}

// At most nine digits, so the value stays below 10^9 and cannot overflow even a 32-bit size_t.
std::optional<std::size_t> parse_count(const Text& field) {
  if (field.empty() || field.size() > 9) return std::nullopt;
  std::size_t value = 0;
  for (const char32_t c : field) {
    if (c < U'0' || c > U'9') return std::nullopt;
    value = value * 10 + (c - U'0');
  }
  return value;
}

std::optional<Flag> first_flag(const Text& value, FlagMode mode) {
  const Flags flags = parse_flags(value, mode);
  if (flags.empty()) return std::nullopt;
  return flags.front();
}

}  // namespace

AffixData parse_affix(std::string_view original) {
  const std::string encoding = declared_encoding(original);
  const std::string converted = to_utf8(original, encoding);
  // Everything below reads the converted text, so later passes only see UTF-8.
  const std::string_view raw = converted;
  // Lines: split, trimmed, without empty ones and comments.
  std::vector<Text> lines;
  std::size_t pos = 0;
  // The <= lets the last line count even without a final newline. The empty piece after a final
  // newline is trimmed and skipped.
  while (pos <= raw.size()) {
    std::size_t end = raw.find('\n', pos);
    if (end == std::string_view::npos) end = raw.size();
    const std::string_view line = trim(raw.substr(pos, end - pos));
    if (!line.empty() && line[0] != '#') lines.push_back(decode(line));
    pos = end + 1;
  }

  AffixData data;
  data.encoding = encoding;
  // FLAG decides how every other flag is read, wherever it stands; AF aliases
  // stand for flag fields everywhere after them (rules, continuations, words).
  for (const auto& line : lines) {
    const auto fields = split_fields(line);
    if (fields.size() >= 2 && fields[0] == U"FLAG") {
      if (fields[1] == U"long") data.flag_mode = FlagMode::Long;
      else if (fields[1] == U"num") data.flag_mode = FlagMode::Num;
      else data.flag_mode = FlagMode::Char;
    }
  }
  const FlagMode mode = data.flag_mode;
  // Only the first valid "AF count" header is read. The count limits how many following lines are
  // looked at, and a line in that range that is not an AF entry still uses up one slot.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto fields = split_fields(lines[i]);
    if (fields.size() != 2 || fields[0] != U"AF" || !parse_count(fields[1])) continue;
    const std::size_t last = std::min(lines.size(), i + 1 + *parse_count(fields[1]));
    for (std::size_t j = i + 1; j < last; ++j) {
      const auto entry = split_fields(lines[j]);
      if (entry.empty() || entry[0] != U"AF") continue;
      data.flag_aliases.push_back(entry.size() >= 2 ? parse_flags(entry[1], mode) : Flags());
    }
    break;
  }
  // IGNORE applies to the affixes too, so it is read first.
  for (const auto& line : lines) {
    const auto fields = split_fields(line);
    if (fields.size() >= 2 && fields[0] == U"IGNORE") data.ignore = fields[1];
  }
  const auto without_ignored = [&](Text text) {
    if (data.ignore.empty()) return text;
    std::erase_if(text, [&](char32_t c) { return data.ignore.find(c) != Text::npos; });
    return text;
  };
  const auto flag_of = [&](const Text& value) -> std::optional<Flag> {
    const Flags flags = parse_flags(value, mode);
    if (flags.empty()) return std::nullopt;
    return flags.front();
  };
  bool try_given = false;
  bool key_given = false;

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto fields = split_fields(lines[i]);
    if (fields.empty()) continue;
    const Text& name = fields[0];
    const auto count = fields.size() >= 2 ? parse_count(fields.back()) : std::nullopt;

    // The header needs a numeric fourth field, and the next n lines are its entries. Entry lines
    // with another name or fewer than four fields are skipped but still counted. A header whose
    // flag field gives no flag keeps no rule, and a later rule with the same flag replaces an
    // earlier one.
    if ((name == U"PFX" || name == U"SFX") && fields.size() >= 4 && parse_count(fields[3])) {
      const std::size_t n = *parse_count(fields[3]);
      const auto flag = first_flag(fields[1], mode);
      AffixRule rule;
      rule.prefix = name == U"PFX";
      rule.combinable = fields[2] == U"Y";
      const std::size_t last = std::min(lines.size(), i + 1 + n);
      for (std::size_t j = i + 1; j < last; ++j) {
        const auto entry_fields = split_fields(lines[j]);
        if (entry_fields.size() < 4 || entry_fields[0] != name) continue;
        AffixEntry entry;
        // "0" stands for an empty strip or add text; IGNORE characters are removed from the
        // others.
        entry.strip = entry_fields[2] == U"0" ? Text() : without_ignored(entry_fields[2]);
        Text add = entry_fields[3];
        // Text after "/" in the add field is the entry's continuation flags, read through AF
        // aliases when there are any.
        const std::size_t slash = add.find(U'/');
        if (slash != Text::npos) {
          entry.continuation = parse_flag_field(std::u32string_view(add).substr(slash + 1), data);
          add.resize(slash);
        }
        entry.add = add == U"0" ? Text() : without_ignored(add);
        auto condition = Condition::parse(entry_fields.size() >= 5 ? std::u32string_view(entry_fields[4]) : U".");
        if (!condition) continue;  // not a valid pattern: the entry is dropped
        entry.condition = std::move(*condition);
        rule.entries.push_back(std::move(entry));
      }
      if (flag) data.rules[*flag] = std::move(rule);
      // Jumps past the lines given by the count, so those lines are never read as headers of their
      // own.
      i = last - 1;
      continue;
    }

    const bool table = name == U"REP" || name == U"ICONV" || name == U"OCONV" || name == U"COMPOUNDRULE" ||
                       name == U"MAP" || name == U"BREAK" || name == U"CHECKCOMPOUNDPATTERN" || name == U"AF" ||
                       name == U"AM" || name == U"PHONE";
    // A table header has exactly two fields, the second a count. AF, AM and PHONE tables are still
    // stepped over here, so their entry lines are not taken for other settings.
    if (table && fields.size() == 2 && count) {
      const std::size_t last = std::min(lines.size(), i + 1 + *count);
      // Clearing at the header means "BREAK 0" leaves no breaks, while any BREAK entries replace
      // the defaults.
      if (name == U"BREAK") data.breaks.clear();  // "BREAK 0" switches the default off
      for (std::size_t j = i + 1; j < last; ++j) {
        const auto entry = split_fields(lines[j]);
        if (entry.size() < 2 || entry[0] != name) continue;
        if (name == U"COMPOUNDRULE") {
          data.compound_rules.push_back(entry[1]);
        } else if (name == U"BREAK") {
          data.breaks.push_back(entry[1]);
        } else if (name == U"MAP") {
          // Single characters, or sequences in parentheses.
          std::vector<Text> group;
          const Text& members = entry[1];
          // Example: "a(ae)e" gives the members "a", "ae" and "e". "()" adds nothing, an unclosed
          // "(" ends the group there, and a group needs at least two members to be kept.
          for (std::size_t k = 0; k < members.size(); ++k) {
            if (members[k] == U'(') {
              const std::size_t close = members.find(U')', k + 1);
              if (close == Text::npos) break;
              if (close > k + 1) group.push_back(members.substr(k + 1, close - k - 1));
              k = close;
            } else {
              group.push_back(Text(1, members[k]));
            }
          }
          if (group.size() >= 2) data.related.push_back(std::move(group));
        } else if (name == U"CHECKCOMPOUNDPATTERN") {
          if (entry.size() < 3) continue;
          CompoundPattern pattern;
          // With no slash, substr(0, npos) keeps the whole field and the flag stays unset.
          const auto split = [&](const Text& field, Text& chars, std::optional<Flag>& flag) {
            const std::size_t slash = field.find(U'/');
            chars = field.substr(0, slash);
            if (slash != Text::npos) flag = flag_of(field.substr(slash + 1));
          };
          split(entry[1], pattern.end_chars, pattern.end_flag);
          split(entry[2], pattern.begin_chars, pattern.begin_flag);
          if (entry.size() >= 4) pattern.replacement = entry[3];
          data.compound_patterns.push_back(std::move(pattern));
        } else if (name == U"AF" || name == U"AM" || name == U"PHONE") {
          // AF was read before; morphological aliases are not used for checking;
          // phonetic rules are not used by Suggest.
        } else if (entry.size() >= 3) {
          auto pair = std::make_pair(encode(entry[1]), encode(entry[2]));
          // Only the replacement side of a REP pair has "_" turned into a space.
          if (name == U"REP") std::replace(pair.second.begin(), pair.second.end(), '_', ' ');
          if (name == U"REP") data.replacements.push_back(std::move(pair));
          else if (name == U"ICONV") data.input_conversions.push_back(std::move(pair));
          else data.output_conversions.push_back(std::move(pair));
        }
      }
      i = last - 1;
      continue;
    }

    // Switches that stand alone on their line. An unknown single word is ignored.
    if (fields.size() == 1) {
      if (name == U"CHECKCOMPOUNDDUP") data.check_compound_dup = true;
      else if (name == U"CHECKCOMPOUNDREP") data.check_compound_rep = true;
      else if (name == U"CHECKCOMPOUNDCASE") data.check_compound_case = true;
      else if (name == U"CHECKCOMPOUNDTRIPLE") data.check_compound_triple = true;
      else if (name == U"SIMPLIFIEDTRIPLE") data.simplified_triple = true;
      else if (name == U"CHECKSHARPS") data.check_sharps = true;
      else if (name == U"COMPLEXPREFIXES") data.complex_prefixes = true;
      else if (name == U"FULLSTRIP") data.full_strip = true;
      else if (name == U"FORBIDWARN") data.forbid_warn = true;
      continue;
    }
    const Text& value = fields[1];
    if (name == U"KEY") {
      // The first KEY line drops the default groups, later KEY lines add to it. Groups are split
      // at "|", and empty pieces are skipped.
      if (!key_given) data.key_groups.clear();
      key_given = true;
      std::size_t start = 0;
      while (start <= value.size()) {
        std::size_t end = value.find(U'|', start);
        if (end == Text::npos) end = value.size();
        if (end > start) data.key_groups.push_back(value.substr(start, end - start));
        start = end + 1;
      }
    } else if (name == U"TRY") {
      // Each TRY line replaces the earlier one.
      try_given = true;
      data.try_chars = effective_try(value);
    } else if (name == U"COMPOUNDMIN") {
      // A non-numeric value keeps the default of 3.
      if (const auto n = parse_count(value)) data.compound_min = *n;
    } else if (name == U"ONLYINCOMPOUND") {
      data.only_in_compound = first_flag(value, mode);
    } else if (name == U"NOSUGGEST") {
      data.no_suggest = first_flag(value, mode);
    } else if (name == U"FORBIDDENWORD") {
      data.forbidden_word = first_flag(value, mode);
    } else if (name == U"KEEPCASE") {
      data.keep_case = first_flag(value, mode);
    } else if (name == U"NEEDAFFIX" || name == U"PSEUDOROOT") {
      data.need_affix = first_flag(value, mode);
    } else if (name == U"COMPOUNDFLAG") {
      // flag_of and first_flag give the same result: the first flag of the value in the file's
      // mode.
      data.compound_flag = flag_of(value);
    } else if (name == U"COMPOUNDBEGIN" || name == U"COMPOUNDFIRST") {
      data.compound_begin = flag_of(value);
    } else if (name == U"COMPOUNDMIDDLE") {
      data.compound_middle = flag_of(value);
    } else if (name == U"COMPOUNDEND" || name == U"COMPOUNDLAST") {
      data.compound_end = flag_of(value);
    } else if (name == U"COMPOUNDPERMITFLAG") {
      data.compound_permit = flag_of(value);
    } else if (name == U"COMPOUNDFORBIDFLAG") {
      data.compound_forbid = flag_of(value);
    } else if (name == U"FORCEUCASE") {
      data.force_ucase = flag_of(value);
    } else if (name == U"CIRCUMFIX") {
      data.circumfix = flag_of(value);
    } else if (name == U"COMPOUNDWORDMAX") {
      if (const auto n = parse_count(value)) data.compound_word_max = *n;
    } else if (name == U"MAXNGRAMSUGS") {
      if (const auto n = parse_count(value)) data.max_ngram_suggestions = *n;
    } else if (name == U"LANG") {
      const std::string lang = encode(value);
      // A plain prefix test on the LANG value.
      data.turkic_casing = lang.starts_with("tr") || lang.starts_with("az") || lang.starts_with("crh");
    } else if (name == U"WORDCHARS") {
      data.word_chars = encode(value);
    } else if (name == U"WARN") {
      data.warn = encode(value);
      // WARN keeps both the raw text and its first flag.
      data.warn_flag = flag_of(value);
    }
  }
  // Defaults are filled in only after the whole file is read, so a TRY or KEY line anywhere
  // replaces them.
  if (!try_given) data.try_chars = effective_try(U"");
  if (!key_given) data.key_groups = default_key_groups();
  return data;
}

}  // namespace vorlith::spell
