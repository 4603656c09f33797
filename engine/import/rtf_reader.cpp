#include "engine/import/rtf_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/common/markup.h"
#include "engine/common/text.h"
#include "engine/common/utf8.h"

namespace vorlith::engine::import {

namespace {

// Groups nested deeper than this are read as ignored text, so a hostile file
// cannot make the group stack grow with its size.
constexpr std::size_t kMaxGroupDepth = 4096;

// Destinations dropped only when their word is the first token of a group. The ignore flag then
// lasts until that group closes.
constexpr std::array<std::string_view, 15> kIgnoredDestinations = {
    "fonttbl", "colortbl", "stylesheet", "info", "expandedcolortbl", "pgdsctbl", "listtable", "listoverridetable",
    "rsidtbl", "generator", "themedata", "colorschememapping", "latentstyles", "datastore",
    // Picture data is hex digits; as prose it would bury the scene in noise.
    "pict"};

// Windows-1252 for the bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Used for \' escapes and for stray bytes that are not UTF-8. Bytes 0x80..0x9F go through the
// table; every other byte becomes the code point of the same value.
char32_t from_cp1252(unsigned char byte) { return byte >= 0x80 && byte <= 0x9F ? kCp1252High[byte - 0x80] : byte; }

// Returns -1 for a non-hex character, which makes a \' escape with a bad digit produce nothing.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "<$Scr_…>" and "<!$Scr_…>" are Scrivener's own markers, not prose.
std::string without_placeholders(std::string_view text) {
  // A '<', then an optional '!', then "$Scr_", with a later '>', is cut through that '>'. Any
  // other '<' is kept and the search resumes just after it, so "a<$Scr_Ps::0>b" gives "ab" while
  // "<$other>" stays.
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find('<', pos);
    if (open == std::string_view::npos) break;
    std::size_t marker = open + 1;
    if (marker < text.size() && text[marker] == '!') ++marker;
    const std::size_t close = text.find('>', marker);
    if (text.substr(marker, 5) == "$Scr_" && close != std::string_view::npos) {
      out.append(text.substr(pos, open - pos));
      pos = close + 1;
    } else {
      out.append(text.substr(pos, open + 1 - pos));
      pos = open + 1;
    }
  }
  out.append(text.substr(std::min(pos, text.size())));
  return out;
}

// Formatting saved on '{' and restored on '}'. ignore marks a destination whose characters are not
// prose.
struct GroupState {
  bool ignore = false;
  bool bold = false;
  bool italic = false;
  int unicode_skip = 1;  // \ucN: characters that stand in for each \u, per group
};

// A stretch of one paragraph with a single bold and italic combination.
struct Run {
  std::string text;
  bool bold;
  bool italic;
};

// Collects one paragraph at a time; formatting is opened and closed inside the
// paragraph, so no tag ever spans two paragraphs.
class HtmlParagraphs {
 public:
  void append(char32_t code_point, const GroupState& state) {
    // A new run starts whenever formatting differs from the last run's, so toggling bold off and
    // on yields several runs.
    if (runs_.empty() || runs_.back().bold != state.bold || runs_.back().italic != state.italic) {
      runs_.push_back({{}, state.bold, state.italic});
    }
    append_utf8(runs_.back().text, code_point);
  }

  // Placeholders are removed per run before escaping. Tags are closed and reopened at each change
  // of formatting instead of nesting, which is why a bold group with italic inside yields three
  // strong elements.
  void end_paragraph() {
    std::string body;
    bool has_text = false;
    bool bold = false;
    bool italic = false;
    auto close = [&] {
      if (italic) body += "</em>";
      if (bold) body += "</strong>";
      bold = italic = false;
    };
    for (const Run& run : runs_) {
      const std::string text = without_placeholders(run.text);
      if (text.empty()) continue;
      // Only non-whitespace counts, so a paragraph of spaces is dropped, while spaces inside a
      // kept paragraph remain.
      has_text = has_text || !trim(text).empty();
      if (run.bold != bold || run.italic != italic) {
        close();
        if (run.bold) body += "<strong>";
        if (run.italic) body += "<em>";
        bold = run.bold;
        italic = run.italic;
      }
      body += html_escape(text);
    }
    close();
    if (has_text) html_ += "<p>" + body + "</p>";
    runs_.clear();
  }

