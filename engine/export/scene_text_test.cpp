/*
 * Tests scene_paragraphs, which turns a scene's HTML or plain text into paragraphs of styled runs,
 * along with is_html and two text_util helpers. Each case compares a one-line picture built by
 * shape(), so a single string shows splitting, styling and cleaning together.
 */
#include "engine/export/scene_text.h"

#include <gtest/gtest.h>

#include "engine/export/text_util.h"

namespace vorlith::engine::exporting {
namespace {

// A compact picture of paragraphs: runs as text with *b*, /i/ and _u_ marks,
// paragraphs separated by " | ".
std::string shape(const std::vector<Paragraph>& paragraphs) {
  std::string out;
  for (const auto& paragraph : paragraphs) {
    if (!out.empty()) out += " | ";
    for (const auto& run : paragraph) {
      std::string text = run.text;
      if (run.underline) text = "_" + text + "_";
      if (run.italic) text = "/" + text + "/";
      if (run.bold) text = "*" + text + "*";
      out += text;
    }
  }
  return out;
}

TEST(SceneText, ParagraphsAndRunsFromHtmlAndPlainText) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"<p>She <b>ran</b> <i>home</i>, <u>fast</u>.</p>", "She *ran* /home/, _fast_."},
      {"<p>One</p><p>Two<br>Three</p>", "One | Two | Three"},
      {"<div>A <strong><em>both</em></strong></div><blockquote>Q</blockquote><ul><li>x</li><li>y</li></ul>",
       "A */both/* | Q | x | y"},
      {"<h1>Head</h1>text after", "Head | text after"},
      {"<p>   </p><p>&nbsp;</p><p>kept</p>", "kept"},
      {"<p>spaces\n   and\ttabs</p>", "spaces and tabs"},
      {"<p>&amp; &lt;tag&gt; &quot;q&quot;</p>", "& <tag> \"q\""},
      {"<p>Keep</p><script>alert('x')</script><style>p{}</style>", "Keep"},
      {"<span data-beat-id=\"u\" style=\"display:none\"></span><p>Marked</p>", "Marked"},
      {"<p>Unclosed <b>bold<p>next", "Unclosed *bold* | next"},
      {"plain line\n\n   second line  \r\n", "plain line | second line"},
      {"a < b and c", "a < b and c"},
      {"", ""},
  };
  // The input is streamed after a failure so the message names the failing case.
  for (const auto& c : cases) EXPECT_EQ(shape(scene_paragraphs(c.text)), c.expected) << c.text;
}

TEST(SceneText, ForbiddenCharactersNeverReachTheRuns) {
  // The control bytes and the three-byte sequence are all dropped from HTML text, and the doubled
  // space they leave collapses to one.
  const auto html = scene_paragraphs("<p>bell\x07 and\x01 nul-free \xEF\xBF\xBF end</p>");
  EXPECT_EQ(shape(html), "bell and nul-free end");
  // On the plain-text path, the lone lead byte is replaced by the three-byte sequence in the
  // expectation, and the trailing control byte is dropped.
  const auto plain = scene_paragraphs("broken \xC3 utf8\x0B");
  EXPECT_EQ(paragraph_text(plain.at(0)), "broken \xEF\xBF\xBD utf8");
}

TEST(SceneText, HtmlDetection) {
  EXPECT_TRUE(is_html("  <p>x</p>"));
  EXPECT_TRUE(is_html("line<br>next"));
  // A closing tag alone is enough to count as HTML, while a bare less-than sign is not.
  EXPECT_TRUE(is_html("text </b>"));
  EXPECT_FALSE(is_html("a < b"));
}

// Escaping and cleaning are tested with the rest of engine/common.
TEST(TextUtil, UpperCaseAndThousands) {
  EXPECT_EQ(to_upper("café straße ñandú"), "CAFÉ STRASSE ÑANDÚ");
  EXPECT_EQ(with_thousands(1234567), "1,234,567");
}

}  // namespace
}  // namespace vorlith::engine::exporting
