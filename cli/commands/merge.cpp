// vorlith-cli diff and merge: the change items a collaborator's file brings, as
// the Merge Story dialog lists them, and applying chosen ones.
#include <nlohmann/json.hpp>

#include <ostream>
#include <set>

#include "cli/command.h"
#include "cli/options.h"
#include "engine/merge/apply_merge.h"
#include "engine/merge/change_items.h"
#include "engine/merge/collaboration.h"
#include "engine/project/project_file.h"

namespace vorlith::cli {
namespace {

namespace merge = engine::merge;

// The ids printed by diff are the values that merge accepts with --items.
constexpr const char* kDiffUsage =
    "Usage: vorlith-cli diff MINE.vlpf THEIRS.vlpf\n\n"
    "Lists the changes THEIRS brings to MINE, one per line: id, badge (ADD, UPDATE,\n"
    "REPLACE) and label. THEIRS may be any project file; when it was saved for\n"
    "collaboration, scenes both sides changed are marked CONFLICT.\n";

constexpr const char* kMergeUsage =
    "Usage: vorlith-cli merge MINE.vlpf THEIRS.vlpf -o OUT.vlpf (--all | --items ID,ID,...)\n\n"
    "Applies changes THEIRS brings to MINE and writes the result to OUT.vlpf.\n"
    "  --all          every change except conflicts\n"
    "  --items LIST   the changes with these ids (as 'diff' lists them)\n";

// Both projects are held as parsed JSON so that detect_changes and apply_merge can compare them
// directly.
struct Sides {
  nlohmann::json mine;
  nlohmann::json theirs;
};

// MINE goes through the strict project reader and THEIRS through merge's own reader, which the
// diff usage says accepts any project file; the tests expect a read failure on THEIRS to name the
// file and its cause.
Sides read_sides(const std::string& mine, const std::string& theirs) {
  return {engine::project::read_project_file(mine), merge::read_any_project_file(theirs)};
}

int run_diff(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
  // Exactly two files are needed; one file is a usage error with exit 2.
  const Options options = parse_options(args, {.min_files = 2, .max_files = 2});
  const Sides sides = read_sides(options.file(0), options.file(1));
  const auto items = merge::detect_changes(sides.mine, sides.theirs);
  // With no changes the fixed message is printed and the command still succeeds.
  if (items.empty()) {
    out << merge::kNoChangesMessage << "\n";
    return kOk;
  }
  const auto collaborator = sides.theirs.find("collaborator");
  // The heading is printed only when collaborator is an object whose name is a string; any other
  // shape leaves the heading out instead of failing.
  if (collaborator != sides.theirs.end() && collaborator->is_object() && collaborator->contains("name") &&
      (*collaborator)["name"].is_string()) {
    out << "Changes by " << (*collaborator)["name"].get<std::string>() << "\n";
  }
  for (const auto& item : items) {
    // A conflict replaces the kind's badge, so a scene changed on both sides reads CONFLICT rather
    // than UPDATE.
    out << "  " << item.id << "  " << (item.conflict ? "CONFLICT" : merge::badge_of(item.kind)) << "  " << item.label;
    if (item.detail) out << " (" << *item.detail << ")";
    out << "\n";
  }
  return kOk;
}

int run_merge(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
  const Options options = parse_options(
      args, {.with_value = {"-o", "--items"}, .flags = {"--all"}, .min_files = 2, .max_files = 2, .required = {"-o"}});
  const bool all = options.has("--all");
  const std::vector<std::string> listed = split_list(options.value("--items"));
  const std::set<std::string> chosen(listed.begin(), listed.end());
  // Exactly one of the two must be given: with neither, false equals false; with both, true equals
  // true; either way it is a usage error.
  if (all == !chosen.empty()) throw UsageError("give either --all or --items");
  const Sides sides = read_sides(options.file(0), options.file(1));
  const auto items = merge::detect_changes(sides.mine, sides.theirs);
  std::vector<merge::ChangeItem> ticked;
  for (const auto& item : items) {
    // --all takes every item that is not a conflict; --items takes the listed ids and may include
    // conflicts.
    if (all ? !item.conflict : chosen.count(item.id) > 0) ticked.push_back(item);
  }
  // When some id matches no detected change, fewer items are ticked than ids were given; the tests
  // expect --items 7 to give exit 2.
  if (!all && ticked.size() != chosen.size()) {
    throw UsageError("no change with some of the ids given; run 'vorlith-cli diff' for the list");
  }
  const std::string output = options.value("-o");
  // The ticked items keep the order in which detect_changes listed them, whatever order --items
  // gave.
  nlohmann::json merged = merge::apply_merge(sides.mine, sides.theirs, ticked);
  // Writing comes last, so a usage error or a read failure above never creates the output file.
  engine::project::write_project_file(output, merged);
  out << "Merged " << ticked.size() << (ticked.size() == 1 ? " change" : " changes") << " into " << output << "\n";
  return kOk;
}

const RegisterCliCommand kDiff{{"diff", "list the changes another project file brings", kDiffUsage, run_diff}};
const RegisterCliCommand kMerge{{"merge", "apply chosen changes of another project file", kMergeUsage, run_merge}};

}  // namespace
}  // namespace vorlith::cli
