// Which beats a compile takes, in which order, and under which headings.
#include <algorithm>
#include <map>

#include "engine/export/manuscript/manuscript.h"
#include "engine/export/text_util.h"
#include "engine/project/json_read.h"
#include "engine/project/words.h"

namespace vorlith::engine::exporting {

namespace {

// Card ids are numbers, and these three negative values are compared with the ids in slotIds and
// slotStacks to pick out cards that never become prose beats.
constexpr long kChapterHeader = -2;
constexpr long kTimeCraft = -8;
constexpr long kNoteList = -9;

using namespace project::json_read;

// Read-only view of the board's parallel lists.
class BoardView {
 public:
  // Keeps a reference, so the board Json must outlive the view; collect_chapters and
  // board_has_chapters both create the view from a board that lives for the whole call.
  explicit BoardView(const Json& board) : board_(board) {}

  // Only slotIds sets the slot count. Every other per-slot list is read at the same index i, and
  // every stack list at [i][j], so those lists are taken to run parallel to slotIds.
  std::size_t slots() const { return member(board_, "slotIds").is_array() ? member(board_, "slotIds").size() : 0; }
  std::size_t stack_size(std::size_t i) const {
    const Json& stack = at(member(board_, "slotStacks"), i);
    return stack.is_array() ? stack.size() : 0;
  }
  const Json& card(std::size_t i) const { return at(member(board_, "slotIds"), i); }
  const Json& stack_card(std::size_t i, std::size_t j) const { return at(at(member(board_, "slotStacks"), i), j); }
  std::string chapter(std::size_t i) const { return text(at(member(board_, "slotChapterTags"), i)); }
  std::string stack_chapter(std::size_t i, std::size_t j) const {
    return text(at(at(member(board_, "stackChapterTags"), i), j));
  }
  // True only when the stored value equals boolean true; a missing value or any other type counts
  // as not excluded.
  bool stack_excluded(std::size_t i, std::size_t j) const {
    return at(at(member(board_, "stackChapterExclude"), i), j) == true;
  }
  // A slot is research only when its mode is exactly "research"; any other or missing mode counts
  // as prose.
  bool research(std::size_t i) const { return at(member(board_, "slotModes"), i) == "research"; }
  bool stack_research(std::size_t i, std::size_t j) const {
    return at(at(member(board_, "stackModes"), i), j) == "research";
  }
  std::string title(std::size_t i) const { return text(at(member(board_, "titles"), i)); }
  std::string stack_title(std::size_t i, std::size_t j) const {
    return text(at(at(member(board_, "stackTitles"), i), j));
  }
  std::string note(std::size_t i) const { return text(at(member(board_, "notes"), i)); }
  std::string stack_note(std::size_t i, std::size_t j) const {
    return text(at(at(member(board_, "stackNotes"), i), j));
  }
  const Json& board() const { return board_; }

 private:
  const Json& board_;
};

// A null or string id, meaning an empty slot, is no card. A Chapter Header id is not a card
// either.
bool holds_card(const Json& id) { return id.is_number() && id.get<long>() != kChapterHeader; }

// Time Craft and Note/List keep structured data in the text, not prose.
bool holds_prose(const Json& id) {
  // A non-numeric id counts as prose, so this rules out only the two structured kinds; callers
  // needing a real card check holds_card as well.
  if (!id.is_number()) return true;
  const long value = id.get<long>();
  return value != kTimeCraft && value != kNoteList;
}

// Makes the beat of a slot or stack entry; what the compile leaves out is only
// marked here, so the dialog can list it.
class BeatCollector {
 public:
  // Both references must outlive the collector; collect_chapters builds it next to the view and
  // settings it reads.
  BeatCollector(const BoardView& view, const CompileSettings& settings) : view_(view), settings_(settings) {}

  // add_slot checks only holds_prose, not holds_card, so a slot whose id is not a number still
  // yields a beat. Board order filters such slots with holds_card first. An untitled slot gets a
  // 1-based name: slot 0 becomes "Scene 1".
  void add_slot(std::size_t i, std::vector<Beat>& beats) const {
    if (!holds_prose(view_.card(i))) return;
    std::string title = trim(view_.title(i));
    Beat& beat = add(beats, static_cast<long>(i), std::nullopt,
                     title.empty() ? "Scene " + std::to_string(i + 1) : title, view_.note(i));
    beat.research = view_.research(i);
    // The slot itself is looked up with stack -1, the same key compile_settings stores when
    // stackIdx is null or missing.
    beat.unticked = unticked(i, -1);
  }

