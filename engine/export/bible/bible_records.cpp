// The project side of the story bible: character and location sheets, the arc
// records, the motivation matrix's groups and connections, and the sticky notes.
#include <algorithm>
#include <cstdio>

#include "engine/export/bible/bible_model.h"
#include "engine/export/text_util.h"
#include "engine/project/json_read.h"

namespace vorlith::engine::exporting {

namespace {

using namespace project::json_read;

using LabelTable = std::vector<std::pair<const char*, const char*>>;

// Linear search of a key-to-label table: returns the first matching label, or fallback when the
// key is absent. Callers also use it to sort records into groups. A record joins a group when its
// key's label, with the fallback applied, equals that group's label. For example,
// label_of(kMotivations, "fear", "What They Want") is "Fear", while an unknown "greed" yields
// "What They Want".
std::string label_of(const LabelTable& table, const std::string& key, const std::string& fallback) {
  for (const auto& [k, label] : table) {
    if (key == k) return label;
  }
  return fallback;
}

// Bio lines appear in this order, and only these keys are read from a character's bio; any other
// stored key is ignored.
const LabelTable kBio = {{"age", "Age"},
                         {"gender", "Gender"},
                         {"occupation", "Occupation"},
                         {"nationality", "Nationality"},
                         {"appearance", "Appearance"},
                         {"voice", "Voice"}};
// Sets the order of the motivation groups on a sheet. An entry whose type is not listed is filed
// under What They Want, and connection ends fall back the same way.
const LabelTable kMotivations = {
    {"what", "What They Want"},  {"need", "What They Need"}, {"fear", "Fear"},
    {"lie", "The Lie"},          {"ghosts", "Ghosts"},       {"strategy", "Strategy"},
    {"stakes", "Stakes"},        {"threshold", "Threshold"}, {"facing-lie", "Facing the Lie"},
    {"trajectory", "Trajectory"}};
// Fact and backstory categories not listed here keep their stored category text as the label,
// unlike motivations, which fall back to a fixed label.
const LabelTable kFacts = {{"beliefs", "Beliefs"},         {"events", "Events"},
                           {"experiences", "Experiences"}, {"habits", "Habits"},
                           {"health", "Health"},           {"knowledge", "Knowledge/Lack of"},
                           {"mistakes", "Mistakes"},       {"personality", "Personality"},
                           {"preferences", "Preferences"}, {"relationships", "Relationships"},
                           {"secrets", "Secrets"},         {"skills", "Skills"},
                           {"witnessed", "Witnessed"}};
const LabelTable kBackstory = {{"childhood", "Childhood/Upbringing"},      {"education", "Education"},
                               {"expectations", "Expectations"},           {"family", "Family"},
                               {"formative-event", "Formative Event"},     {"obligations", "Obligations"},
                               {"past-relationship", "Past Relationship"}, {"trauma", "Trauma"},
                               {"turning-point", "Turning Point"}};
// Location entries whose field is not listed are filed under Purpose.
const LabelTable kLocationFields = {{"purpose", "Purpose"},       {"imposes", "Imposes"},    {"allows", "Allows"},
                                    {"rules", "Rules"},           {"power", "Power"},        {"history", "History"},
                                    {"atmosphere", "Atmosphere"}, {"outsiders", "Outsiders"}};
// Table order sets the order of the question tables; a type not listed joins Central.
const LabelTable kQuestionTypes = {
    {"central", "Central"}, {"subplot", "Sub Plot"}, {"character", "Character"}, {"theme", "Theme"}};
const LabelTable kQuestionStatuses = {{"open", "Open"}, {"answered", "Answered"}, {"dropped", "Dropped"}};
const LabelTable kPlantTypes = {{"object", "Object"},       {"phrase", "Phrase"}, {"information", "Information"},
                                {"character", "Character"}, {"symbol", "Symbol"}, {"event", "Event"},
                                {"location", "Location"}};
// Plants are grouped by these statuses; an unknown status joins Open.
const LabelTable kPlantStatuses = {{"open", "Open"}, {"paid-off", "Paid Off"}, {"dropped", "Dropped"}};
const LabelTable kKnowledgeTypes = {{"reveal", "Reveal"},
                                    {"confession", "Confession"},
                                    {"realisation", "Realisation"},
                                    {"misdirection", "Misdirection"},
                                    {"correction", "Correction"},
                                    {"reframe", "Reframe"},
                                    {"foreshadowing", "Foreshadowing"},
                                    {"unreliable-narrator", "Unreliable Narrator"}};
const LabelTable kKnowledgeStatuses = {{"open", "Open"}, {"resolved", "Resolved"}, {"dropped", "Dropped"}};
// A link type not listed is shown as Clash.
const LabelTable kLinkTypes = {
    {"clash", "Clash"}, {"complement", "Complement"}, {"mirror", "Mirror"}, {"trigger", "Trigger"}};

// Exact, case-sensitive match, so "Ann" and "ann" are different names for every filter and
// appearance check.
bool contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// "2020-01-05" -> "5 January 2020"; anything else as written.
std::string readable_date(const Json& value) {
  // Only a trimmed string of exactly ten characters in year-month-day form is rewritten. sscanf
  // must return 3, because a trailing character read by %c would make it 4. Example: "2020-01-05"
  // gives year 2020, month 1 and day 5, and reads "5 January 2020", since to_string drops the
  // leading zero. "2020-13-01" fails the month check and "2020-1-5" fails the length check, so
  // both come back as written.
  const std::string date = trim(text(value));
  static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
  int year = 0, month = 0, day = 0;
  char tail = 0;
  if (date.size() == 10 && std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) == 3 && month >= 1 &&
      month <= 12 && day >= 1 && day <= 31) {
    return std::to_string(day) + " " + kMonths[month - 1] + " " + std::to_string(year);
  }
  return date;
}

// Strings are trimmed and numbers keep their JSON spelling, so 34 becomes "34". Booleans, null,
// arrays and objects give an empty string, which the bio loop then drops.
std::string value_text(const Json& value) {
  if (value.is_string()) return trim(value.get<std::string>());
  if (value.is_number()) return value.dump();
  return {};
}

// Builds an entry with the given category label plus the record's trimmed text and readable date;
// callers drop it when the text is blank.
BibleEntry entry_of(const Json& record, const std::string& label) {
  return {label, trim(text(record, "text")), readable_date(member(record, "date"))};
}

// The slot a record names, as the bible prints it.
class SlotNames {
 public:
  explicit SlotNames(const BoardRows& rows) : rows_(rows) {}
  // A negative index prints an em dash. An index on a titled row prints that title. Anything else
  // prints the 1-based number, so an untitled slot 2 reads "Scene 3", and an index past the
  // board's rows is numbered the same way.
  std::string operator()(const Json& reference) const {
    const long slot = slot_index(reference);
    if (slot < 0) return "—";
    const auto i = static_cast<std::size_t>(slot);
    if (i < rows_.rows.size() && !rows_.rows[i].title.empty()) return rows_.rows[i].title;
    return "Scene " + std::to_string(i + 1);
  }

