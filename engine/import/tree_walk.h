#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace vorlith::engine::import {

// Visits `root` and the nodes below it in document order (a node before its
// children, children in their order) with a stack of its own instead of the call
// stack, so a tree from an imported file costs no call depth however deep it is.
// `visit(node, level)` (the root at level 0) returns whether to go below the node.
// Node is any type with a `children` container of nodes.
template <typename Node, typename Visit>
void walk_tree(Node& root, Visit&& visit) {
  std::vector<std::pair<Node*, std::size_t>> pending{{&root, 0}};
  while (!pending.empty()) {
    const auto [node, level] = pending.back();
    pending.pop_back();
    if (!visit(*node, level)) continue;
    for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
      pending.emplace_back(&*child, level + 1);
    }
  }
}

}  // namespace vorlith::engine::import
