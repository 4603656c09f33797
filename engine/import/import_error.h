#pragma once

#include <stdexcept>

namespace vorlith::engine::import {

// An import that cannot go on. what() is the message the writer sees, word for
// word; the open project stays as it was.
class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kNoHeadingsMessage =
    "No headings found. Compile with # for chapter folders and ## for scenes.";
inline constexpr const char* kOpmlUnparsableMessage =
    "Could not parse the OPML file — it may be corrupted or not valid XML.";
inline constexpr const char* kOpmlNoBodyMessage = "Invalid OPML: no <body> element found.";
inline constexpr const char* kNoContentMessage = "No content found in the file.";
inline constexpr const char* kNoScrivxMessage =
    "That doesn't look like a Scrivener project — no .scrivx file found inside.";
inline constexpr const char* kScrivxUnparsableMessage = "Could not parse the Scrivener .scrivx file.";
inline constexpr const char* kNoBinderMessage = "No <Binder> found in the .scrivx file.";
inline constexpr const char* kScrivenerUnreadableMessage = "Could not read that Scrivener project.";

}  // namespace vorlith::engine::import
