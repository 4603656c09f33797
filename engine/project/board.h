#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>

namespace vorlith::engine::project {

using Json = nlohmann::json;

// A new board as the planner makes one: every per-slot list of `slots` nulls,
// the label "Track 1" on the first slot, act markers at a third and two thirds.
Json new_board(const std::string& name = "Board", std::size_t slots = 3);

// Completes a stored board record in place: a missing or mistyped field takes its
// default, every per-slot list is made as long as the board's slot count, every
// per-stack list as long as its stack, modes and target word counts are cleaned,
// and every chapter gets a colour.
void complete_board(Json& board);

// The board's slot count after completion.
std::size_t slot_count(const Json& board);

}  // namespace vorlith::engine::project
