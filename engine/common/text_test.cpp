/*
 * Pins down the shared text helpers: where UTF-8 checking finds the first bad byte and what
 * decoding puts in place of bad bytes, line and column positions, markup escaping, trimming, case
 * folding, joining, and the layout of random UUIDs.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/common/markup.h"
#include "engine/common/text.h"
#include "engine/common/utf8.h"
#include "engine/common/uuid.h"

namespace vorlith::engine {
namespace {

TEST(Utf8, WellFormedSequencesOnly) {
  const struct {
    std::string text;
    std::size_t first_invalid;
  } cases[] = {
      {"plain ascii, \xC3\xA9, \xE2\x9C\x93, \xF0\x9D\x84\x9E", std::string_view::npos},
      {"a\xC3", 1},                  // cut off
      {"ab\x80", 2},                 // stray continuation byte
      {"\xC0\xAF", 0},               // overlong slash
      {"x\xE0\x80\xAF", 1},          // overlong, three bytes
      {"\xED\xA0\x80", 0},           // surrogate
      {"\xF4\x90\x80\x80", 0},       // past U+10FFFF
      {"caf\xE9 latin-1", 3},        // a Latin-1 file
  };
  // The offset is the byte where the first bad sequence starts, and is_valid_utf8 must agree with
  // it.
  for (const auto& c : cases) {
    EXPECT_EQ(first_invalid_utf8(c.text), c.first_invalid) << c.text;
    EXPECT_EQ(is_valid_utf8(c.text), c.first_invalid == std::string_view::npos) << c.text;
  }
}

TEST(Utf8, DecodingReplacesEachBadByteAndEncodingRoundTrips) {
  std::string text = "a\xC3\xA9\xFF\xF0\x9D\x84\x9E";
  std::u32string points;
  for (std::size_t pos = 0; pos < text.size();) points += next_code_point(text, pos);
  EXPECT_EQ(points, (std::u32string{U'a', U'\u00E9', kReplacementCharacter, U'\U0001D11E'}));
  std::string out;
  // The surrogate 0xD800 and 0x110000 each come out as the three bytes of U+FFFD, hence the two
  // repeated triples at the end.
  for (char32_t c : {U'a', U'\u00E9', U'\U0001D11E', char32_t{0xD800}, char32_t{0x110000}}) append_utf8(out, c);
  EXPECT_EQ(out, "a\xC3\xA9\xF0\x9D\x84\x9E\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, PositionsCountLinesAndCharacters) {
  const std::string text = "one\nd\xC3\xA9j\xC3\xA0 x\n";
  const TextPosition at = position_of(text, text.find('x'));
  EXPECT_EQ(at.line, 2u);
  EXPECT_EQ(at.column, 6u);
  EXPECT_EQ(position_of(text, 0).line, 1u);
}

TEST(Markup, EscapingCleansWhatXmlCannotCarry) {
  EXPECT_EQ(xml_escape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&apos;f");
  EXPECT_EQ(html_escape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
  EXPECT_EQ(xml_escape("x\x01y\x1Fz\tw"), "xyz\tw");
  EXPECT_EQ(html_escape("bad \xC3 byte"), "bad \xEF\xBF\xBD byte");
  // The "&amp;" already in the input is escaped again, so unescaping gives it back rather than a
  // bare ampersand.
  EXPECT_EQ(html_unescape(html_escape("a&b<c>d\"e'f &amp;")), "a&b<c>d\"e'f &amp;");
  EXPECT_EQ(html_unescape("&nbsp; &#x27; &"), "&nbsp; &#x27; &");
  EXPECT_EQ(xml_escape_attribute_lines("one\ntwo\r\tthree"), "one&#10;two&#13;&#9;three");
  EXPECT_EQ(xml_clean("keep \xEF\xBF\xBF\x07 this"), "keep  this");
  EXPECT_EQ(markdown_escape("<b>*x*</b> [a](b) #1 | ~ _y_ `c` \\ & !"),
            "\\<b\\>\\*x\\*\\</b\\> \\[a\\](b) \\#1 \\| \\~ \\_y\\_ \\`c\\` \\\\ & !");
  EXPECT_EQ(markdown_escape("<i>*as written*</i> & co", true), "\\<i\\>*as written*\\</i\\> & co");
}

TEST(Text, TrimLowerJoin) {
  EXPECT_EQ(trim(" \t x y \r\n"), "x y");
  EXPECT_EQ(lower_ascii("Novel.SCRIV \xC3\x89"), "novel.scriv \xC3\x89");
  EXPECT_EQ(join(std::vector<std::string>{"a", "", "b"}, ", "), "a, , b");
}

TEST(Uuid, RandomVersionFourInLowerCaseHex) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string id = random_uuid();
    ASSERT_EQ(id.size(), 36u);
    for (std::size_t k = 0; k < id.size(); ++k) {
      if (k == 8 || k == 13 || k == 18 || k == 23)
        EXPECT_EQ(id[k], '-');
      else
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(id[k])) && !std::isupper(static_cast<unsigned char>(id[k])));
    }
    // Byte 6's high nibble lands at index 14 and byte 8's at index 19, after the first three
    // dashes. The version must therefore be 4, and the variant nibble one of 8, 9, a or b.
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
}  // namespace vorlith::engine
