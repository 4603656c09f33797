/*
 * Checks the print pages and visual pictures: the data page in HTML, the A4 and A3 visual SVGs,
 * and their printable HTML pages. The tests compare golden files and recompute layout numbers from
 * the visual board's geometry. They also feed a hostile board through every print format and audit
 * the resulting HTML, pin down the scene-HTML allow-list, and verify the content security policy,
 * the embedded font and the file naming. The acts project is read once and copied wherever a test
 * edits it.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/export/digest.h"
#include "engine/export/fonts/marcellus.h"
#include "engine/export/plan/plan_exports.h"
#include "engine/export/print_page.h"
#include "engine/export/safe_html.h"
#include "engine/export/testing/html_audit.h"
#include "engine/export/testing/package_reader.h"
#include "engine/project/project_file.h"

namespace vorlith::engine::exporting {
namespace {

const Json& acts_project() {
  static const Json project = project::read_project_file(std::string(VORLITH_EXPORT_TESTDATA) + "/acts.vlpf");
  return project;
}

// Uses the same fixed clock as the other export tests, but here the card's lens colour is a valid
// hex colour, which the data page must copy as its border colour.
ExportRun run_of(ExportFormat format) {
  ExportRun run;
  run.format = format;
  run.now = std::chrono::system_clock::from_time_t(1714555800);
  run.cards = Json::parse(R"({"42": {"name": "Reversal", "techniqueNumber": "T-7", "categoryName": "Plot",
                                     "lensColor": "#7c3aed", "pacingDelta": "Deceleration",
                                     "cognitiveLoad": "High", "powerSuspense": 2}})");
  return run;
}

// A board that tries everything a page must not do: markup in every text, event
// handlers, links, frames, a colour that is really a style sheet, and a control
// character.
Json hostile_project() {
  // Works on a copy of the shared project so the cached value stays untouched for the other tests,
  // and only the first board is altered.
  Json project = acts_project();
  Json& board = project["planners"][0];
  board["name"] = "<script>alert(1)</script>";
  board["titles"][0] = "\" onload=\"alert(2)";
  // This is the first scene's character list, with markup in one name and a bell control character
  // in the other.
  board["sceneChars"][0] = Json::array({"<img src=x onerror=alert(3)>", "Bo\x07"});
  board["slotLocations"][0] = "'><iframe src=//evil.example>";
  board["notes"][0] =
      "<p style=\"color:red\" onclick=\"alert(4)\">Hi <a href=\"javascript:alert(5)\">there</a></p>"
      "<script>alert(6)</script><iframe src=\"https://evil.example/\"></iframe><img src=x onerror=alert(7)>"
      "<object data=\"x.swf\"></object><style>body{background:url(https://evil.example/)}</style>"
      "<ul><li><em>kept</em></li></ul><blockquote>quoted</blockquote><svg onload=alert(8)><text>s</text></svg>";
  // Tries to close the surrounding section element and open a script.
  board["plannerNotes"] = "</section><script>alert(9)</script>";
  return project;
}

// These are the formats whose output is an HTML page meant for printing.
std::vector<ExportFormat> print_formats() {
  return {ExportFormat::PdfData, ExportFormat::PdfA4Visual, ExportFormat::PdfA3Visual};
}

TEST(PrintPages, OutputsMatchTheGoldenFilesAndPicturesParseAsXml) {
  const std::pair<const char*, ExportFormat> cases[] = {{"acts_data.html", ExportFormat::PdfData},
                                                        {"acts_arc_a4.svg", ExportFormat::ImgA4},
                                                        {"acts_arc_a3.svg", ExportFormat::ImgA3}};
  for (const auto& [golden, format] : cases) {
    const std::string bytes = export_bytes(acts_project(), run_of(format));
    EXPECT_EQ(testing::golden_difference("plan/" + std::string(golden), bytes), "");
    // Only the pictures are parsed as XML, since the data page is HTML and need not be well-formed
    // XML.
    if (std::string(golden).ends_with(".svg")) {
      EXPECT_EQ(testing::xml_error(bytes), "") << golden;
    }
  }
}

TEST(PrintPages, VisualPicturesFollowThePageGeometry) {
  const std::string a4 = export_bytes(acts_project(), run_of(ExportFormat::ImgA4));
  // The A4 picture has the landscape page size with a matching viewBox, and its title uses the
  // bundled font first.
  EXPECT_NE(a4.find("width=\"1123\" height=\"794\" viewBox=\"0 0 1123 794\""), std::string::npos);
  EXPECT_NE(a4.find("font-family=\"Marcellus, Georgia, serif\""), std::string::npos);
  // Card width (1123 - 64) / 8 = 132.4, height 1.35 × that = 178.7.
  EXPECT_NE(a4.find("width=\"124.4\" height=\"178.7\""), std::string::npos) << a4;
  const std::string a3 = export_bytes(acts_project(), run_of(ExportFormat::ImgA3));
  // A3 fits twelve cards per row on a 1587 by 1123 page.
  EXPECT_NE(a3.find("width=\"1587\" height=\"1123\""), std::string::npos);

  // Twenty scenes need three rows of eight on A4: the picture grows past the page.
  Json long_board = acts_project();
  Json& board = long_board["planners"][0];
  // Rebuilds the first board with twenty slots, each with id -1 and a title longer than three card
  // lines can hold.
  board["slotIds"] = Json::array();
  board["titles"] = Json::array();
  for (int i = 0; i < 20; ++i) {
    board["slotIds"].push_back(-1);
    board["titles"].push_back("Scene " + std::to_string(i + 1) +
                              " with a title far too long to fit three lines of "
                              "a card: supercalifragilisticexpialidociousness");
  }
  long_board["version"] = 1;
  project::normalise_project(long_board);
  const std::string tall = export_bytes(long_board, run_of(ExportFormat::ImgA4));
  EXPECT_EQ(testing::xml_error(tall), "");
  // 2 × 32 + 52 + 3 × (28 + 178.7 + 72 + 16) = 1000.1
  EXPECT_NE(tall.find("height=\"1000.1\""), std::string::npos) << tall.substr(0, 300);
  // The over-long titles are cut with an ellipsis, and the last card is numbered 20.
  EXPECT_NE(tall.find("…</text>"), std::string::npos);
  EXPECT_NE(tall.find(">20</text>"), std::string::npos);
}

TEST(PrintPages, CurvesUseBezierSegmentsInsideTheirBand) {
  const std::string svg = export_bytes(acts_project(), run_of(ExportFormat::ImgA4));
  // Speed of the five slots: Acceleration (override), none, none, Deceleration, none.
  // Band of the first row: 32 + 52 + 28 + 178.7 = 290.7; 16, 56 and 96 map to 72/112 of themselves.
  const std::regex speed("<path d=\"M98.2,301 C157.8,301 171,326.7 230.6,326.7 ");
  EXPECT_TRUE(std::regex_search(svg, speed)) << svg;
  // Dots only where a value is set: two speed dots, one tension dot each for slot 1 and 4.
  std::size_t dots = 0;
  // Counts circle elements, and stepping one past each match keeps the search moving forward.
  for (std::size_t at = 0; (at = svg.find("<circle cx=", at)) != std::string::npos; ++at) ++dots;
  EXPECT_EQ(dots, 1u /*speed corner dot*/ + 2u + 1u /*weight*/ + 2u /*tension*/ + 1u /*deceleration corner*/);
}