  // Ends the open paragraph first, so trailing text with no \par is kept. html_ is moved out, so
  // call this once.
  std::string take() {
    end_paragraph();
    return std::move(html_);
  }

 private:
  std::vector<Run> runs_;
  std::string html_;
};

class RtfReader {
 public:
  // rtf_ is a view, so the text must outlive the reader.
  explicit RtfReader(std::string_view rtf) : rtf_(rtf) {}

  std::string read() {
    while (pos_ < rtf_.size()) {
      const char c = rtf_[pos_++];
      if (c == '{') {
        open_group();
        continue;
      }
      // group_start_ is cleared here, after '{' has set it. It is therefore true only for the
      // token right after a brace, which is how \* and destination words know they open their
      // group.
      const bool first_in_group = group_start_;
      group_start_ = false;
      if (c == '}') {
        close_group();
      } else if (c == '\\') {
        control(first_in_group);
      } else if (c == '\r' || c == '\n') {
        // Line breaks in the file are layout, not text.
      } else {
        literal(c);
      }
    }
    flush_surrogate();
    return paragraphs_.take();
  }

 private:
  void open_group() {
    group_start_ = true;
    skip_ = 0;
    if (stack_.size() >= kMaxGroupDepth) {
      ++excess_depth_;
      return;
    }
    stack_.push_back(state_);
  }

  void close_group() {
    skip_ = 0;
    if (excess_depth_ > 0) {
      --excess_depth_;
      return;
    }
    // A '}' with nothing to close leaves the current state as it is.
    if (stack_.empty()) return;
    state_ = stack_.back();
    stack_.pop_back();
  }

  bool ignoring() const { return state_.ignore || excess_depth_ > 0; }

  void control(bool first_in_group) {
    // A backslash at the very end of the text is dropped.
    if (pos_ >= rtf_.size()) return;
    const char c = rtf_[pos_];
    if (is_letter(c)) {
      control_word(first_in_group);
      return;
    }
    ++pos_;
    switch (c) {
      case '\'': {
        // Both hex digits must be present, or the escape yields nothing and the following
        // characters are read normally. For example, \'e9 gives 14 * 16 + 9 = 233.
        const int high = pos_ < rtf_.size() ? hex_value(rtf_[pos_]) : -1;
        const int low = pos_ + 1 < rtf_.size() ? hex_value(rtf_[pos_ + 1]) : -1;
        if (high < 0 || low < 0) return;
        pos_ += 2;
        text(from_cp1252(static_cast<unsigned char>(high * 16 + low)));
        return;
      }
      case '\\':
      case '{':
      case '}':
        text(static_cast<unsigned char>(c));
        return;
      case '\n':
      case '\r':
        // A backslash before a line break ends the paragraph, as \par does.
        end_paragraph();
        return;
      case '*':
        // \* marks a destination ignored only when it opens its group, as in {\*\generator Foo;}.
        if (first_in_group) state_.ignore = true;
        return;
      case '~':
        text(0x00A0);
        return;
      default:
        count_skipped();
        return;
    }
  }

