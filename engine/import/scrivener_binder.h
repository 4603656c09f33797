#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlith::engine::import {

// One entry of a Scrivener binder. The texts are filled in from the package's
// files: `html` is the converted prose, `notes_html` the converted notes,
// `synopsis` plain text.
struct BinderItem {
  std::string uuid{};  // the UUID attribute, or the ID attribute of format 1.x and 2.x packages
  std::string type{};
  std::string title{};
  std::string icon{};
  std::string html{};
  std::vector<BinderItem> children{};
  std::string synopsis{};
  std::string notes_html{};
  std::string label_color{};  // "#rrggbb" of its label, empty without one
  bool include_in_compile = true;
  bool text_unreadable = false;  // a text file is there but is not RTF

  bool is_folder() const { return !children.empty(); }
  // Prose, a synopsis or notes of its own: a folder with any becomes a scene.
  bool has_own_content() const { return !html.empty() || !synopsis.empty() || !notes_html.empty(); }
};

// The top-level binder items of a .scrivx text, without their texts, with their
// label colours and include-in-compile flags. Throws ImportError ("Could not
// parse…", "No <Binder>…").
std::vector<BinderItem> read_binder(std::string_view scrivx);

}  // namespace vorlith::engine::import