  // A stack entry needs a real card that also holds prose. An untitled entry at j = 2 becomes
  // "Beat 3", and the beat's stack field records j.
  void add_stack_entry(std::size_t i, std::size_t j, std::vector<Beat>& beats) const {
    const Json& card = view_.stack_card(i, j);
    if (!holds_card(card) || !holds_prose(card)) return;
    std::string title = trim(view_.stack_title(i, j));
    Beat& beat = add(beats, static_cast<long>(i), static_cast<long>(j),
                     title.empty() ? "Beat " + std::to_string(j + 1) : title, view_.stack_note(i, j));
    beat.research = view_.stack_research(i, j);
    beat.unticked = unticked(i, static_cast<long>(j));
  }

 private:
  // The key is the pair (slot, stack); stack -1 stands for the slot beat itself.
  bool unticked(std::size_t i, long j) const { return settings_.unticked.count({static_cast<long>(i), j}) > 0; }

  // Returns a reference into beats, which stays valid only until the next push. Both callers
  // finish setting research and unticked before adding another beat.
  static Beat& add(std::vector<Beat>& beats, long slot, std::optional<long> stack, std::string title,
                   const std::string& note) {
    Beat& beat = beats.emplace_back();
    beat.slot = slot;
    beat.stack = stack;
    beat.title = std::move(title);
    // Paragraphs and word count both come from the note, so the title never adds to the
    // manuscript's word total.
    beat.paragraphs = scene_paragraphs(note);
    beat.words = project::count_words(note);
    return beat;
  }

