#pragma once

#include <nlohmann/json_fwd.hpp>

#include <vector>

#include "engine/merge/change_items.h"

namespace vorlith::engine::merge {

// The current project with the ticked items of `theirs` applied. Nothing is
// deleted: records are added, scenes patched slot by slot, and a few whole
// records replaced. Every changed board keeps all of its lists its slot count
// long.
Json apply_merge(const Json& current, const Json& theirs, const std::vector<ChangeItem>& ticked);

}  // namespace vorlith::engine::merge
