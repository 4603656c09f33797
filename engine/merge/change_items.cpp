/*
 * Compares a current project with a collaborator's copy and lists each difference as a ChangeItem
 * for apply_merge to apply. Detector summarises both sides with base_summary and walks the
 * summaries in a fixed order. That order is characters, locations, the three id-keyed record
 * lists, the CMM lists, the whole-record hashes and then boards, and item ids follow it because
 * they are detection indices. Only additions and changes in theirs are reported, so records held
 * only by the current project produce nothing. When theirs carries a baseSnapshot, changed slots
 * that the writer also changed are split into a separate conflicting item.
 */
#include "engine/merge/change_items.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "engine/merge/base_summary.h"
#include "engine/project/json_read.h"

namespace vorlith::engine::merge {

namespace {

using namespace project::json_read;

// Uses the singular form only for exactly one, so 0 takes the plural.
std::string plural(std::size_t n, const char* one, const char* more) { return n == 1 ? one : more; }

// Ids in `theirs` that `known` lacks, in their order.
std::vector<std::string> new_ids(const Json& theirs, const Json& known) {
  // Repeated ids in `theirs` that `known` lacks are each reported, and a non-array `theirs` yields
  // none.
  std::vector<std::string> ids;
  if (!theirs.is_array()) return ids;
  for (const auto& id : theirs) {
    if (!contains(known, id)) ids.push_back(id_text(id));
  }
  return ids;
}

// b_ summarises the current project and c_ theirs. base_ is theirs' baseSnapshot member and is
// consulted for conflicts only when it is an object.
class Detector {
 public:
  Detector(const Json& current, const Json& theirs)
      : b_(base_summary(current)), c_(base_summary(theirs)), theirs_(theirs), base_(member(theirs, "baseSnapshot")) {}

  std::vector<ChangeItem> run() {
    characters();
    locations();
    records("storyQuestions", "sqIds", "sqHashes", "sq", "Story question updated", "New story question");
    records("plantPayoffs", "ppIds", "ppHashes", "pp", "Plant/payoff updated", "New plant/payoff");
    records("knowledgeItems", "knowledgeItemIds", "knowledgeItemHashes", "ki", "Knowledge item updated",
            "New knowledge item");
    for (const auto& id : new_ids(c_["cmmGroupIds"], b_["cmmGroupIds"])) add("cmm-group-new", "New CMM group", {id});
    for (const auto& id : new_ids(c_["cmmLinkIds"], b_["cmmLinkIds"]))
      add("cmm-link-new", "New CMM relationship link", {id});
    for (const auto& id : new_ids(c_["cmmFocusItemIds"], b_["cmmFocusItemIds"]))
      add("cmm-focus-new", "New CMM focus item", {id});
    if (c_["charRelTreeHash"] != b_["charRelTreeHash"]) add("rel-changed", "Character relationship map changed");
    if (c_["storyDateZonesHash"] != b_["storyDateZonesHash"]) add("timeline", "Story timeline / date zones changed");
    if (c_["chapterActMapHash"] != b_["chapterActMapHash"]) add("chapter-act-map", "Chapter act map changed");
    boards();
    return std::move(items_);
  }

 private:
  // The item's id is its index in items_. The returned reference stays valid only until the next
  // add, because push_back may reallocate, so callers set detail at once.
  ChangeItem& add(std::string kind, std::string label, std::vector<std::string> affected = {},
                  std::optional<std::string> target = std::nullopt) {
    ChangeItem item;
    item.id = std::to_string(items_.size());
    item.kind = std::move(kind);
    item.label = std::move(label);
    item.affected = std::move(affected);
    item.target = std::move(target);
    items_.push_back(std::move(item));
    return items_.back();
  }

  // Reports each name in theirs' keys or extras list that neither current list holds, as one item
  // per name with the name as target.
  void new_names(const char* keys, const char* extras, const char* kind, const std::string& prefix) {
    std::set<std::string> reported;
    auto known = [&](const Json& name) { return contains(b_[keys], name) || contains(b_[extras], name); };
    for (const char* list : {keys, extras}) {
      for (const auto& name : c_[list]) {
        // The reported set stops a name that sits in both of theirs' lists from being reported
        // twice, and non-string entries are skipped.
        if (!name.is_string() || known(name) || !reported.insert(name.get<std::string>()).second) continue;
        add(kind, prefix + name.get<std::string>(), {}, name.get<std::string>());
      }
    }
  }

