#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace vorlith::engine::merge {

using Json = nlohmann::json;

// The comparison hash of a text: h = 5381, then h = (h * 33) XOR c over its UTF-16
// code units as an unsigned 32-bit number, written in base 36 ("abc" -> "375fut").
std::string comparison_hash(std::string_view utf8);

// The compact JSON text the hashes are taken over: numbers with an integral value
// are written without a fraction, as the interface writes them.
std::string compact_json(const Json& value);

}  // namespace vorlith::engine::merge
