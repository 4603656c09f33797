// vorlith-cli spell FILE [--lang CODE] [--dict-dir DIR]: the misspelt words of
// a text, Markdown or project file, each with its first suggestions.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/options.h"
#include "engine/common/atomic_file.h"
#include "engine/common/text.h"
#include "engine/common/utf8.h"
#include "engine/project/project_file.h"
#include "engine/spell/dictionary_files.h"
#include "engine/spell/extract.h"
#include "engine/spell/unicode.h"

namespace vorlith::cli {
namespace {

namespace fs = std::filesystem;
using spell::Checker;

// Each misspelt word prints at most this many suggestions, matching the "up to three" in the help
// text.
constexpr std::size_t kSuggestionsShown = 3;
// A text or Markdown file larger than this is not a manuscript chapter.
constexpr std::size_t kMaxTextBytes = 256u << 20;

// The exit codes stated here are the ones run_spell returns: kProblemFound when any word is
// misspelt, kIoError when no dictionary loads.
const char* const kHelp =
    "Usage: vorlith-cli spell FILE [--lang CODE] [--dict-dir DIR]\n"
    "\n"
    "Lists the misspelt words of a text, Markdown or project (.vlpf) file, one line\n"
    "each with up to three suggestions:\n"
    "  FILE:LINE:COLUMN: word -> suggestion, suggestion, suggestion\n"
    "For a project file the place is the board and the scene instead. Fenced code\n"
    "blocks and inline code in Markdown are not checked.\n"
    "\n"
    "Options:\n"
    "  --lang CODE     the dictionary's language: en_GB (the default), en_US, or any\n"
    "                  Hunspell dictionary installed (de_DE, fr_FR, ...)\n"
    "  --dict-dir DIR  read CODE.aff and CODE.dic from DIR; by default from the\n"
    "                  dictionaries installed with Vorlith, then the user's folder\n"
    "                  (~/.local/share/com.vorlith.app/dictionaries), then\n"
    "                  /usr/share/hunspell\n"
    "\n"
    "Exit codes: 0 no misspelt word, 1 misspelt words found, 2 wrong arguments,\n"
    "3 the file or the dictionary could not be read.\n";

// One piece of text checked on its own (a text node), with where it came from.
struct Piece {
  std::string text;
  // Empty for text and Markdown files, and that emptiness is what makes run_spell print line and
  // column instead of a place.
  std::string place;       // for project files: board and scene
  std::size_t line = 1;    // for text files: where the piece starts
  std::size_t column = 1;
};

// Markdown: everything but fenced code blocks and inline code spans (blanked out,
// so that lines and columns stay right).
std::string markdown_prose(std::string text) {
  // Works line by line, writing spaces over the code it finds so that every byte offset, and so
  // every line and column, stays where it was. A line that starts with ``` or ~~~ (after spaces or
  // tabs) is blanked and switches fenced mode on or off; either marker opens or closes. Inside a
  // fence whole lines are blanked. On other lines each backtick switches inline code, and because
  // the switch starts off on every line, "see `x` here" keeps "see" and "here" and blanks the
  // backticks and x.
  bool fenced = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    const auto first = line.find_first_not_of(" \t");
    const bool fence = first != std::string_view::npos && (line.substr(first).rfind("```", 0) == 0 ||
                                                            line.substr(first).rfind("~~~", 0) == 0);
    if (fence || fenced) {
      for (std::size_t i = pos; i < end; ++i) text[i] = ' ';
      if (fence) fenced = !fenced;
    } else {
      bool code = false;
      for (std::size_t i = pos; i < end; ++i) {
        if (text[i] == '`') {
          code = !code;
          text[i] = ' ';
        } else if (code) {
          text[i] = ' ';
        }
      }
    }
    pos = end + 1;
  }
  return text;
}

// The text nodes of an HTML fragment (or of plain text), entities decoded.
std::vector<std::string> text_nodes(const std::string& html) {
  // Each tag ends the current node, so "<p>one</p><p>two</p>" gives "one" and "two" as separate
  // nodes and the two words never join.
  std::vector<std::string> nodes;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) nodes.push_back(std::move(current));
    current.clear();
  };
  std::size_t i = 0;
  while (i < html.size()) {
    if (html[i] == '<') {
      const std::size_t close = html.find('>', i);
      // A '<' without a closing '>' ends the scan; the text collected before it is still kept by
      // the final flush.
      if (close == std::string::npos) break;
      flush();
      i = close + 1;
    } else if (html[i] == '&') {
      const std::size_t semi = html.find(';', i);
      // Without a ';' within ten characters the name stays empty, no lookup matches, and the '&'
      // is kept as an ordinary character.
      const std::string entity = semi == std::string::npos || semi - i > 10 ? "" : html.substr(i + 1, semi - i - 1);
      static const std::map<std::string, std::string> named{{"amp", "&"},   {"lt", "<"},       {"gt", ">"},
                                                            {"quot", "\""}, {"apos", "'"},     {"nbsp", " "},
                                                            {"rsquo", "’"}, {"lsquo", "‘"}};
      if (const auto it = named.find(entity); it != named.end()) {
        current += it->second;
        i = semi + 1;
      } else if (entity.size() > 1 && entity[0] == '#') {
        unsigned long code = 0;
        try {
          // Hexadecimal after #x or #X, decimal otherwise; digits that stoul cannot read become 0,
          // so "&#xZZ;" is dropped whole rather than kept as text.
          code = entity[1] == 'x' || entity[1] == 'X' ? std::stoul(entity.substr(2), nullptr, 16)
                                                      : std::stoul(entity.substr(1));
        } catch (const std::exception&) {
          code = 0;
        }
        // Code points of 0 or above 0x10FFFF add nothing, but the reference is consumed all the
        // same.
        if (code > 0 && code <= 0x10FFFF) spell::append_utf8(current, static_cast<char32_t>(code));
        i = semi + 1;
      } else {
        current += html[i++];
      }
    } else {
      current += html[i++];
    }
  }
  flush();
  return nodes;
}

