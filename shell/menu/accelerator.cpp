/*
 * Parses accelerator text such as "cmdorctrl+shift+k" into modifier flags and a canonical key
 * name, and formats it back in one fixed spelling. Parsing splits the text on '+', reads every
 * part but the last as a modifier and the last as the key. format_accelerator always writes the
 * modifiers in the order CmdOrCtrl, Alt, Shift, so two spellings of one combination give equal
 * text.
 */
#include "shell/menu/accelerator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace vorlith::menu {

namespace {

// Each byte goes through unsigned char so values above 127 never reach std::tolower as negative
// numbers; only ASCII letters change.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Named keys the menu understands, in their canonical spelling.
constexpr std::array<std::string_view, 27> kNamedKeys{
    "Left",   "Right",     "Up",        "Down",      "Comma",       "Period",       "Slash",    "Semicolon", "Quote",
    "Minus",  "Equal",     "Backquote", "Backslash", "BracketLeft", "BracketRight", "Space",    "Enter",     "Tab",
    "Escape", "Backspace", "Delete",    "Home",      "End",         "PageUp",       "PageDown", "Insert",    "Plus"};

// A single letter or digit becomes upper case; other names match the table regardless of case,
// "return" maps to Enter, and F1 to F24 are accepted, so "f05" gives F5 while "F25" gives nullopt.
std::optional<std::string> canonical_key(std::string_view key) {
  if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) {
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
  }
  const std::string wanted = lower(key);
  for (const auto name : kNamedKeys) {
    if (lower(name) == wanted) return std::string(name);
  }
  if (wanted == "return") return std::string("Enter");
  // At most two digits follow the 'f', so std::stoi never sees a number large enough to overflow.
  if (wanted.size() >= 2 && wanted.size() <= 3 && wanted[0] == 'f') {
    const std::string digits = wanted.substr(1);
    if (std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) {
      const int number = std::stoi(digits);
      if (number >= 1 && number <= 24) return "F" + std::to_string(number);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Accelerator> parse_accelerator(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Empty parts are kept: "CmdOrCtrl++" splits into "CmdOrCtrl", "" and "", so the empty last part
  // fails below, and "+K" leaves an empty modifier that matches no name.
  while (start <= text.size()) {
    const auto plus = text.find('+', start);
    const auto end = plus == std::string_view::npos ? text.size() : plus;
    parts.push_back(text.substr(start, end - start));
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  // An empty text yields one empty part and is refused here as well.
  if (parts.empty() || parts.back().empty()) return std::nullopt;
  Accelerator accelerator;
  // A repeated modifier only sets its flag again, and all six Control spellings set the same flag.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string modifier = lower(parts[i]);
    if (modifier == "cmdorctrl" || modifier == "commandorcontrol" || modifier == "ctrl" || modifier == "control" ||
        modifier == "cmd" || modifier == "command") {
      accelerator.control = true;
    } else if (modifier == "alt" || modifier == "option") {
      accelerator.alt = true;
    } else if (modifier == "shift") {
      accelerator.shift = true;
    } else {
      return std::nullopt;
    }
  }
  auto key = canonical_key(parts.back());
  if (!key) return std::nullopt;
  accelerator.key = std::move(*key);
  return accelerator;
}

// Worked example: control and shift with key "K" give "CmdOrCtrl+Shift+K"; with no flags set the
// result is the key alone.
std::string format_accelerator(const Accelerator& accelerator) {
  std::string text;
  if (accelerator.control) text += "CmdOrCtrl+";
  if (accelerator.alt) text += "Alt+";
  if (accelerator.shift) text += "Shift+";
  return text + accelerator.key;
}

}  // namespace vorlith::menu
