#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>

namespace vorlith::engine::merge {

using Json = nlohmann::json;

// The description of a project made for comparison (`baseSnapshot`): ids, keys
// and hashes of every record, and per board one hash per slot.
Json base_summary(const Json& project);

// The hash of everything a board keeps at slot i (its per-slot and per-stack
// lists at that position).
std::string slot_hash(const Json& board, std::size_t i);

}  // namespace vorlith::engine::merge