  // Only names present in both projects are compared below. New names come from new_names, and
  // names theirs dropped are ignored.
  void characters() {
    new_names("charKeys", "extraCharKeys", "char-new", "New character: ");
    for (const auto& key : b_["charKeys"]) {
      const std::string name = key.get<std::string>();
      if (!contains(c_["charKeys"], key)) continue;
      if (auto ids = new_ids(c_["charEntryIds"][name], b_["charEntryIds"][name]); !ids.empty()) {
        const std::size_t n = ids.size();
        add("char-entries", name + ": " + std::to_string(n) + " new motivation entr" + plural(n, "y", "ies"),
            std::move(ids), name);
      }
      if (c_["charBioHashes"][name] != b_["charBioHashes"][name]) add("char-bio", name + ": bio changed", {}, name);
      if (auto ids = new_ids(member(c_["charFactIds"], name), member(b_["charFactIds"], name)); !ids.empty()) {
        const std::size_t n = ids.size();
        add("char-facts", name + ": " + std::to_string(n) + " new fact" + plural(n, "", "s"), std::move(ids), name);
      }
      if (auto ids = new_ids(member(c_["charBackstoryIds"], name), member(b_["charBackstoryIds"], name));
          !ids.empty()) {
        const std::size_t n = ids.size();
        add("char-backstory", name + ": " + std::to_string(n) + " new backstory entr" + plural(n, "y", "ies"),
            std::move(ids), name);
      }
      if (c_["charNoteHashes"][name] != b_["charNoteHashes"][name])
        add("char-notes", name + ": notes changed", {}, name);
      const Json& color = member(c_["charColorValues"], name);
      // Any difference is reported, including theirs lacking a color. detail holds theirs' color
      // when it is a string and is empty otherwise.
      if (color != member(b_["charColorValues"], name)) {
        add("char-color", name + ": color changed", {}, name).detail =
            color.is_string() ? color.get<std::string>() : "";
      }
      // A photo counts only when theirs has one and the current project does not, so removals and
      // replacements are not reported.
      if (member(c_["charPhotoPresent"], name) == true && member(b_["charPhotoPresent"], name) != true) {
        add("char-photo", name + ": photo added", {}, name);
      }
    }
  }

  // Applies the same scheme as characters to locations: new names first, then entries, the notes
  // hash and added photos for names both sides share.
  void locations() {
    new_names("locationKeys", "extraLocationKeys", "loc-new", "New location: ");
    for (const auto& key : b_["locationKeys"]) {
      const std::string name = key.get<std::string>();
      if (!contains(c_["locationKeys"], key)) continue;
      if (auto ids = new_ids(c_["locationEntryIds"][name], b_["locationEntryIds"][name]); !ids.empty()) {
        const std::size_t n = ids.size();
        add("loc-entries", name + ": " + std::to_string(n) + " new location entr" + plural(n, "y", "ies"),
            std::move(ids), name);
      }
      if (c_["locationNoteHashes"][name] != b_["locationNoteHashes"][name]) {
        add("loc-notes", name + ": location notes changed", {}, name);
      }
      if (c_["locationPhotoPresent"][name] == true && b_["locationPhotoPresent"][name] != true) {
        add("loc-photo", name + ": location photo added", {}, name);
      }
    }
  }

  // For each id in theirs, an id the current list lacks gives "<prefix>-new", and a known id whose
  // hash differs gives "<prefix>-changed", one item per record.
  void records(const char* list, const char* ids_key, const char* hashes_key, const std::string& prefix,
               const char* changed_label, const char* new_label) {
    for (const auto& id : c_[ids_key]) {
      const std::string text = id_text(id);
      if (!contains(b_[ids_key], id)) {
        add(prefix + "-new", new_label, {text});
      } else if (member(c_[hashes_key], text) != member(b_[hashes_key], text)) {
        add(prefix + "-changed", changed_label, {text});
      }
    }
    (void)list;
  }

  // The writer changed slot i since the collaborator's copy was made, as far as
  // the copy's own summary tells.
  bool changed_since_base(const std::string& board_id, std::size_t i) const {
    // Reads the board's slot hashes from the base summary in theirs. A board absent there, or a
    // missing hash list, makes every slot count as conflicting.
    const Json& base_board = member(member(base_, "planners"), board_id);
    const Json& base_hashes = member(base_board, "slotHashes");
    const Json& current = b_["planners"][board_id]["slotHashes"];
    if (!base_hashes.is_array()) return true;
    // A slot the copy did not have yet: the writer changed it only by adding one there too.
    if (i >= base_hashes.size()) return i < current.size();
    // Within the base's slots, the writer changed a slot if the current board lacks it or its hash
    // moved away from the base. Example: with base hashes h0..h4 and 6 current slots, slot 5
    // conflicts and slot 6 does not, while slot 2 conflicts when the current h2 differs from the
    // base h2.
    return i >= current.size() || current[i] != base_hashes[i];
  }