// Every string inside `value`, in document order, walked with an explicit stack.
void collect_strings(const nlohmann::json& value, const std::string& place, std::vector<Piece>& pieces) {
  // The walk uses a heap stack rather than recursion, so deeply nested values do not grow the call
  // stack. Children are pushed in reverse so the first child is popped first, which keeps strings
  // in document order. For objects only the values are visited, never the keys.
  std::vector<const nlohmann::json*> pending{&value};
  while (!pending.empty()) {
    const nlohmann::json* next = pending.back();
    pending.pop_back();
    if (next->is_string()) {
      for (auto& node : text_nodes(next->get_ref<const std::string&>())) pieces.push_back({std::move(node), place, 1, 1});
    } else if (next->is_array() || next->is_object()) {
      std::vector<const nlohmann::json*> children;
      for (const auto& item : *next) children.push_back(&item);
      pending.insert(pending.end(), children.rbegin(), children.rend());
    }
  }
}

// The scene texts of a project file, read by the engine's own reader: a file the
// application would refuse is refused here with the same message.
std::vector<Piece> project_pieces(const std::string& file) {
  // Using the application's reader means a file it would refuse fails here with the same message
  // and exit code.
  const nlohmann::json project = engine::project::read_project_file(file);
  std::vector<Piece> pieces;
  for (const auto& board : project["planners"]) {
    // A board without a name is shown as "board".
    const std::string name = board.value("name", std::string("board"));
    for (const char* member : {"notes", "stackNotes"}) {
      if (!board.contains(member) || !board[member].is_array()) continue;
      const auto& list = board[member];
      for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string place =
            "board \"" + name + "\", " + (std::string(member) == "notes" ? "scene " : "stack of scene ") + std::to_string(i + 1);
        collect_strings(list[i], place, pieces);
      }
    }
  }
  return pieces;
}

