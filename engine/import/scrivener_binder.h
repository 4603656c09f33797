#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlith::engine::import {

// One entry of a Scrivener binder; `html` is its converted text, filled in from
// the package's content files.
struct BinderItem {
  std::string uuid;
  std::string type;
  std::string title;
  std::string icon;
  std::string html;
  std::vector<BinderItem> children;

  bool is_folder() const { return !children.empty(); }
};

// The top-level binder items of a .scrivx text, without their texts. Throws
// ImportError ("Could not parse…", "No <Binder>…").
std::vector<BinderItem> read_binder(std::string_view scrivx);

}  // namespace vorlith::engine::import
