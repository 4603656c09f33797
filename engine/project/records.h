#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string_view>

namespace vorlith::engine::project {

using Json = nlohmann::json;

// The project-level records, in the order the file lists them.
inline constexpr std::array<std::string_view, 18> kProjectRecords = {
    "charProfiles",  "charNotes",   "locationProfiles", "charColors",     "storyQuestions", "plantPayoffs",
    "cmmState",      "charRelTree", "charPhotos",       "knowledgeItems", "charBios",       "charFacts",
    "charBackstory", "extraChars",  "extraLocations",   "storyDateZones", "chapterActMap",  "customTemplates"};

// The empty value of a record or of another top-level list ("snapshots",
// "trackOrder", "beatSnapshots").
Json empty_record(std::string_view key);

// The stored value when it has the record's shape (an object or a list, with the
// members the matrix and the relationship tree must have), else the empty value.
Json completed_record(std::string_view key, Json value);

}  // namespace vorlith::engine::project