// Line and column of offsets that only grow, counted from where the previous one
// was found (one pass over a piece however many words it has).
class PlaceCounter {
 public:
  explicit PlaceCounter(std::string_view text) : text_(text) {}
  // Offsets must never decrease, because pos_ only moves forward. Columns count characters, not
  // bytes, because UTF-8 continuation bytes (10xxxxxx) do not advance them: "é" is two bytes but
  // one column. An offset past the end stops at the end of the text.
  engine::TextPosition at(std::size_t offset) {
    for (; pos_ < offset && pos_ < text_.size(); ++pos_) {
      const auto byte = static_cast<unsigned char>(text_[pos_]);
      if (byte == '\n') {
        ++place_.line;
        place_.column = 1;
      } else if ((byte & 0xC0) != 0x80) {
        ++place_.column;
      }
    }
    return place_;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  engine::TextPosition place_;
};

int run_spell(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Options options = parse_options(args, {.with_value = {"--lang", "--dict-dir"}});
  const std::string& file = options.file();
  // When --lang is not given, the default language constant is used.
  const std::string lang = options.value("--lang", spell::kDefaultLanguage);
  const std::string dict_dir = options.value("--dict-dir");
  // The folders a dictionary may come from, in order of preference.
  std::vector<fs::path> folders;
  // --dict-dir replaces the whole search, so only that folder is listed and searched for installed
  // dictionaries.
  if (!dict_dir.empty()) {
    folders.push_back(dict_dir);
  } else {
    folders = spell::bundled_dictionary_dirs(spell::running_program());
    folders.push_back(spell::user_dictionary_dir_from_environment());
    folders.push_back(spell::system_dictionary_dir());
  }
  const auto installed = spell::installed_dictionaries(folders);
  const auto entry = std::find_if(installed.begin(), installed.end(), [&](const auto& d) { return d.code == lang; });
  // An invalid code is always refused. A code that was not found is refused only when no
  // --dict-dir was given; with --dict-dir the load below is tried and reports its own failure. The
  // message lists every installed code, or "none".
  if (!spell::is_valid_language_code(lang) || (entry == installed.end() && dict_dir.empty())) {
    std::string known;
    for (const auto& d : installed) known += (known.empty() ? "" : ", ") + d.code;
    throw UsageError("unknown language '" + lang + "': installed are " + (known.empty() ? "none" : known));
  }

  const std::string lowered_name = engine::lower_ascii(file);
  // The lower-cased name decides the kind, so CH1.MD is treated as Markdown and Story.VLPF as a
  // project.
  const bool project_file = lowered_name.ends_with(".vlpf");
  std::vector<Piece> pieces;
  if (project_file) {
    // The file is read before the dictionary is loaded, so a file that cannot be read is reported
    // even when no dictionary would load.
    pieces = project_pieces(file);
  } else {
    std::string content = files::read_file(file, kMaxTextBytes);
    if (lowered_name.ends_with(".md") || lowered_name.ends_with(".markdown")) content = markdown_prose(std::move(content));
    pieces.push_back({std::move(content), "", 1, 1});
  }

  // The dictionary: the folder given, else the ones shipped with Vorlith, else the system's.
  std::string error;
  // If no installed entry matched, the check at 960 guarantees that --dict-dir was given, so
  // dict_dir is not empty here.
  std::unique_ptr<Checker> checker = spell::load_dictionary(entry != installed.end() ? entry->dir : fs::path(dict_dir), lang, error);
  if (!checker) {
    err << "vorlith-cli spell: no " << lang << " dictionary, so nothing was checked: " << error << "\n";
    return kIoError;
  }

  std::map<std::string, std::vector<std::string>> suggestions;  // per distinct misspelt word
  // Both maps are keyed by the word: each distinct word is checked once, and suggestions are
  // computed only once for each distinct misspelt word, yet every occurrence is still printed and
  // counted.
  std::map<std::string, bool> verdicts;
  std::size_t misspelt = 0;
  for (const Piece& piece : pieces) {
    PlaceCounter places(piece.text);
    for (const auto& token : spell::extract_words(piece.text, checker->word_chars())) {
      auto [verdict, fresh] = verdicts.try_emplace(token.word, false);
      if (fresh) verdict->second = checker->check(token.word);
      if (verdict->second) continue;
      ++misspelt;
      auto [found, added] = suggestions.try_emplace(token.word);
      if (added) found->second = checker->suggest(token.word);
      out << file << ":";
      if (piece.place.empty()) {
        // Tokens come out of a piece in rising offset order, which is what lets one PlaceCounter
        // per piece advance in a single pass.
        const engine::TextPosition place = places.at(token.offset);
        out << place.line << ":" << place.column << ":";
      } else {
        out << " " << piece.place << ":";
      }
      // The word is printed as it stands in the text, sliced at the token's offset and length.
      out << " " << std::string_view(piece.text).substr(token.offset, token.length) << " -> ";
      const auto& list = found->second;
      if (list.empty()) out << "(no suggestions)";
      for (std::size_t k = 0; k < list.size() && k < kSuggestionsShown; ++k) out << (k ? ", " : "") << list[k];
      out << "\n";
    }
  }
  out << misspelt << (misspelt == 1 ? " misspelt word" : " misspelt words") << " (" << lang << ")\n";
  // Every occurrence counts toward the total, so one word misspelt twice counts 2, and any count
  // above zero gives exit 1.
  return misspelt ? kProblemFound : kOk;
}

const RegisterCliCommand kSpell{{"spell", "list the misspelt words of a text, Markdown or project file", kHelp, run_spell}};

}  // namespace
}  // namespace vorlith::cli