 private:
  // Held by reference, so a SlotNames must not outlive the BoardRows it was built from.
  const BoardRows& rows_;
};

CharacterSheet character_sheet(const Json& project, const BoardRows& rows, const std::string& name) {
  CharacterSheet sheet;
  sheet.name = name;
  // The bio, notes, profile, fact and backstory maps are all keyed by the character's exact name.
  const Json& bio = member(member(project, "charBios"), name.c_str());
  for (const auto& [key, label] : kBio) {
    const std::string value = value_text(member(bio, key));
    if (!value.empty()) sheet.bio.emplace_back(label, value);
  }
  sheet.notes = trim(text(member(project, "charNotes"), name.c_str()));
  const Json& profile = member(member(project, "charProfiles"), name.c_str());
  // Builds one group per motivation label, in table order. Each pass rescans every profile entry
  // and keeps those whose type maps to this label, so entries keep their stored order within a
  // group. Entries carry an empty label because the group heading names them. Blank entries and
  // empty groups are dropped.
  for (const auto& [key, label] : kMotivations) {
    BibleGroup group{label, {}};
    for (const auto& entry : items(profile)) {
      if (label_of(kMotivations, text(entry, "type"), "What They Want") != label) continue;
      BibleEntry item = entry_of(entry, "");
      if (!item.text.empty()) group.entries.push_back(std::move(item));
    }
    if (!group.entries.empty()) sheet.motivations.push_back(std::move(group));
  }
  // Reads project[record][name] and keeps each non-blank entry, labelled by its category through
  // the given table.
  const auto categorised = [&](const char* record, const LabelTable& table, std::vector<BibleEntry>& out) {
    const Json& list = member(member(project, record), name.c_str());
    for (const auto& entry : items(list)) {
      const std::string category = text(entry, "category");
      BibleEntry item = entry_of(entry, label_of(table, category, category));
      if (!item.text.empty()) out.push_back(std::move(item));
    }
  };
  categorised("charFacts", kFacts, sheet.facts);
  categorised("charBackstory", kBackstory, sheet.backstory);
  // A character appears in a scene when named among its characters or as its POV, or likewise in
  // any of its stack entries. row.index + 1 is the 1-based scene number printed on the sheet.
  for (const auto& row : rows.rows) {
    bool present = contains(row.characters, name) || row.pov == name;
    for (const auto& entry : row.stack) present = present || contains(entry.characters, name) || entry.pov == name;
    if (present) sheet.appearances.emplace_back(row.index + 1, row.title.empty() ? "Untitled" : row.title);
  }
  return sheet;
}

LocationSheet location_sheet(const Json& project, const std::string& name) {
  LocationSheet sheet;
  sheet.name = name;
  const Json& profile = member(member(project, "locationProfiles"), name.c_str());
  sheet.notes = trim(text(profile, "notes"));
  const Json& entries = member(profile, "entries");
  // Uses the same grouping as the motivations, keyed by each entry's field. The sheet's empty() is
  // true when there are no notes and no non-blank entries.
  for (const auto& [key, label] : kLocationFields) {
    BibleGroup group{label, {}};
    for (const auto& entry : items(entries)) {
      if (label_of(kLocationFields, text(entry, "field"), "Purpose") != label) continue;
      BibleEntry item = entry_of(entry, "");
      if (!item.text.empty()) group.entries.push_back(std::move(item));
    }
    if (!group.entries.empty()) sheet.groups.push_back(std::move(group));
  }
  return sheet;
}

// The records of a list that concern a picked character (every record when none
// is picked; a record without characters concerns none).
std::vector<const Json*> concerning(const Json& list, const std::vector<std::string>& characters) {
  // Returns pointers into list, which stay valid only while that JSON is alive and unchanged.
  // Non-object items are skipped. Under a filter, a record stays only if at least one of its
  // charNames is picked, so a record that names nobody is dropped.
  std::vector<const Json*> out;
  for (const auto& record : items(list)) {
    if (!record.is_object()) continue;
    if (!characters.empty()) {
      const auto names_of_record = names(member(record, "charNames"));
      if (std::none_of(names_of_record.begin(), names_of_record.end(),
                       [&](const std::string& name) { return contains(characters, name); })) {
        continue;
      }
    }
    out.push_back(&record);
  }
  return out;
}

std::string title_or(const Json& record, const char* key, const char* fallback) {
  // Falls back when the trimmed text is blank, not only when the key is absent.
  const std::string title = trim(text(record, key));
  return title.empty() ? fallback : title;
}

// Groups the rows by one field, in the order of its label table; unknown values
// join `fallback`'s group.
template <typename Row>
std::vector<BibleTable> grouped(const std::vector<const Json*>& records, const char* field, const LabelTable& table,
                                const char* fallback, Row&& row) {
  // Tables come out in label-table order, and only non-empty ones are kept. Rows are built by
  // row() in the records' order. Example: a question of type "mystery" has no label, so it falls
  // back to the label of "central" and the row lands in the Central table.
  std::vector<BibleTable> tables;
  for (const auto& [key, label] : table) {
    BibleTable group{label, {}};
    for (const Json* record : records) {
      if (label_of(table, text(*record, field), label_of(table, fallback, "")) == label)
        group.rows.push_back(row(*record));
    }
    if (!group.rows.empty()) tables.push_back(std::move(group));
  }
  return tables;
}

// Fills each records section only when it is selected, using only the records that concern the
// picked characters. Question rows hold text, status, raised scene and answered scene. Plant rows
// hold name, type, planted scene and paid-off scene. Knowledge rows go into one table without a
// heading: name, type, status, raised scene and resolved scene.
void add_arc_records(Bible& bible, const Json& project, const BoardRows& rows, const BibleOptions& options) {
  const SlotNames slot(rows);
  const auto& picked = options.characters;
  if (bible.has(BibleSection::StoryQuestions)) {
    bible.questions = grouped(
        concerning(member(project, "storyQuestions"), picked), "type", kQuestionTypes, "central", [&](const Json& q) {
          return std::vector<std::string>{title_or(q, "text", "Untitled question"),
                                          label_of(kQuestionStatuses, text(q, "status"), "Open"),
                                          slot(member(q, "raisedAt")), slot(member(q, "answeredAt"))};
        });
  }
  if (bible.has(BibleSection::PlantsPayoffs)) {
    bible.plants = grouped(concerning(member(project, "plantPayoffs"), picked), "status", kPlantStatuses, "open",
                           [&](const Json& p) {
                             return std::vector<std::string>{title_or(p, "name", "Untitled"),
                                                             label_of(kPlantTypes, text(p, "type"), "Object"),
                                                             slot(member(p, "plantedAt")), slot(member(p, "payoffAt"))};
                           });
  }
  if (bible.has(BibleSection::Knowledge)) {
    for (const Json* k : concerning(member(project, "knowledgeItems"), picked)) {
      bible.knowledge.rows.push_back({title_or(*k, "name", "Untitled"),
                                      label_of(kKnowledgeTypes, text(*k, "type"), "Reveal"),
                                      label_of(kKnowledgeStatuses, text(*k, "status"), "Open"),
                                      slot(member(*k, "raisedAt")), slot(member(*k, "resolvedAt"))});
    }
  }
}

// One end of a connection: the character and the motivation it names, read from
// the character's profile when the entry is still there.
std::string connection_end(const Json& project, const std::string& character, const std::string& type,
                           const std::string& entry_id) {
  // The entry is looked up by id in the character's profile. Example: char Ann, type "what" and
  // the id of an entry reading "To leave the coast" give "Ann — What They Want: To leave the
  // coast". A blank id, an entry no longer present or blank text leaves only the character and the
  // motivation label.
  const std::string label = label_of(kMotivations, type, "What They Want");
  const Json& profile = member(member(project, "charProfiles"), character.c_str());
  for (const auto& entry : items(profile)) {
    if (!entry_id.empty() && text(entry, "id") == entry_id && !trim(text(entry, "text")).empty()) {
      return character + " — " + label + ": " + trim(text(entry, "text"));
    }
  }
  return character + " — " + label;
}

void add_relationships(Bible& bible, const Json& project) {
  const Json& matrix = member(project, "cmmState");
  // Groups keep the matrix's order, and a group without a name is shown as New Group.
  for (const auto& group : items(member(matrix, "groups"))) {
    if (!group.is_object()) continue;
    bible.groups.emplace_back(title_or(group, "name", "New Group"), names(member(group, "chars")));
  }
  for (const auto& link : items(member(matrix, "links"))) {
    if (!link.is_object()) continue;
    Connection connection;
    connection.type = label_of(kLinkTypes, text(link, "linkType"), "Clash");
    // Ends come from the entries array in order; an entry without a character is skipped.
    for (const auto& end : items(member(link, "entries"))) {
      if (!text(end, "char").empty()) {
        connection.ends.push_back(connection_end(project, text(end, "char"), text(end, "type"), text(end, "entryId")));
      }
    }
    // Older connections name their two ends in flat fields; an end counts only whole.
    for (const char* side : {"A", "B"}) {
      const std::string character = text(link, (std::string("char") + side).c_str());
      const std::string type = text(link, (std::string("type") + side).c_str());
      const std::string id = text(link, (std::string("entryId") + side).c_str());
      // Flat fields are read only when entries is not an array, so a link that has both is not
      // counted twice.
      if (!member(link, "entries").is_array() && !character.empty() && !type.empty() && !id.empty()) {
        connection.ends.push_back(connection_end(project, character, type, id));
      }
    }
    connection.name = trim(text(link, "name"));
    // A connection without a name takes its type label as its name.
    if (connection.name.empty()) connection.name = connection.type;
    connection.notes = trim(text(link, "notes"));
    bible.connections.push_back(std::move(connection));
  }
}

void add_sticky_notes(Bible& bible, const Json& board) {
  // The empty category comes first, so uncategorised notes form the first group, and its empty
  // title means no heading. An unknown category also maps to the empty label and joins that group.
  static const LabelTable kCategories = {
      {"", ""}, {"central", "Central"}, {"subplot", "Sub Plot"}, {"character", "Character"}, {"theme", "Theme"}};
  for (const auto& [key, label] : kCategories) {
    BibleGroup group{label, {}};
    for (const auto& note : items(member(board, "stickyNotes"))) {
      // Skips non-objects, and also notes whose done member is boolean true.
      if (!note.is_object() || member(note, "done") == true) continue;
      if (label_of(kCategories, text(note, "category"), "") != label) continue;
      BibleEntry entry{"", trim(text(note, "text")), ""};
      if (!entry.text.empty()) group.entries.push_back(std::move(entry));
    }
    if (!group.entries.empty()) bible.sticky_notes.push_back(std::move(group));
  }
}

}  // namespace

// Fills the records parts of a bible whose sections are already set. Character sheets follow
// project_characters' sorted order and are narrowed to the picked names when any are picked;
// locations work the same way. The arc records, relationships and sticky notes follow. board
// supplies the sticky notes, and rows supplies the scene names and appearances.
void add_project_records(Bible& bible, const Json& project, const Json& board, const BoardRows& rows,
                         const BibleOptions& options) {
  if (bible.has(BibleSection::Characters)) {
    for (const auto& name : project_characters(project)) {
      if (options.characters.empty() || contains(options.characters, name)) {
        bible.characters.push_back(character_sheet(project, rows, name));
      }
    }
  }
  if (bible.has(BibleSection::Locations)) {
    for (const auto& name : project_locations(project)) {
      if (options.locations.empty() || contains(options.locations, name)) {
        bible.locations.push_back(location_sheet(project, name));
      }
    }
  }
  add_arc_records(bible, project, rows, options);
  if (bible.has(BibleSection::Relationships)) add_relationships(bible, project);
  if (bible.has(BibleSection::Notes)) add_sticky_notes(bible, board);
}

}  // namespace vorlith::engine::exporting
