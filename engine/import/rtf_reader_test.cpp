/*
 * Table-driven checks of rtf_to_html, each case giving a name, an RTF input and the exact HTML
 * expected. A second test shows that deep nesting and cut-off input end without throwing.
 */
#include "engine/import/rtf_reader.h"

#include <gtest/gtest.h>

namespace vorlith::engine::import {
namespace {

TEST(RtfReader, ConvertsTextFormattingAndCharacters) {
  struct Case {
    const char* name;
    const char* rtf;
    const char* html;
  };
  const Case cases[] = {
      {"bold word", R"({\rtf1 Hello \b world\b0\par})", "<p>Hello <strong>world</strong></p>"},
      {"bold ends with its group", R"({\rtf1 {\b Hello} world\par})", "<p><strong>Hello</strong> world</p>"},
      {"italic inside bold group", R"({\rtf1 {\b a {\i b} c} d})",
       "<p><strong>a </strong><strong><em>b</em></strong><strong> c</strong> d</p>"},
      {"no strong across paragraphs", R"({\rtf1 \b one\par two\b0  three\par})",
       "<p><strong>one</strong></p><p><strong>two</strong> three</p>"},
      {"plain closes both", R"({\rtf1 \b\i x\plain  y})", "<p><strong><em>x</em></strong> y</p>"},
      {"paragraph ends", "{\\rtf1 a\\line b\\\nc\\pard d}", "<p>a</p><p>b</p><p>c</p><p>d</p>"},
      {"empty paragraphs dropped", R"({\rtf1 \par\par  \par a\par})", "<p>a</p>"},
      {"ignored destinations",
       R"({\rtf1{\fonttbl{\f0 Helvetica;}}{\colortbl;\red0;}{\*\generator Foo;}{\info{\title T}}{\stylesheet{\s0 Normal;}}{\*\listtable x}{\pict 89504e47}Body})",
       "<p>Body</p>"},
      {"windows-1252 bytes", R"({\rtf1 caf\'e9 \'93q\'94 \'80})", "<p>café “q” €</p>"},
      {"unicode skips one replacement by default", R"({\rtf1 \u8220?hi\u-4064?})", "<p>“hi\xEF\x80\xA0</p>"},
      {"uc0 skips nothing", R"({\rtf1\uc0 \u233 x})", "<p>éx</p>"},
      {"uc2 skips two, including a hex byte", R"({\rtf1\uc2 \u233\'e9\'e9x})", "<p>éx</p>"},
      {"uc is scoped to its group", R"({\rtf1 {\uc0 \u233 a}\u233?b})", "<p>éaéb</p>"},
      {"surrogate pair", R"({\rtf1\uc1 \u-10179?\u-8704?!})", "<p>\xF0\x9F\x98\x80!</p>"},
      {"escaped characters and html escaping", R"({\rtf1 \\ \{ \} <a & "b">})",
       "<p>\\ { } &lt;a &amp; &quot;b&quot;&gt;</p>"},
      {"scrivener placeholders removed", R"({\rtf1 a<$Scr_Ps::0>b<!$Scr_Cs::1>c <$other>})",
       "<p>abc &lt;$other&gt;</p>"},
      {"raw utf-8 text kept", "{\\rtf1 na\xC3\xAFve}", "<p>naïve</p>"},
      {"not rtf", "plain text", ""},
  };
  // The case name is streamed into the failure message to show which row failed.
  for (const auto& c : cases) EXPECT_EQ(rtf_to_html(c.rtf), c.html) << c.name;
}

TEST(RtfReader, DeepNestingAndTruncationAreHarmless) {
  std::string deep = "{\\rtf1 a";
  // 200000 groups is far past kMaxGroupDepth. The "x" inside them is dropped as ignored text, so
  // only the leading "<p>a" is compared.
  for (int i = 0; i < 200000; ++i) deep += "{\\b ";
  deep += "x";
  EXPECT_EQ(rtf_to_html(deep).substr(0, 4), "<p>a");
  for (const char* cut :
       {"{\\rtf1 \\", "{\\rtf1 \\'", "{\\rtf1 \\'e", "{\\rtf1 \\u", "{\\rtf1 \\bin999999 x", "}}}{\\rtf1 a"}) {
    EXPECT_NO_THROW(rtf_to_html(cut)) << cut;
  }
}

}  // namespace
}  // namespace vorlith::engine::import
