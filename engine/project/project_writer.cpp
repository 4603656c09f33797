/*
 * Serialises a project into the saved file layout, either into a string or through an atomic file
 * writer. write_document checks the project, picks the boards and the active board, then streams
 * the members in a fixed order through a JsonWriter into a TextSink. StringSink collects the text
 * in memory, and AtomicSink forwards it to an AtomicFileWriter. write_project_file stamps the save
 * time with iso_utc and commits the file only after the whole document has been written.
 */
#include <nlohmann/json.hpp>

#include <ctime>
#include <stdexcept>

#include "engine/common/atomic_file.h"
#include "engine/project/board.h"
#include "engine/project/json_text.h"
#include "engine/project/project_file.h"
#include "engine/project/records.h"

namespace vorlith::engine::project {

namespace {

const Json kNull;

// Lookups return the shared kNull by reference, so they never copy a subtree and never insert into
// the const project; a missing member and a non-object both read as null.
const Json& member_or_null(const Json& object, std::string_view key) {
  if (!object.is_object()) return kNull;
  const auto it = object.find(key);
  return it == object.end() ? kNull : *it;
}

// The boards to write: as given (never copied: they hold every text and photo), or
// one new board when the project has none.
const Json& boards_for_file(const Json& project, Json& fallback) {
  // The caller owns `fallback`, so the returned reference outlives this call. A missing, null or
  // empty `planners` all get the one new board.
  const Json& boards = member_or_null(project, "planners");
  if (boards.is_null() || (boards.is_array() && boards.empty())) {
    fallback = Json::array({new_board()});
    return fallback;
  }
  if (!boards.is_array()) throw unsavable("`planners` is not a list of boards");
  for (std::size_t i = 0; i < boards.size(); ++i) {
    // The message counts boards from one: for `[{"id":"a"}, 7]` the check fails at i = 1 and
    // reports board 2.
    if (!boards[i].is_object()) throw unsavable("board " + std::to_string(i + 1) + " is not an object");
  }
  return boards;
}

std::size_t active_index(const Json& boards, const Json& active_id) {
  for (std::size_t i = 0; active_id.is_string() && i < boards.size(); ++i) {
    if (member_or_null(boards[i], "id") == active_id) return i;
  }
  // Indexing with 0 is valid because boards_for_file never returns an empty list. A non-string or
  // unmatched activeId lands here.
  return 0;
}

Json beat_snapshots_for_file(const Json& stored) {
  Json kept = Json::object();
  if (!stored.is_object()) return kept;
  for (const auto& [key, versions] : stored.items()) {
    // Only array values under keys that pass is_beat_snapshot_key survive. A store that is not an
    // object yields an empty object.
    if (versions.is_array() && is_beat_snapshot_key(key)) kept[key] = versions;
  }
  return kept;
}

void write_document(JsonWriter& writer, const Json& project, const std::string& saved_at) {
  if (!project.is_object()) throw unsavable("the project is not an object");
  // Both checks run before begin_object, so a refused project sends no text to the sink.
  if (nested_too_deeply(project)) throw unsavable("it is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  Json fallback;
  const Json& boards = boards_for_file(project, fallback);
  const Json& active = boards[active_index(boards, member_or_null(project, "activeId"))];

  writer.begin_object();
  writer.member("version", 1);
  writer.member("savedAt", saved_at);
  writer.member("planners", boards);
  // activeId is rewritten from the chosen board, so an unknown stored id is saved as the first
  // board's id.
  writer.member("activeId", member_or_null(active, "id"));
  for (const auto key : kProjectRecords) {
    const Json& value = member_or_null(project, key);
    const Json empty = empty_record(key);
    // Only a null or absent record becomes its empty value; a record of the wrong type is written
    // as stored.
    writer.member(key, value.is_null() ? empty : value);
  }
  // These come from the active board alone and stay null when it lacks them, unlike snapshots and
  // trackOrder, which default to empty lists.
  writer.member("slotPhotos", member_or_null(active, "slotPhotos"));
  writer.member("stackPhotos", member_or_null(active, "stackPhotos"));
  writer.member("beatSnapshots", beat_snapshots_for_file(member_or_null(project, "beatSnapshots")));
  const Json empty_list = Json::array();
  const Json& snapshots = member_or_null(project, "snapshots");
  writer.member("snapshots", snapshots.is_null() ? empty_list : snapshots);
  writer.member("slotActTags", member_or_null(active, "slotActTags"));
  writer.member("stackActTags", member_or_null(active, "stackActTags"));
  const Json& track_order = member_or_null(project, "trackOrder");
  writer.member("trackOrder", track_order.is_null() ? empty_list : track_order);
  // A collaboration copy carries two more members.
  for (const char* key : {"collaborator", "baseSnapshot"}) {
    const Json& value = member_or_null(project, key);
    if (!value.is_null()) writer.member(key, value);
  }
  writer.end_object();
  writer.flush();
}

class StringSink : public TextSink {
 public:
  void write(std::string_view text) override { text_.append(text); }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

class AtomicSink : public TextSink {
 public:
  explicit AtomicSink(files::AtomicFileWriter& file) : file_(file) {}
  void write(std::string_view text) override { file_.write(text); }

 private:
  files::AtomicFileWriter& file_;
};

}  // namespace

std::string iso_utc(Clock::time_point when) {
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  auto seconds = static_cast<std::time_t>(millis / 1000);
  auto fraction = millis % 1000;
  // Division truncates toward zero, so times before the epoch need a borrow. For -999 ms, seconds
  // is 0 and the fraction is -999, which becomes seconds -1 and fraction 1, printed as
  // 1969-12-31T23:59:59.001Z.
  if (fraction < 0) {
    fraction += 1000;
    --seconds;
  }
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(fraction));
  return text;
}

std::string project_file_text(const Json& project, const std::string& saved_at) {
  StringSink sink;
  JsonWriter writer(sink);
  write_document(writer, project, saved_at);
  return std::move(sink.text());
}

std::string write_project_file(const std::filesystem::path& path, const Json& project, Clock::time_point now) {
  const std::string saved_at = iso_utc(now);
  files::AtomicFileWriter file(path);
  AtomicSink sink(file);
  JsonWriter writer(sink);
  write_document(writer, project, saved_at);
  // Commit is reached only when write_document returns normally. The tests expect a throw to leave
  // the previous file unchanged and no temporary file behind.
  file.commit();
  return saved_at;
}

}  // namespace vorlith::engine::project