TEST(PrintPages, EveryPrintedPageIsSafeWithHostileInput) {
  const Json hostile = hostile_project();
  for (ExportFormat format : print_formats()) {
    ExportRun run = run_of(format);
    // This colour is really a CSS declaration with a remote url, which no page may carry through.
    run.cards["42"]["lensColor"] = "red;background:url(https://evil.example/)";
    // Both the untouched and the hostile project must pass the HTML audit in each format.
    for (const Json* project : {&acts_project(), &hostile}) {
      const std::string html = export_bytes(*project, run);
      const auto problems = testing::html_audit(html);
      EXPECT_TRUE(problems.empty()) << static_cast<int>(format) << ": " << ::testing::PrintToString(problems);
      EXPECT_EQ(html.find('\x07'), std::string::npos);
      EXPECT_EQ(html.find("url(https://evil"), std::string::npos);
    }
    const std::string html = export_bytes(hostile, run);
    // The hostile board name appears only as escaped text.
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    // The picture inside the page is the saved picture: well-formed XML, hostile text and all.
    const std::string svg = export_bytes(hostile, run_of(ExportFormat::ImgA3));
    EXPECT_EQ(testing::xml_error(svg), "");
    EXPECT_EQ(svg.find("<script"), std::string::npos);
    if (format == ExportFormat::PdfData) {
      // These fragments belong to the data page's markup, so they are checked for PdfData only.
      // The quote becomes &quot;, and the character list keeps its tag while the bell is removed.
      EXPECT_NE(html.find("&quot; onload=&quot;alert(2)"), std::string::npos);
      EXPECT_NE(html.find("👥 &lt;img src=x onerror=alert(3)&gt;, Bo"), std::string::npos);
      // The allow-list keeps prose markup without a single attribute.
      EXPECT_NE(html.find("<p>Hi there</p>"), std::string::npos) << html;
      EXPECT_NE(html.find("<ul><li><em>kept</em></li></ul><blockquote>quoted</blockquote>"), std::string::npos);
      // The rejected lens colour falls back to the default grey as the card's left border.
      EXPECT_NE(html.find("border-left-color:#94a3b8"), std::string::npos);
    }
  }
}

