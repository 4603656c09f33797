#pragma once

#include <string>
#include <string_view>

#include "engine/common/utf8.h"

// Text helpers the engine's readers and writers share.
namespace vorlith::engine {

// Without leading and trailing ASCII white space.
std::string trim(std::string_view text);

// A-Z folded to a-z, every other byte kept (file names, extensions, keywords).
std::string lower_ascii(std::string_view text);

// Joins with a separator, skipping nothing.
template <typename Range>
std::string join(const Range& parts, std::string_view separator) {
  std::string out;
  bool first = true;
  for (const auto& part : parts) {
    if (!first) out += separator;
    out += part;
    first = false;
  }
  return out;
}

}  // namespace vorlith::engine