  const BoardView& view_;
  const CompileSettings& settings_;
};

// The chapter names in manuscript order: chapterOrder first, then chapters used by
// slots or stack entries but missing from it, so no tagged scene is silently lost.
std::vector<std::string> chapter_names(const BoardView& view) {
  // The linear find drops duplicates and empty names, so untagged slots belong to no chapter. For
  // example, chapterOrder ["B","A"] with slot tags "A" and "C" gives B, A, C.
  std::vector<std::string> names;
  const auto add = [&](const std::string& name) {
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  for (const auto& name : member(view.board(), "chapterOrder")) add(text(name));
  for (std::size_t i = 0; i < view.slots(); ++i) {
    add(view.chapter(i));
    for (std::size_t j = 0; j < view.stack_size(i); ++j) add(view.stack_chapter(i, j));
  }
  return names;
}

// Slots listed in chapterSlotOrder[name] come first, then any other slots tagged name, in board
// order.
std::vector<std::size_t> slots_of_chapter(const BoardView& view, const std::string& name) {
  std::vector<std::size_t> ordered;
  std::vector<bool> taken(view.slots(), false);
  const Json& order = member(member(view.board(), "chapterSlotOrder"), name.c_str());
  if (order.is_array()) {
    for (const auto& index : order) {
      if (!index.is_number_integer()) continue;
      const long i = index.get<long>();
      // Entries that are out of range, repeated, or point at a slot no longer tagged name are
      // skipped. With slots 0 and 2 tagged "Arrival" and order [2, 2, 9], the result is [2, 0].
      if (i < 0 || static_cast<std::size_t>(i) >= view.slots() || taken[i] || view.chapter(i) != name) continue;
      taken[i] = true;
      ordered.push_back(static_cast<std::size_t>(i));
    }
  }
  for (std::size_t i = 0; i < view.slots(); ++i) {
    if (!taken[i] && view.chapter(i) == name) ordered.push_back(i);
  }
  return ordered;
}

// Each slot of the chapter gives its own beat, followed by its stack entries. Only entries that
// are untagged (inheriting the slot's chapter) or tagged with this chapter are taken, and only
// when not excluded.
std::vector<Beat> chapter_beats(const BoardView& view, const BeatCollector& collector, const std::string& name) {
  std::vector<Beat> beats;
  const std::vector<std::size_t> slots = slots_of_chapter(view, name);
  for (std::size_t i : slots) {
    collector.add_slot(i, beats);
    for (std::size_t j = 0; j < view.stack_size(i); ++j) {
      const std::string own = view.stack_chapter(i, j);
      // Entries tagged with another chapter are skipped here; that chapter's second loop picks
      // them up.
      if ((own.empty() || own == name) && !view.stack_excluded(i, j)) collector.add_stack_entry(i, j, beats);
    }
  }
  // A stack entry moved into this chapter from a slot of another chapter belongs
  // here; without this it would be compiled nowhere.
  for (std::size_t i = 0; i < view.slots(); ++i) {
    // Slots of this chapter were handled above, so skipping them keeps their entries from being
    // added twice. Moved-in entries land after all the chapter's own slots.
    if (view.chapter(i) == name) continue;
    for (std::size_t j = 0; j < view.stack_size(i); ++j) {
      if (view.stack_chapter(i, j) == name && !view.stack_excluded(i, j)) collector.add_stack_entry(i, j, beats);
    }
  }
  return beats;
}

}  // namespace

// Only the number is written in words; "Both" gives two lines, number first. The final return
// covers values outside the enum.
std::vector<std::string> heading_lines(HeadingStyle style, long number, const std::string& name) {
  const std::string numbered = "Chapter " + number_in_words(number);
  switch (style) {
    case HeadingStyle::Number:
      return {numbered};
    case HeadingStyle::Name:
      return {name};
    case HeadingStyle::Both:
      return {numbered, name};
  }
  return {};
}

bool board_has_chapters(const Json& board) { return board.is_object() && !chapter_names(BoardView(board)).empty(); }

Structure effective_structure(const Json& board, const CompileSettings& settings) {
  // An explicit structure choice wins. Otherwise the compile uses chapters whenever any chapter
  // name exists in chapterOrder or in the tags.
  return settings.structure.value_or(board_has_chapters(board) ? Structure::Chapters : Structure::BoardOrder);
}

// Beats that will not compile stay in the result, only marked, so callers can list them.
// build_manuscript removes them later.
std::vector<Chapter> collect_chapters(const Json& board, const CompileSettings& settings) {
  if (!board.is_object()) throw CompileError("The board to compile is missing.");
  const BoardView view(board);
  const BeatCollector collector(view, settings);
  std::vector<Chapter> chapters;
  if (effective_structure(board, settings) == Structure::Chapters) {
    for (const auto& name : chapter_names(view)) {
      Chapter& chapter = chapters.emplace_back();
      chapter.name = name;
      chapter.beats = chapter_beats(view, collector, name);
    }
  } else {
    Chapter& chapter = chapters.emplace_back();
    for (std::size_t i = 0; i < view.slots(); ++i) {
      // A slot with no card or with a Chapter Header is skipped together with its whole stack.
      if (!holds_card(view.card(i))) continue;
      collector.add_slot(i, chapter.beats);
      for (std::size_t j = 0; j < view.stack_size(i); ++j) collector.add_stack_entry(i, j, chapter.beats);
    }
  }
  return chapters;
}

Manuscript build_manuscript(const Json& board, const CompileSettings& settings) {
  Manuscript manuscript;
  const bool numbered = effective_structure(board, settings) == Structure::Chapters;
  // Beats for which compiles() is false are dropped, and a chapter left empty is dropped with
  // them.
  for (Chapter& chapter : collect_chapters(board, settings)) {
    std::erase_if(chapter.beats, [](const Beat& beat) { return !beat.compiles(); });
    if (chapter.beats.empty()) continue;
    // The number is taken from the chapters already kept, so numbers close up: if the second of
    // three chapters empties, the third is headed "Chapter Two".
    if (numbered) {
      chapter.heading =
          heading_lines(settings.heading, static_cast<long>(manuscript.chapters.size() + 1), chapter.name);
    }
    manuscript.chapters.push_back(std::move(chapter));
  }
  // Thrown only after filtering, so a board whose beats are all research, empty or unticked fails
  // here.
  if (manuscript.chapters.empty()) {
    throw CompileError("Nothing to compile: every scene is empty, a research beat or left out.");
  }

  // The word total counts only the beats that survived filtering.
  for (const auto& chapter : manuscript.chapters) {
    for (const auto& beat : chapter.beats) manuscript.words += beat.words;
  }
  const std::string board_name = trim(text(member(board, "name")));
  // settings.title is already trimmed by compile_settings; when it is empty, the board's own name
  // is used.
  manuscript.title = settings.title.empty() ? board_name : settings.title;
  manuscript.author = trim(settings.author);
  // Pages of kind "back" go to the back matter and every other kind to the front; page_from has
  // already narrowed kind to these two.
  for (const auto& page : settings.pages) (page.kind == "back" ? manuscript.back : manuscript.front).push_back(page);
  std::size_t start = 0;
  const std::string& contact = settings.contact;
  // Using <= lets a last line without a newline still be read, and start then passes the end.
  // "a\n\nb" gives ["a","b"], and an empty contact gives no lines.
  while (start <= contact.size()) {
    std::size_t end = contact.find('\n', start);
    if (end == std::string::npos) end = contact.size();
    const std::string line = trim(std::string_view(contact).substr(start, end - start));
    if (!line.empty()) manuscript.contact_lines.push_back(line);
    start = end + 1;
  }
  manuscript.heading = settings.heading;
  manuscript.separator = settings.separator;
  manuscript.font = settings.font;
  manuscript.include_toc = settings.include_toc;
  // A watermark with an empty name and email still yields the generic draft notice.
  if (settings.watermark) manuscript.notice = watermark_notice(*settings.watermark);
  return manuscript;
}

}  // namespace vorlith::engine::exporting