  void control_word(bool first_in_group) {
    const std::size_t start = pos_;
    while (pos_ < rtf_.size() && is_letter(rtf_[pos_]) && pos_ - start < 32) ++pos_;
    const std::string_view word = rtf_.substr(start, pos_ - start);
    bool has_parameter = false;
    bool negative = false;
    long long parameter = 0;
    if (pos_ < rtf_.size() && rtf_[pos_] == '-' && pos_ + 1 < rtf_.size() && is_digit(rtf_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    for (int digits = 0; pos_ < rtf_.size() && is_digit(rtf_[pos_]); ++digits, ++pos_) {
      if (digits < 10) parameter = parameter * 10 + (rtf_[pos_] - '0');
      has_parameter = true;
    }
    if (negative) parameter = -parameter;
    if (pos_ < rtf_.size() && rtf_[pos_] == ' ') ++pos_;

    if (first_in_group &&
        std::find(kIgnoredDestinations.begin(), kIgnoredDestinations.end(), word) != kIgnoredDestinations.end()) {
      state_.ignore = true;
      return;
    }
    if (word == "bin") {
      // Raw bytes follow; they are never text, wherever they stand.
      pos_ += static_cast<std::size_t>(std::clamp<long long>(parameter, 0, static_cast<long long>(rtf_.size() - pos_)));
      return;
    }
    if (word == "u" && has_parameter) {
      unicode_unit(parameter);
      return;
    }
    if (skip_ > 0) {
      --skip_;
      return;
    }
    // No number or a non-zero number means on: \b turns bold on, \b0 turns it off.
    const bool on = !has_parameter || parameter != 0;
    if (word == "par" || word == "pard" || word == "line") {
      end_paragraph();
    } else if (word == "b") {
      state_.bold = on;
    } else if (word == "i") {
      state_.italic = on;
    } else if (word == "plain") {
      state_.bold = state_.italic = false;
    } else if (word == "uc") {
      // Clamped to 0..16 and stored in the group state, so it reverts when the group closes.
      state_.unicode_skip = static_cast<int>(std::clamp<long long>(has_parameter ? parameter : 1, 0, 16));
    } else if (word == "tab") {
      text(' ');
    }
  }

  void unicode_unit(long long parameter) {
    // Negative parameters are signed 16-bit units: -10179 + 65536 = 55357 (0xD83D), a high
    // surrogate held until its low half. With 0xDE00 (from -8704) the code point is 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600.
    if (parameter < 0) parameter += 65536;
    const auto unit = static_cast<char16_t>(parameter & 0xFFFF);
    skip_ = 0;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      flush_surrogate();
      high_surrogate_ = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF && high_surrogate_) {
      const char32_t code_point = 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (unit - 0xDC00);
      high_surrogate_ = 0;
      emit(code_point);
    } else {
      flush_surrogate();
      emit(unit);
    }
    skip_ = state_.unicode_skip;
  }

  void literal(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text(byte);
      return;
    }
    char32_t value = 0;
    // Bytes from 0x80 up are first tried as a UTF-8 sequence starting at this byte. A valid
    // sequence is taken whole; otherwise the single byte is read as Windows-1252.
    if (const std::size_t length = utf8_sequence(rtf_, pos_ - 1, value); length > 0) {
      pos_ += length - 1;
      text(value);
    } else {
      text(from_cp1252(byte));
    }
  }

  void count_skipped() {
    if (skip_ > 0) --skip_;
  }

  // A character of the text, unless it is the stand-in for a preceding \u.
  void text(char32_t code_point) {
    if (skip_ > 0) {
      --skip_;
      return;
    }
    flush_surrogate();
    emit(code_point);
  }

  void emit(char32_t code_point) {
    if (!ignoring()) paragraphs_.append(code_point, state_);
  }

  // A high surrogate with no low half becomes U+FFFD, whether something else follows or the text
  // ends.
  void flush_surrogate() {
    if (high_surrogate_ == 0) return;
    high_surrogate_ = 0;
    emit(0xFFFD);
  }

  void end_paragraph() {
    skip_ = 0;
    flush_surrogate();
    // Paragraph ends inside an ignored group do not close the visible paragraph.
    if (!ignoring()) paragraphs_.end_paragraph();
  }

  std::string_view rtf_;
  std::size_t pos_ = 0;
  GroupState state_;
  std::vector<GroupState> stack_;
  std::size_t excess_depth_ = 0;
  bool group_start_ = false;
  int skip_ = 0;
  char16_t high_surrogate_ = 0;
  HtmlParagraphs paragraphs_;
};

}  // namespace

std::string rtf_to_html(std::string_view rtf) {
  // A plain substring check; text without "\rtf" returns empty without being parsed.
  if (rtf.find("\\rtf") == std::string_view::npos) return {};
  return RtfReader(rtf).read();
}

}  // namespace vorlith::engine::import
