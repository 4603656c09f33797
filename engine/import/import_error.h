#pragma once

#include <string>

#include "engine/common/error.h"

namespace vorlith::engine::import {

// An import that cannot go on (the engine's InvalidInput error). what() is the
// message the writer sees, word for word; the open project stays as it was.
class ImportError : public EngineError {
 public:
  explicit ImportError(const std::string& message, std::string detail = {})
      : EngineError(ErrorKind::InvalidInput, message, std::move(detail)) {}
};

inline constexpr const char* kNoHeadingsMessage =
    "No headings found. Compile with # for chapter folders and ## for scenes.";
inline constexpr const char* kOpmlUnparsableMessage =
    "Could not parse the OPML file — it may be corrupted or not valid XML.";
inline constexpr const char* kOpmlTooDeepMessage =
    "The OPML outline is nested too deeply to import (more than 200 levels).";
inline constexpr const char* kOpmlNoBodyMessage = "Invalid OPML: no <body> element found.";
inline constexpr const char* kNoContentMessage = "No content found in the file.";
inline constexpr const char* kNoScrivxMessage =
    "That doesn't look like a Scrivener project — no .scrivx file found inside.";
inline constexpr const char* kScrivxUnparsableMessage = "Could not parse the Scrivener .scrivx file.";
inline constexpr const char* kNoBinderMessage = "No <Binder> found in the .scrivx file.";
inline constexpr const char* kScrivenerUnreadableMessage = "Could not read that Scrivener project.";

// A file in another encoding than UTF-8, with where its first foreign byte is.
inline std::string not_utf8_message(std::size_t line, std::size_t column) {
  return "The file is not UTF-8 text (line " + std::to_string(line) + ", column " + std::to_string(column) +
         "). Save it as UTF-8 and import it again.";
}

}  // namespace vorlith::engine::import