TEST(PrintPages, SceneHtmlAllowList) {
  // Each pair is an input and its exact output. Attributes are dropped, div becomes p, headings
  // and lists stay, spans are unwrapped and the hidden empty span vanishes, and script, style,
  // iframe and object are removed with their content. Existing entities are kept, plain text is
  // trimmed, split into paragraphs at blank lines and escaped, and control characters are removed.
  const std::pair<const char*, const char*> cases[] = {
      {"<p class=\"x\" onclick=\"y\">A <b>b</b> <strong>s</strong> <i>i</i> <u>u</u></p>",
       "<p>A <b>b</b> <strong>s</strong> <i>i</i> <u>u</u></p>"},
      {"<div>one</div><div>two<br>three</div>", "<p>one</p><p>two<br>three</p>"},
      {"<h2 id=\"h\">Head</h2><ol><li>x</li></ol>", "<h2>Head</h2><ol><li>x</li></ol>"},
      {"<span data-beat-id=\"b\" style=\"display:none\"></span><p>Text <span style=\"color:red\">kept</span></p>",
       "<p>Text kept</p>"},
      {"<p>a</p><script>alert(1)</script><style>p{}</style><iframe>x</iframe><object>y</object>", "<p>a</p>"},
      {"<p>&lt;b&gt; stays &amp; text</p>", "<p>&lt;b&gt; stays &amp; text</p>"},
      {"Plain line one\n\n  line <two> & \"three\"  ",
       "<p>Plain line one</p><p>line &lt;two&gt; &amp; &quot;three&quot;</p>"},
      {"<p>bell\x07</p>", "<p>bell</p>"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(safe_scene_html(input), expected) << input;
}

TEST(PrintPages, PrintFrameAllowsOnlyItsOwnHashedScriptAndEmbedsTheFont) {
  // The hash in the policy is that of the script as served, computed independently.
  std::string digest;
  // Hashes the script with the openssl command-line tool through the shell. The script is passed
  // to printf inside single quotes, so this check works only while the script contains none.
  ASSERT_EQ(
      testing::run_command("printf '%s' '" + print_script() + "' | openssl dgst -sha256 -binary | base64", digest), 0);
  while (!digest.empty() && (digest.back() == '\n' || digest.back() == '\r')) digest.pop_back();
  EXPECT_NE(print_content_security_policy().find("script-src 'sha256-" + digest + "'"), std::string::npos);
  // Everything is denied by default: images and fonts may come only from data: URLs, and only
  // inline styles are allowed.
  for (const char* directive : {"default-src 'none'", "img-src data:", "font-src data:", "style-src 'unsafe-inline'"}) {
    EXPECT_NE(print_content_security_policy().find(directive), std::string::npos) << directive;
  }
  // The policy text must not have a script directive directly after 'unsafe-inline'.
  EXPECT_EQ(print_content_security_policy().find("unsafe-inline'; script"), std::string::npos);

  const std::string svg = export_bytes(acts_project(), run_of(ExportFormat::ImgA4));
  const std::string page = export_bytes(acts_project(), run_of(ExportFormat::PdfA4Visual));
  // The print page carries the picture itself, on a landscape page without margins.
  EXPECT_NE(page.find(svg.substr(svg.find("<svg"))), std::string::npos);
  EXPECT_NE(page.find("@page{size:A4 landscape;margin:0}"), std::string::npos);
  EXPECT_NE(export_bytes(acts_project(), run_of(ExportFormat::PdfA3Visual)).find("@page{size:A3 landscape;margin:0}"),
            std::string::npos);
  // The bundled WOFF2 font, not a link to a web-font service.
  ASSERT_EQ(marcellus_woff2().substr(0, 4), "wOF2");
  EXPECT_NE(page.find("src:url(data:font/woff2;base64," + base64(marcellus_woff2()) + ")"), std::string::npos);
  EXPECT_NE(page.find("SIL Open Font License 1.1"), std::string::npos);
  // The page has no remote URL and no linked resource, which default-src 'none' would block
  // anyway.
  EXPECT_EQ(page.find("https:"), std::string::npos);
  EXPECT_EQ(page.find("<link"), std::string::npos);
}

TEST(PrintPages, DataPageContent) {
  // The data page is portrait A4 with 18 mm margins and lists each scene. It shows act headings,
  // empty slots, the technique line, speed, weight and tension, location and character tags, goal
  // and outcome, the lens colour border, the checklist and the sub-cards.
  const std::string html = export_bytes(acts_project(), run_of(ExportFormat::PdfData));
  for (const char* expected :
       {"@page{size:A4 portrait;margin:18mm}", "<h1>Acts &amp; Scenes!</h1>", "Story Arc · 4 scenes · 1 May 2024",
        "<h2 class=\"act\">BEGINNING</h2>", "<h2 class=\"act\">MIDDLE</h2>", "<h2 class=\"act\">END</h2>",
        "<div>— empty —</div>", "<div class=\"tech\">T-7 · Plot</div>",
        "<div class=\"speed deceleration\">▼ Deceleration</div>", "Weight: High · Tension: 2/5",
        "<span class=\"tag\">📍 Quay</span>", "<span class=\"tag\">👥 Ann, Bo</span>",
        "<dt>Goal</dt><dd>Escape</dd><dt>Outcome</dt><dd>Caught</dd>", "border-left-color:#7c3aed",
        "<li>☑ Tide</li><li>☐ Bell</li>", "<div class=\"label\">Sub-card 2</div>"}) {
    EXPECT_NE(html.find(expected), std::string::npos) << expected;
  }
  // A titled slot without a card.
  Json project = acts_project();
  // Clearing the card id of a titled slot leaves a scene with no card, which the data page marks
  // as such.
  project["planners"][0]["slotIds"][3] = nullptr;
  EXPECT_NE(export_bytes(project, run_of(ExportFormat::PdfData)).find("No technique assigned"), std::string::npos);
}

TEST(PrintPages, FileNamesAndScope) {
  EXPECT_EQ(export_file_name(acts_project(), run_of(ExportFormat::ImgA4)), "Acts___Scenes__arc_a4.svg");
  EXPECT_EQ(export_file_name(acts_project(), run_of(ExportFormat::ImgA3)), "Acts___Scenes__arc_a3.svg");
  // The data page has a fixed file name that is not derived from the project.
  EXPECT_EQ(export_file_name(acts_project(), run_of(ExportFormat::PdfData)), "print-export.html");
  for (ExportFormat format : {ExportFormat::PdfData, ExportFormat::ImgA3, ExportFormat::PdfA4Visual}) {
    ExportRun all = run_of(format);
    all.all_boards = true;
    // All-boards scope is ignored for these formats: covers_all_boards reports false, and the
    // bytes equal those of the active board's export.
    EXPECT_FALSE(covers_all_boards(all));
    EXPECT_EQ(export_bytes(acts_project(), all), export_bytes(acts_project(), run_of(format)));
  }
  // Every print and picture format name parses.
  for (const char* name : {"pdf-data", "pdf-a4-visual", "pdf-a3-visual", "img-a4", "img-a3"}) {
    EXPECT_NO_THROW(export_format(name)) << name;
  }
}

}  // namespace
}  // namespace vorlith::engine::exporting
