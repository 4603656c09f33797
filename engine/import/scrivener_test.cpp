/*
 * Tests the Scrivener importer from reading a package to the project it builds, using the
 * checked-in packages under VORLITH_IMPORT_TESTDATA and scratch packages built per test. The read
 * tests cover binder roles, suggested depths, texts converted to HTML, and both package layouts.
 * The routing tests cover automatic and hand-made routings, the boards built from them, and what
 * each routing leaves out. The ScratchPackage fixture gives each test an empty package directory
 * to write a .scrivx and content files into, then checks the exact error messages and the refusal
 * of links that point outside the package.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/import/import_error.h"
#include "engine/import/scrivener_import.h"

namespace vorlith::engine::import {
namespace {

namespace fs = std::filesystem;
// The tests rely on this package's binder having four top-level items, among them "Research",
// "Cast of the Book" and "Trash", with the draft first.
const fs::path kNovel = VORLITH_IMPORT_TESTDATA "/Novel.scriv";

// Returns the first top-level item with that title and throws when none matches, so a renamed
// group fails the test instead of yielding a bad reference.
const BinderItem& group_titled(const std::vector<BinderItem>& binder, const std::string& title) {
  for (const auto& item : binder) {
    if (item.title == title) return item;
  }
  throw std::logic_error("no group " + title);
}

// A scratch package per test, removed afterwards.
class ScratchPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and separate tests out of each other's
    // directories, and the remove_all below clears anything left by an earlier run that did not
    // reach TearDown.
    base_ = fs::temp_directory_path() / ("vorlith-scriv-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base_);
    // Only the directories exist after SetUp; each test writes its own .scrivx and content files
    // into them.
    fs::create_directories(base_ / "Story.scriv" / "Files" / "Data");
    package_ = base_ / "Story.scriv";
  }
  void TearDown() override { fs::remove_all(base_); }
  void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // Binary mode writes the bytes unchanged, and the temporary stream is flushed and closed at
    // the end of the statement, before the import reads the file.
    std::ofstream(path, std::ios::binary) << text;
  }
  // Fails when the read succeeds and compares the exact text of the ImportError. Any other
  // exception type escapes and fails the test.
  void expect_message(const char* message, const PackageLimits& limits = {}) {
    try {
      read_scrivener_package(package_, limits);
      ADD_FAILURE() << "no error";
    } catch (const ImportError& error) {
      EXPECT_STREQ(error.what(), message);
    }
  }
  fs::path base_;
  fs::path package_;
};

// A minimal binder: a draft folder holding one text, S1, with no content file, so S1's text stays
// empty unless a test writes Files/Data/S1/content.rtf.
const char* kDraftOnly =
    R"(<?xml version="1.0"?><ScrivenerProject><Binder><BinderItem UUID="D" Type="DraftFolder"><Title>Draft</Title>
       <Children><BinderItem UUID="S1" Type="Text"><Title>One</Title></BinderItem></Children></BinderItem></Binder></ScrivenerProject>)";

TEST(ScrivenerImport, ReadsTheBinderWithTextsRolesAndDepths) {
  const ScrivenerPackage package = read_scrivener_package(kNovel);
  EXPECT_EQ(package.project_name, "Novel");
  ASSERT_EQ(package.binder.size(), 4u);
  const BinderItem& draft = package.binder[0];
  EXPECT_EQ(group_role(draft), GroupRole::Manuscript);
  EXPECT_EQ(group_role(group_titled(package.binder, "Research")), GroupRole::Exclude);
  EXPECT_EQ(group_role(group_titled(package.binder, "Cast of the Book")), GroupRole::Characters);
  EXPECT_EQ(group_role(group_titled(package.binder, "Trash")), GroupRole::Exclude);
  // The draft has more folders directly holding documents at level 2 than at level 1, while the
  // cast group is one level deep.
  EXPECT_EQ(suggested_depth(draft), 2u);
  EXPECT_EQ(suggested_depth(group_titled(package.binder, "Cast of the Book")), 1u);

  const BinderItem& scene_a = draft.children[0].children[0].children[0];
  // The RTF's bold, italic and non-ASCII characters all come through as HTML.
  EXPECT_EQ(scene_a.html, "<p>It was <strong>dark</strong> and café said “hi”.</p><p><em>Next</em> line</p>");
  EXPECT_EQ(draft.children[0].children[0].children[1].title, "(untitled)");
  EXPECT_EQ(draft.children[1].title, "Interlude & Coda");
  // The title shows that the XML reader decoded the ampersand, while the text stays empty because
  // its content file is not RTF.
  EXPECT_EQ(draft.children[1].html, "");  // its content file is not RTF
}

TEST(ScrivenerImport, RolesByTypeIconAndTitle) {
  struct Case {
    const char* type;
    const char* title;
    const char* icon;
    bool has_children;
    GroupRole role;
  };
  // The type wins over the title: a DraftFolder titled "Characters" stays manuscript, and a
  // ResearchFolder titled "Places" stays excluded. An icon decides where the title does not. A
  // Text counts as a board only when it has children, and a plain Folder with an unrecognised
  // title becomes a board.
  const Case cases[] = {
      {"DraftFolder", "Characters", "", true, GroupRole::Manuscript},
      {"ResearchFolder", "Places", "", true, GroupRole::Exclude},
      {"Folder", "Dramatis Personae", "", true, GroupRole::Characters},
      {"Folder", "Anything", "Locations Folder", true, GroupRole::Locations},
      {"Folder", "Worldbuilding", "", true, GroupRole::Locations},
      {"Folder", "Template Sheets", "", true, GroupRole::Exclude},
      {"Folder", "Stuff", "Front Matter", true, GroupRole::Exclude},
      {"Text", "A loose note", "", false, GroupRole::Exclude},
      {"Text", "A note with children", "", true, GroupRole::Board},
      {"Folder", "Subplots", "", true, GroupRole::Board},
  };
  for (const auto& c : cases) {
    BinderItem item{.uuid = "u", .type = c.type, .title = c.title, .icon = c.icon};
    // Having children is what separates the two Text cases, so the child is added only where the
    // case asks for it.
    if (c.has_children) item.children.push_back({.uuid = "c", .type = "Text", .title = "child"});
    EXPECT_EQ(group_role(item), c.role) << c.title;
  }
}

TEST(ScrivenerImport, SuggestedDepthPrefersTheShallowerLevelOnATie) {
  auto doc = [] { return BinderItem{.uuid = "d", .type = "Text", .title = "d"}; };
  auto folder = [](std::vector<BinderItem> children) {
    return BinderItem{.uuid = "f", .type = "Folder", .title = "f", .children = std::move(children)};
  };
  // Level 1: one folder holding a document; level 2: one folder holding a document.
  const BinderItem tie = folder({folder({doc(), folder({doc()})})});
  EXPECT_EQ(suggested_depth(tie), 1u);
  // Here the level-1 folder holds only folders, so level 1 counts 0, while level 2 has two folders
  // each holding a document and counts 2, so depth 2 wins.
  const BinderItem deeper = folder({folder({folder({doc()}), folder({doc()})}), doc()});
  EXPECT_EQ(suggested_depth(deeper), 2u);
  // A group whose children are all documents is one level deep, which gives 1.
  EXPECT_EQ(suggested_depth(folder({doc(), doc()})), 1u);
}

// Research and Trash are excluded, so only two boards come out. The draft's level-2 folders become
// chapters, and the level-1 document "Interlude & Coda" becomes a slot of its own with null for
// its stack.
TEST(ScrivenerImport, AutomaticRoutingFlattensGroupsIntoBoards) {
  const Json project = import_scrivener_automatic(kNovel);
  const Json& boards = project["planners"];
  ASSERT_EQ(boards.size(), 2u);
  const Json& manuscript = boards[0];
  EXPECT_EQ(manuscript["name"], "Manuscript");
  EXPECT_EQ(manuscript["titles"], Json::parse(R"(["Chapter 1", "Chapter 2", "Interlude & Coda"])"));
  EXPECT_EQ(manuscript["notes"][0], "<p>Chapter one opens.</p>");
  EXPECT_EQ(manuscript["slotIds"], Json::parse("[-1, -1, -1]"));
  EXPECT_EQ(manuscript["slotStacks"], Json::parse("[[-1, -1], [-1], null]"));
  EXPECT_EQ(manuscript["stackTitles"], Json::parse(R"j([["Scene A", "(untitled)"], ["Scene C"], null])j"));
  EXPECT_EQ(manuscript["chapterTitles"], Json::parse("[null, null, null]"));
  EXPECT_EQ(manuscript["chapterOrder"], Json::array());
  const Json& other = boards[1];
  EXPECT_EQ(other["name"], "Other");
  EXPECT_EQ(other["titles"], Json::parse(R"(["Ada", "Bram"])"));
  EXPECT_EQ(other["notes"][0], "<p>Ada is the <strong>lead</strong>.</p>");
  // The project opens on the first board.
  EXPECT_EQ(project["activeId"], manuscript["id"]);
}

// "Part One" sits above the chapter "CH" and has text of its own, so it becomes a scene rather
// than being passed over. The chapter's own text becomes its note, and its scene's prose goes into
// the stack.
TEST(ScrivenerImport, TextOnAFolderAboveTheChaptersBecomesAScene) {
  const BinderItem chapter{.uuid = "CH", .type = "Folder", .title = "Chapter", .html = "<p>Chapter note.</p>",
                           .children = {{.uuid = "S", .type = "Text", .title = "Scene", .html = "<p>Prose.</p>"}}};
  const BinderItem part{
      .uuid = "PART", .type = "Folder", .title = "Part One", .html = "<p>Part opening words.</p>", .children = {chapter}};
  const BinderItem draft{.uuid = "DRAFT", .type = "DraftFolder", .title = "Draft", .children = {part}};
  Routing routing;
  routing.targets = {{"m", "Manuscript"}};
  routing.groups = {{0, "m", {"CH"}}};
  const Json board = scrivener_project({draft}, routing, "Novel")["planners"][0];
  EXPECT_EQ(board["titles"], Json::parse(R"(["Part One", "Chapter"])"));
  EXPECT_EQ(board["notes"], Json::parse(R"(["<p>Part opening words.</p>", "<p>Chapter note.</p>"])"));
  EXPECT_EQ(board["stackNotes"][1], Json::parse(R"(["<p>Prose.</p>"])"));
  // Two scenes are counted, "Part One" and "Scene".
  EXPECT_EQ(preview(draft, {"CH"}).scenes, 2u);
}

// Draft and cast share target b1. The blank name "  " falls back to "Board", b2 receives no slots
// and gets no board, and group 1, whose target is empty, is skipped.
TEST(ScrivenerImport, RoutedGroupsShareABoardWithTrackLabels) {
  const ScrivenerPackage package = read_scrivener_package(kNovel);
  Routing routing;
  routing.targets = {{"b1", "  "}, {"b2", "Unused"}};
  routing.groups = {{0, "b1", {"UUID-PART1"}}, {2, "b1", {}}, {1, "", {}}};
  const Json project = scrivener_project(package.binder, routing, package.project_name);
  ASSERT_EQ(project["planners"].size(), 1u);
  const Json& board = project["planners"][0];
  EXPECT_EQ(board["name"], "Board");
  EXPECT_EQ(board["titles"], Json::parse(R"(["Part One", "Interlude & Coda", "Ada", "Bram"])"));
  // A folder with text inside a chapter is a stack entry of its own, not passed over.
  EXPECT_EQ(board["stackTitles"][0], Json::parse(R"j(["Chapter 1", "Scene A", "(untitled)", "Scene C"])j"));
  EXPECT_EQ(board["stackNotes"][0][0], "<p>Chapter one opens.</p>");
  // chapterTitles marks the slot where each routed group begins: the draft at slot 0 and the cast
  // at slot 2.
  EXPECT_EQ(board["chapterTitles"], Json::parse(R"(["Draft", null, "Cast of the Book", null])"));

  // With UUID-PART1 as the only chapter, the scenes are its four stack entries plus "Interlude &
  // Coda", which makes 5.
  EXPECT_EQ(preview(package.binder[0], {"UUID-PART1"}).chapters, 1u);
  EXPECT_EQ(preview(package.binder[0], {"UUID-PART1"}).scenes, 5u);

  // No groups are routed, so no target receives slots, and the single board is named after the
  // project.
  Routing nothing;
  nothing.targets = {{"b1", "Board"}};
  const Json empty = scrivener_project(package.binder, nothing, "Novel");
  EXPECT_EQ(empty["planners"][0]["name"], "Novel");

  const Json outline = binder_outline(package.binder);
  EXPECT_EQ(outline["groups"][0]["role"], "manuscript");
  EXPECT_EQ(outline["groups"][0]["suggestedDepth"], 2);
  EXPECT_EQ(outline["groups"][0]["previews"][1], Json::parse(R"({"depth": 2, "chapters": 2, "scenes": 4})"));
  // Writing, reading back and writing again gives the same JSON.
  EXPECT_EQ(routing_to_json(routing_from_json(routing_to_json(routing))), routing_to_json(routing));
}

// The same small novel written by hand in both layouts: format 1.x and 2.x
// packages (ID attributes, Files/Docs/<ID>.rtf, <ID>_notes.rtf,
// <ID>_synopsis.txt, an .rtfd bundle) and the current one (UUID attributes,
// Files/Data/<UUID>/content.rtf, notes.rtf, synopsis.txt).
const fs::path kHarbourV2 = VORLITH_IMPORT_TESTDATA "/Harbour-v2.scriv";
const fs::path kHarbourV3 = VORLITH_IMPORT_TESTDATA "/Harbour-v3.scriv";

// The board without what every import makes anew: its id, the notes' ids and times.
Json comparable(Json board) {
  board.erase("id");
  for (auto& note : board["stickyNotes"]) {
    note.erase("id");
    note.erase("createdAt");
  }
  return board;
}

TEST(ScrivenerImport, OlderAndCurrentPackagesImportTextSynopsisNotesLabelsAndCompileFlags) {
  // SCOPED_TRACE names the package in any failure, since both layouts must pass the same checks.
  for (const fs::path& package : {kHarbourV2, kHarbourV3}) {
    SCOPED_TRACE(package.filename().string());
    const Json project = import_scrivener_automatic(package);
    ASSERT_EQ(project["planners"].size(), 1u);
    const Json& board = project["planners"][0];
    EXPECT_EQ(board["titles"], Json::parse(R"(["Chapter One", "Epilogue"])"));
    EXPECT_EQ(board["notes"], Json::parse(R"([null, "<p>The end.</p>"])"));
    EXPECT_EQ(board["slotSynopses"], Json::parse(R"(["The storm arrives.", "Closing"])"));
    EXPECT_EQ(board["sceneColors"], Json::parse(R"(["#ff0000", null])"));
    EXPECT_EQ(board["slotModes"], Json::parse(R"(["writing", "writing"])"));
    EXPECT_EQ(board["stackTitles"][0], Json::parse(R"(["Harbour", "Cut scene"])"));
    EXPECT_EQ(board["stackNotes"][0],
              Json::parse(R"(["<p>The boats came <strong>home</strong>.</p>", "<p>Never compiled words here</p>"])"));
    EXPECT_EQ(board["stackColors"][0], Json::parse(R"(["#0000ff", null])"));
    // The cut scene is excluded from compile, so it gets the research mode, while the included one
    // has no mode set.
    EXPECT_EQ(board["stackModes"][0], Json::parse(R"([null, "research"])"));  // not included in compile
    const Json& pinned = board["stickyNotes"];
    ASSERT_EQ(pinned.size(), 2u);
    // The stack entry's synopsis becomes a pinned note with a "Synopsis: " prefix, and its notes
    // become a second pinned note, both on slot 0, stack position 0.
    EXPECT_EQ(pinned[0]["text"], "Synopsis: Boats return");
    EXPECT_EQ(pinned[1]["text"], "Check the tide tables.");
    for (const auto& note : pinned) {
      EXPECT_EQ(note["slotIndex"], 0);
      EXPECT_EQ(note["stackPos"], 0);
      EXPECT_TRUE(note["id"].get<std::string>().starts_with("pn-"));
    }
    EXPECT_NE(pinned[0]["id"], pinned[1]["id"]);
  }
  // Once the ids and times made anew by each import are stripped, the two layouts give identical
  // boards.
  EXPECT_EQ(comparable(import_scrivener_automatic(kHarbourV2)["planners"][0]),
            comparable(import_scrivener_automatic(kHarbourV3)["planners"][0]));
}

TEST(ScrivenerImport, SaysWhatARoutingLeavesOut) {
  const ScrivenerPackage harbour = read_scrivener_package(kHarbourV2);
  // The automatic routing skips Research and Trash, which hold one 4-word document each, for a
  // total of 2 documents and 8 words.
  EXPECT_EQ(left_out_message(left_out(harbour.binder, automatic_routing(harbour.binder))),
            "2 documents, 8 words will not be imported: Research (1 document, 4 words), Trash (1 document, 4 words).");
  Routing everything;
  everything.targets = {{"b", "Board"}};
  everything.groups = {{0, "b", {}}, {1, "b", {}}, {2, "b", {}}};
  EXPECT_EQ(left_out_message(left_out(harbour.binder, everything)), "Nothing will be left out.");
  // The routes still name "b", which is no longer a target, so all three groups are left out: 3 +
  // 1 + 1 = 5 documents.
  everything.targets = {{"other", "Board"}};  // routed to a board that is not there: left out
  EXPECT_EQ(left_out(harbour.binder, everything).documents, 5u);

  const Json outline = binder_outline(harbour.binder);
  EXPECT_EQ(outline["groups"][0]["documents"], 3);
  EXPECT_EQ(outline["groups"][0]["words"], 10);
  EXPECT_EQ(outline["groups"][1]["words"], 4);

  // A text that is not RTF is named, in a group that is imported too.
  const ScrivenerPackage novel = read_scrivener_package(kNovel);
  // A non-RTF text counts as left out even though its group is imported, which makes 3 documents.
  // It is named by title rather than by group.
  EXPECT_EQ(left_out_message(left_out(novel.binder, automatic_routing(novel.binder))),
            "3 documents, 0 words will not be imported: Research (1 document, 0 words), Trash (1 document, 0 words), "
            "\u201CInterlude & Coda\u201D (its text is not in RTF).");
  EXPECT_EQ(binder_outline(novel.binder)["groups"][0]["unreadable"], Json::parse(R"(["Interlude & Coda"])"));
}

TEST_F(ScratchPackage, OnlyTheDraftImportsIntoOneManuscriptBoard) {
  // The file name differs from the package name and has an upper-case extension, and the reader
  // still finds it.
  write(package_ / "story.SCRIVX", kDraftOnly);
  const Json project = import_scrivener_automatic(package_);
  ASSERT_EQ(project["planners"].size(), 1u);
  EXPECT_EQ(project["planners"][0]["name"], "Manuscript");
  EXPECT_EQ(project["planners"][0]["titles"], Json::parse(R"(["One"])"));
}

TEST_F(ScratchPackage, MessagesOfTheImport) {
  // No .scrivx has been written yet. The checks that follow are a truncated document, a DOCTYPE
  // (which gives the same unparsable message), a root without a Binder, and a content file larger
  // than a limit.
  expect_message(kNoScrivxMessage);
  write(package_ / "Story.scrivx", "<ScrivenerProject><Binder>");
  expect_message(kScrivxUnparsableMessage);
  write(package_ / "Story.scrivx", "<!DOCTYPE x [<!ENTITY a 'b'>]><ScrivenerProject><Binder/></ScrivenerProject>");
  expect_message(kScrivxUnparsableMessage);
  write(package_ / "Story.scrivx", "<ScrivenerProject/>");
  expect_message(kNoBinderMessage);
  write(package_ / "Story.scrivx", kDraftOnly);
  // The content is 2056 bytes. Either limit set below that size makes the read fail, and with the
  // default limits the read succeeds.
  write(package_ / "Files" / "Data" / "S1" / "content.rtf", "{\\rtf1 " + std::string(2048, 'x') + "}");
  expect_message(kScrivenerUnreadableMessage, {1024, 1u << 20});
  expect_message(kScrivenerUnreadableMessage, {1u << 20, 2048});
  EXPECT_NO_THROW(read_scrivener_package(package_));
}

TEST_F(ScratchPackage, LinksLeadingOutOfThePackageAreRefused) {
  write(base_ / "outside" / "secret.rtf", "{\\rtf1 secret}");
  write(base_ / "outside" / "Outside.scrivx", kDraftOnly);
  write(base_ / "outside" / "S1" / "content.rtf", "{\\rtf1 secret}");

  // The .scrivx itself is a link leading outside. Below it, a content file, the S1 directory and
  // the whole Files directory are each linked outside in turn, and every one is refused with the
  // same message.
  fs::create_symlink(base_ / "outside" / "Outside.scrivx", package_ / "Story.scrivx");
  expect_message(kScrivenerUnreadableMessage);
  fs::remove(package_ / "Story.scrivx");
  write(package_ / "Story.scrivx", kDraftOnly);

  fs::create_directories(package_ / "Files" / "Data" / "S1");
  fs::create_symlink(base_ / "outside" / "secret.rtf", package_ / "Files" / "Data" / "S1" / "content.rtf");
  expect_message(kScrivenerUnreadableMessage);
  fs::remove_all(package_ / "Files" / "Data" / "S1");

  fs::create_directory_symlink(base_ / "outside" / "S1", package_ / "Files" / "Data" / "S1");
  expect_message(kScrivenerUnreadableMessage);
  fs::remove(package_ / "Files" / "Data" / "S1");

  fs::remove_all(package_ / "Files");
  write(base_ / "outside" / "Data" / "S1" / "content.rtf", "{\\rtf1 secret}");
  fs::create_directory_symlink(base_ / "outside", package_ / "Files");
  expect_message(kScrivenerUnreadableMessage);
  fs::remove(package_ / "Files");

  // A link that stays inside the package is fine.
  write(package_ / "Texts" / "one.rtf", "{\\rtf1 inside}");
  fs::create_directories(package_ / "Files" / "Data" / "S1");
  fs::create_symlink(package_ / "Texts" / "one.rtf", package_ / "Files" / "Data" / "S1" / "content.rtf");
  EXPECT_EQ(read_scrivener_package(package_).binder[0].children[0].html, "<p>inside</p>");
}

}  // namespace
}  // namespace vorlith::engine::import
