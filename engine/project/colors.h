#pragma once

#include <string>
#include <string_view>

namespace vorlith::engine::project {

// The colour a character gets when none is stored: one of 24 by a hash of the
// name's UTF-16 code units.
std::string default_character_color(std::string_view utf8_name);

// Colours of the first palette, which projects opened from a file no longer keep.
bool is_old_character_color(std::string_view color);

// The palette chapters take their colours from, in order.
inline constexpr const char* kChapterPalette[] = {"#6366f1", "#0ea5e9", "#10b981", "#f59e0b", "#f43f5e",
                                                  "#8b5cf6", "#14b8a6", "#f97316", "#000000"};

}  // namespace vorlith::engine::project
