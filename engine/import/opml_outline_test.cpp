/*
 * Tests the OPML reader: where the descent stops, how titles and notes are decoded, and which
 * message each kind of failure produces.
 */
#include "engine/import/opml_outline.h"

#include <gtest/gtest.h>

#include "engine/import/import_error.h"

namespace vorlith::engine::import {
namespace {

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

std::string opml(const std::string& body) {
  // The head title is padded with spaces so that the title test also checks trimming.
  return "<?xml version=\"1.0\"?><opml version=\"2.0\"><head><title> T </title></head><body>" + body + "</body></opml>";
}

TEST(OpmlOutline, DescendsToTheFirstLevelWithScenes) {
  struct Case {
    const char* name;
    std::string body;
    const char* shape;
  };
  const Case cases[] = {
      {"chapters with scenes", R"(<outline text="A"><outline text="a"/></outline><outline text="B"/>)", "A[a] B[]"},
      {"one outline whose children all have children descends once",
       R"(<outline text="Book"><outline text="A"><outline text="a"/></outline><outline text="B"><outline text="b"/></outline></outline>)",
       "A[a] B[b]"},
      {"several outlines descend into all their children",
       R"(<outline text="P1"><outline text="A"><outline text="a"/></outline></outline><outline text="P2"><outline text="B"><outline text="b"/></outline></outline>)",
       "A[a] B[b]"},
      {"a level with a childless outline stops the descent",
       R"(<outline text="P1"><outline text="A"><outline text="a"/></outline></outline><outline text="Alone"/>)",
       "P1[A] Alone[]"},
      {"only leaves", R"(<outline text="a"/><outline text="b"/>)", "a[] b[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(shape(read_opml_outline(opml(c.body)).chapters), c.shape) << c.name;
}

TEST(OpmlOutline, NotesAndTitleAreRead) {
  const OpmlOutline outline = read_opml_outline(
      opml(R"(<outline text="A &amp; B" _note="line&#10;two"><outline text="a" _note="n"/></outline>)"));
  EXPECT_EQ(outline.title, "T");
  EXPECT_EQ(outline.chapters[0].title, "A & B");
  EXPECT_EQ(outline.chapters[0].note, "line\ntwo");
  EXPECT_EQ(outline.chapters[0].beats[0].note, "n");
}

std::string nested_outlines(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "<outline text=\"x\">";
  for (int i = 0; i < depth; ++i) s += "</outline>";
  return s;
}

TEST(OpmlOutline, FailuresGiveTheirMessages) {
  // Both deep cases expect the too-deep message: one with 300 nested outlines and one with 200,
  // each wrapped in opml and body.
  const std::string deep = opml(nested_outlines(300));
  struct Case {
    std::string text;
    const char* message;
  };
  // An unclosed outline, non-XML text, an internal entity declaration and an external DTD
  // reference are all expected to give the unparsable message.
  const Case cases[] = {
      {"<opml><body><outline></body></opml>", kOpmlUnparsableMessage},
      {"not xml at all", kOpmlUnparsableMessage},
      {"<?xml version=\"1.0\"?><!DOCTYPE opml [<!ENTITY x \"boom\">]><opml><body><outline text=\"&x;\"/></body></opml>",
       kOpmlUnparsableMessage},
      {"<!DOCTYPE opml SYSTEM \"http://example.invalid/opml.dtd\"><opml><body/></opml>", kOpmlUnparsableMessage},
      {deep, kOpmlTooDeepMessage},
      {opml(nested_outlines(200)), kOpmlTooDeepMessage},  // valid, but was called corrupted
      {"<opml><head/></opml>", kOpmlNoBodyMessage},
  };
  for (const auto& c : cases) {
    try {
      read_opml_outline(c.text);
      // Reaching this line means nothing was thrown, which fails the case.
      ADD_FAILURE() << c.text.substr(0, 80);
    } catch (const ImportError& error) {
      EXPECT_STREQ(error.what(), c.message) << c.text.substr(0, 80);
    }
  }
  // An empty body is not an error: the first level is empty, so the loop never runs and no
  // chapters come back.
  EXPECT_TRUE(read_opml_outline("<opml><body/></opml>").chapters.empty());
}

}  // namespace
}  // namespace vorlith::engine::import
