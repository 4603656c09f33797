/*
 * Checks how read_markdown_outline picks the chapter and beat levels, how it trims prose, and that
 * text without a valid heading is refused with the fixed message.
 */
#include "engine/import/markdown_outline.h"

#include <gtest/gtest.h>

#include "engine/import/import_error.h"

namespace vorlith::engine::import {
namespace {

// Chapter titles with their beat titles, e.g. "A[a1,a2] B[]".
std::string shape(const Outline& outline) {
  std::string out;
  for (const auto& chapter : outline) {
    if (!out.empty()) out += ' ';
    out += chapter.title + "[";
    for (std::size_t j = 0; j < chapter.beats.size(); ++j) out += (j ? "," : "") + chapter.beats[j].title;
    out += "]";
  }
  return out;
}

TEST(MarkdownOutline, LevelsDecideChaptersAndBeats) {
  struct Case {
    const char* name;
    const char* text;
    const char* shape;
  };
  // In the closing-hashes case the malformed headings become prose of Title. Level 1 then carries
  // prose and nothing is shallower, so Title alone is a chapter.
  const Case cases[] = {
      {"chapters without prose, scenes with", "# One\n## a\nText a\n## b\nText b\n# Two\n## c\nText c\n",
       "One[a,b] Two[c]"},
      {"only level-2 sections with prose", "## a\nText\n## b\nMore\n", "a[] b[]"},
      {"a title above the chapters is ignored", "# Book\n## One\n### a\nx\n## Two\n### b\ny\n", "One[a] Two[b]"},
      {"scene before any chapter gets an untitled one", "## a\nx\n# One\n## b\ny\n", "[a] One[b]"},
      {"same level, bare headings open chapters", "## a\nx\n## One\n## b\ny\n## c\nz\n## Two\n## d\nw\n",
       "a[] One[b,c] Two[d]"},
      {"no prose anywhere: deepest level are beats", "# One\n## a\n## b\n# Two\n", "One[a,b] Two[]"},
      {"closing hashes and blanks cut", "#  Title ##  \ntext\n#No space\n####### seven\n", "Title[]"},
      {"CRLF line ends", "# One\r\n## a\r\nText\r\n", "One[a]"},
  };
  // Each outline is compared by its shape, and the case name tags any failure.
  for (const auto& c : cases) EXPECT_EQ(shape(read_markdown_outline(c.text)), c.shape) << c.name;
}

TEST(MarkdownOutline, ProseIsTrimmedAndBecomesNote) {
  // The intro line is dropped and chapter One has no prose. The beat's prose loses the blank lines
  // around it and the leading spaces of its first line, but keeps the inner newline.
  const Outline outline = read_markdown_outline("intro ignored\n# One\n## a\n\n  Line one\nline two\n\n");
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_EQ(outline[0].beats[0].prose, "Line one\nline two");
  EXPECT_EQ(outline[0].beats[0].note, outline[0].beats[0].prose);
  EXPECT_EQ(outline[0].prose, "");
}

TEST(MarkdownOutline, NoHeadingIsRefusedWithTheMessage) {
  // Each of these texts yields no heading: an empty text, plain prose, a hash without a blank, and
  // seven hashes.
  for (const char* text : {"", "just prose\n", "#hashtag only\n", "####### too deep\n"}) {
    try {
      read_markdown_outline(text);
      ADD_FAILURE() << text;
    } catch (const ImportError& error) {
      EXPECT_STREQ(error.what(), kNoHeadingsMessage);
    }
  }
}

}  // namespace
}  // namespace vorlith::engine::import