  // Walks theirs' raw boards. An id the current project lacks gives one "board-new" item with its
  // scene count; otherwise the board's slots and structure are compared.
  void boards() {
    for (const auto& board : member(theirs_, "planners")) {
      const std::string id = id_text(member(board, "id"));
      const std::string name = member(board, "name").is_string() ? member(board, "name").get<std::string>() : "";
      const Json& c = c_["planners"][id];
      if (!contains(b_["plannerIds"], member(board, "id"))) {
        add("board-new", "New board: \"" + name + "\"", {id}, id).detail =
            std::to_string(c["slotCount"].get<std::size_t>()) + " scenes";
        continue;
      }
      const Json& b = b_["planners"][id];
      const std::size_t theirs_count = c["slotCount"].get<std::size_t>();
      const std::size_t mine_count = b["slotCount"].get<std::size_t>();
      std::vector<std::string> clean;
      std::vector<std::string> conflicting;
      for (std::size_t i = 0; i < theirs_count; ++i) {
        // Only indices theirs has are checked. A slot past the current count always differs, and
        // slots that only the current board has are not reported.
        if (i < mine_count && c["slotHashes"][i] == b["slotHashes"][i]) continue;
        // Without a baseSnapshot object, every differing slot counts as clean.
        const bool conflict = base_.is_object() && changed_since_base(id, i);
        (conflict ? conflicting : clean).push_back(std::to_string(i));
      }
      // Each board gets at most two slot items, clean ones first, so each group can be ticked
      // separately.
      for (auto* slots : {&clean, &conflicting}) {
        if (slots->empty()) continue;
        const std::size_t n = slots->size();
        ChangeItem& item =
            add("slot-changed", "\"" + name + "\": " + std::to_string(n) + " scene" + plural(n, "", "s") + " edited",
                std::move(*slots), id);
        // The pointer comparison still holds after the move, because only the vector's contents
        // moved.
        item.conflict = slots == &conflicting;
      }
      // Act markers and labels are compared as JSON text, and the chapter keys through one
      // combined hash.
      if (c["actMarkersJson"] != b["actMarkersJson"] || c["actLabelsJson"] != b["actLabelsJson"] ||
          c["chapterStructureHash"] != b["chapterStructureHash"]) {
        add("board-structure", "\"" + name + "\": act / chapter structure changed", {}, id);
      }
    }
  }

  Json b_;
  Json c_;
  const Json& theirs_;
  const Json& base_;
  std::vector<ChangeItem> items_;
};

}  // namespace

// Returns the items in detection order, with ids "0", "1", … matching their positions in the list.
std::vector<ChangeItem> detect_changes(const Json& current, const Json& theirs) {
  return Detector(current, theirs).run();
}

// Optional parts are written only when present: affected when it is non-empty, and conflict only
// when it is true.
Json to_json(const ChangeItem& item) {
  Json json = {{"id", item.id}, {"kind", item.kind}, {"label", item.label}, {"badge", badge_of(item.kind)}};
  if (!item.affected.empty()) json["affected"] = item.affected;
  if (item.detail) json["detail"] = *item.detail;
  if (item.target) json["target"] = *item.target;
  if (item.conflict) json["conflict"] = true;
  return json;
}

Json to_json(const std::vector<ChangeItem>& items) {
  Json list = Json::array();
  for (const auto& item : items) list.push_back(to_json(item));
  return list;
}

// Every kind outside the ADD set and "slot-changed", unknown kinds included, is badged "REPLACE".
std::string badge_of(const std::string& kind) {
  static const std::set<std::string> kAdd = {
      "char-new", "char-entries",  "char-facts",   "char-backstory", "loc-new", "loc-entries", "sq-new",
      "pp-new",   "cmm-group-new", "cmm-link-new", "cmm-focus-new",  "ki-new",  "board-new"};
  if (kind == "slot-changed") return "UPDATE";
  return kAdd.count(kind) ? "ADD" : "REPLACE";
}

}  // namespace vorlith::engine::merge
