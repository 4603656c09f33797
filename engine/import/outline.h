#pragma once

#include <string>
#include <vector>

namespace vorlith::engine::import {

// The shape both outline imports produce before it becomes a board: a chapter is
// one slot, its beats the stack entries of that slot.
struct OutlineBeat {
  std::string title;
  std::string note;
  std::string prose;
};

struct OutlineChapter {
  std::string title;
  std::string note;
  std::string prose;
  std::vector<OutlineBeat> beats;
};

using Outline = std::vector<OutlineChapter>;

}  // namespace vorlith::engine::import
