// The three compiled outputs, part by part against golden files, and through
// real validators: a strict XML parse of every part, epubcheck, and pandoc as a
// second reader of the Word document.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>

#include "engine/export/manuscript/compile.h"
#include "engine/export/testing/package_reader.h"
#include "engine/project/project_file.h"

namespace vorlith::engine::exporting {
namespace {

using testing::Entry;

// Parsed once per test binary and shared by every test.
const Json& harbour() {
  static const Json project = project::read_project_file(std::string(VORLITH_EXPORT_TESTDATA) + "/harbour.vlpf");
  return project;
}

// Fixes the UUID and the clock so the EPUB identifier and zip times stay the same between runs,
// which the golden comparisons rely on.
CompileRun fixed_run(ManuscriptFormat format, Json options = Json::object()) {
  CompileRun run;
  run.format = format;
  run.options = std::move(options);
  run.uuid = "0f8e6d4c-2b1a-4f3e-9d8c-7b6a5f4e3d2c";
  run.now = std::chrono::system_clock::from_time_t(1714555800);  // 2024-05-01T09:30:00Z
  return run;
}

// Always compiles the harbour project's first board, building the manuscript with run.options.
std::string compile(const CompileRun& run) {
  const Json& board = harbour()["planners"][0];
  return compile_bytes(build_manuscript(board, compile_settings(board, run.options)), run);
}

// Indexes entries by name; if a name appears twice, the later entry wins.
std::map<std::string, Entry> by_name(const std::vector<Entry>& entries) {
  std::map<std::string, Entry> map;
  for (const auto& entry : entries) map[entry.name] = entry;
  return map;
}

// Replaces each slash with an underscore so a nested part maps to one flat golden file name, e.g.
// word/document.xml becomes word_document.xml.
std::string slashes_to_dashes(std::string name) {
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name;
}

// The angle brackets in the reader name check that watermark text is escaped wherever it lands in
// XML.
const Json kWatermark = Json::parse(R"({"watermark": {"readerName": "Jo <Reader>", "readerEmail": "jo@example.com"}})");

// A tiny JPEG header is enough for a package; epubcheck looks at the media type.
std::string tiny_jpeg() {
  std::ifstream in(std::string(VORLITH_EXPORT_TESTDATA) + "/cover.jpg", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CompileDocx, PartsMatchTheGoldenFiles) {
  // Each variant's parts are compared with golden files under docx-plain/ or docx-watermark/.
  for (const auto& [variant, options] : {std::pair{"plain", Json::object()}, std::pair{"watermark", kWatermark}}) {
    const auto entries = testing::read_zip(compile(fixed_run(ManuscriptFormat::Docx, options)));
    for (const auto& entry : entries) {
      EXPECT_EQ(testing::golden_difference(std::string("docx-") + variant + "/" + slashes_to_dashes(entry.name),
                                           entry.content),
                "");
    }
  }
}

TEST(CompileDocx, EveryPartParsesAndEveryReferenceResolves) {
  for (const auto& options : {Json::object(), kWatermark}) {
    const auto entries = by_name(testing::read_zip(compile(fixed_run(ManuscriptFormat::Docx, options))));
    // Every part, the .rels files included, must be well-formed XML.
    for (const auto& [name, entry] : entries) EXPECT_EQ(testing::xml_error(entry.content), "") << name;
    // Every part but the content types is named by an Override or by its extension's Default.
    const std::string& types = entries.at("[Content_Types].xml").content;
    for (const auto& [name, entry] : entries) {
      if (name == "[Content_Types].xml" || name.ends_with(".rels")) continue;
      EXPECT_NE(types.find("PartName=\"/" + name + "\""), std::string::npos) << name;
    }
    // Every relationship points at a part that exists.
    const std::regex target("Target=\"([^\"]+)\"");
    // Targets in the root .rels resolve from the package root, and those in document.xml.rels
    // resolve relative to word/.
    for (const auto& [rels, base] :
         {std::pair{"_rels/.rels", ""}, std::pair{"word/_rels/document.xml.rels", "word/"}}) {
      const std::string& text = entries.at(rels).content;
      for (auto it = std::sregex_iterator(text.begin(), text.end(), target); it != std::sregex_iterator(); ++it) {
        EXPECT_TRUE(entries.count(std::string(base) + (*it)[1].str())) << rels << " -> " << (*it)[1];
      }
    }
    const std::string& document = entries.at("word/document.xml").content;
    // Scene text containing script or markup must reach document.xml escaped, never as live
    // elements.
    EXPECT_EQ(document.find("alert("), std::string::npos);
    EXPECT_NE(document.find("&lt;/w:t&gt;&lt;/w:r&gt; stays text"), std::string::npos);  // scene text stays text
    EXPECT_NE(document.find("&lt;w:t&gt;x"), std::string::npos);
  }
}

TEST(CompileDocx, WatermarkHeadersCarryTheVmlShape) {
  const auto entries = by_name(testing::read_zip(compile(fixed_run(ManuscriptFormat::Docx, kWatermark))));
  for (const char* header : {"word/header1.xml", "word/header2.xml"}) {
    const std::string& text = entries.at(header).content;
    EXPECT_NE(text.find("xmlns:v=\"urn:schemas-microsoft-com:vml\""), std::string::npos) << header;
    EXPECT_NE(text.find("xmlns:o=\"urn:schemas-microsoft-com:office:office\""), std::string::npos) << header;
    EXPECT_NE(text.find("<v:shapetype id=\"_x0000_t136\""), std::string::npos) << header;
    EXPECT_NE(text.find("id=\"VlDraftWatermark\""), std::string::npos) << header;
  }
  // header1 carries the draft line and footer1 the reader notice, with the reader's brackets
  // escaped.
  EXPECT_NE(entries.at("word/header1.xml").content.find("DRAFT / Quill / THE HARBOUR / "), std::string::npos);
  EXPECT_NE(entries.at("word/footer1.xml").content.find("Draft copy for Jo &lt;Reader&gt; (jo@example.com)."),
            std::string::npos);
}

TEST(CompileDocx, ASecondReaderOpensItWithTheText) {
  const auto dir = testing::temp_dir("docx-reader");
  const Json& board = harbour()["planners"][0];
  const Json summary = compile_to_file(board, fixed_run(ManuscriptFormat::Docx, kWatermark), dir / "book.docx");
  EXPECT_EQ(summary["chapters"], 3);  // nothing unticked: Ghost stays
  std::string output;
  // pandoc reads the document back as plain text; escaped characters in scene text must come back
  // as the literal characters.
  ASSERT_EQ(testing::run_command("pandoc -f docx -t plain --wrap=none " + (dir / "book.docx").string(), output), 0)
      << output;
  for (const char* expected : {"THE HARBOUR", "by Ada Quill", "Chapter Two", "She came down the quay & waited.",
                               "line two < 3 & \"q\" <w:t>x", "</w:t></w:r> stays text", "THE END", "For M."}) {
    EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
  }
  // The temporary directory is removed only when the test reaches this line; a failed ASSERT
  // returns early and leaves it behind.
  std::filesystem::remove_all(dir);
}

TEST(CompileEpub, PartsMatchTheGoldenFilesWithMimetypeFirstAndStored) {
  CompileRun run = fixed_run(ManuscriptFormat::Epub, kWatermark);
  run.cover = cover_from_bytes(tiny_jpeg());
  const std::string bytes = compile(run);
  // The first local header: signature, then "mimetype" stored (method 0) with no extra field.
  ASSERT_GT(bytes.size(), 38u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
  EXPECT_EQ(bytes[8] | (bytes[9] << 8), 0);    // compression method
  EXPECT_EQ(bytes[28] | (bytes[29] << 8), 0);  // extra field length
  // The local header is 30 bytes long, so the 8-byte name and the 20-byte media type follow from
  // offset 30.
  EXPECT_EQ(bytes.substr(30, 28), "mimetypeapplication/epub+zip");
  const auto entries = testing::read_zip(bytes);
  // read_zip must also report the first entry as stored, not compressed.
  EXPECT_TRUE(entries.front().stored);
  for (const auto& entry : entries) {
    // The cover image is skipped because it is the test's own input, not generated output.
    if (entry.name.ends_with(".jpg")) continue;
    EXPECT_EQ(testing::golden_difference("epub/" + slashes_to_dashes(entry.name), entry.content), "");
    // Only the XML-based parts are parsed, since mimetype is plain text.
    if (entry.name.ends_with(".xhtml") || entry.name.ends_with(".opf") || entry.name.ends_with(".xml")) {
      EXPECT_EQ(testing::xml_error(entry.content), "") << entry.name;
    }
  }
}

TEST(CompileEpub, PassesEpubcheck) {
  const auto dir = testing::temp_dir("epubcheck");
  const Json& board = harbour()["planners"][0];
  CompileRun with_cover = fixed_run(ManuscriptFormat::Epub, kWatermark);
  with_cover.cover = cover_from_bytes(tiny_jpeg());
  // Compares a board-ordered run with a table of contents, blank separators and no watermark or
  // cover against a watermarked run that has a cover.
  const Json plain_options = Json::parse(R"({"structure": "board", "includeToc": true, "separator": "blank"})");
  const std::pair<const char*, CompileRun> runs[] = {{"plain.epub", fixed_run(ManuscriptFormat::Epub, plain_options)},
                                                     {"watermark.epub", with_cover}};
  for (const auto& [name, run] : runs) {
    // Written through compile_to_file, as a real export would be, so epubcheck reads an actual
    // file on disk.
    compile_to_file(board, run, dir / name);
    std::string output;
    const int status = testing::run_command(
        "java -XX:TieredStopAtLevel=1 -XX:+UseSerialGC -jar /usr/share/java/epubcheck.jar " + (dir / name).string(),
        output);
    EXPECT_EQ(status, 0) << name << "\n" << output;
    // Besides a zero exit status, the output may contain no ERROR or WARNING line.
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
    EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
  }
  std::filesystem::remove_all(dir);
}

// Text output is not zipped, so the whole file is checked against a single golden file.
TEST(CompileText, MatchesTheGoldenFile) {
  EXPECT_EQ(testing::golden_difference("manuscript.txt", compile(fixed_run(ManuscriptFormat::Text, kWatermark))), "");
}

TEST(CompileToFile, AFailedCompileLeavesTheEarlierFileAlone) {
  const auto dir = testing::temp_dir("atomic");
  // An earlier file sits where the compile will write.
  std::ofstream(dir / "book.txt") << "earlier";
  Json board = harbour()["planners"][0];
  // Blanking every note and removing slot 6's stack makes the compile throw, and the earlier file
  // must survive unchanged.
  for (auto& note : board["notes"]) note = "";
  board["slotStacks"][6] = nullptr;
  EXPECT_THROW(compile_to_file(board, fixed_run(ManuscriptFormat::Text), dir / "book.txt"), CompileError);
  std::ifstream in(dir / "book.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier");
  // A GIF cover data URL is refused, while a JPEG one is accepted and keeps its media type.
  EXPECT_THROW(cover_from_data_url("data:image/gif;base64,R0lGODlh"), CompileError);
  EXPECT_EQ(cover_from_data_url("data:image/jpeg;base64,/9j/4AAQ").media_type, "image/jpeg");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vorlith::engine::exporting
