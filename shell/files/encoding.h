#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/common/utf8.h"

namespace vorlith::files {

std::string base64_encode(std::string_view bytes);
// nullopt when the text is not well-formed base64.
std::optional<std::string> base64_decode(std::string_view text);
using engine::is_valid_utf8;

}  // namespace vorlith::files
