// vorlith-cli spell FILE [--lang en_GB|en_US] [--dict-dir DIR]: the misspelt words of
// a text, Markdown or project file, each with its first suggestions.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "engine/spell/dictionary_files.h"
#include "engine/spell/extract.h"
#include "engine/spell/unicode.h"

namespace vorlith::cli {
namespace {

namespace fs = std::filesystem;
using spell::Checker;

constexpr std::size_t kSuggestionsShown = 3;

const char* const kHelp =
    "Usage: vorlith-cli spell FILE [--lang en_GB|en_US] [--dict-dir DIR]\n"
    "\n"
    "Lists the misspelt words of a text, Markdown or project (.vlpf) file, one line\n"
    "each with up to three suggestions:\n"
    "  FILE:LINE:COLUMN: word -> suggestion, suggestion, suggestion\n"
    "For a project file the place is the board and the scene instead. Fenced code\n"
    "blocks and inline code in Markdown are not checked.\n"
    "\n"
    "Options:\n"
    "  --lang LANG     en_GB (the default) or en_US\n"
    "  --dict-dir DIR  read LANG.aff and LANG.dic from DIR; by default from the\n"
    "                  dictionaries installed with Vorlith, else from /usr/share/hunspell\n"
    "\n"
    "Exit codes: 0 no misspelt word, 1 misspelt words found, 2 wrong arguments,\n"
    "3 the file or the dictionary could not be read.\n";

// One piece of text checked on its own (a text node), with where it came from.
struct Piece {
  std::string text;
  std::string place;       // for project files: board and scene
  std::size_t line = 1;    // for text files: where the piece starts
  std::size_t column = 1;
};

bool ends_with(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string lower_ascii(std::string s) {
  for (auto& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  return s;
}

// Markdown: everything but fenced code blocks and inline code spans (blanked out,
// so that lines and columns stay right).
std::string markdown_prose(std::string text) {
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
      if (close == std::string::npos) break;
      flush();
      i = close + 1;
    } else if (html[i] == '&') {
      const std::size_t semi = html.find(';', i);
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
          code = entity[1] == 'x' || entity[1] == 'X' ? std::stoul(entity.substr(2), nullptr, 16)
                                                      : std::stoul(entity.substr(1));
        } catch (const std::exception&) {
          code = 0;
        }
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

void collect_strings(const nlohmann::json& value, const std::string& place, std::vector<Piece>& pieces) {
  if (value.is_string()) {
    for (auto& node : text_nodes(value.get<std::string>())) pieces.push_back({std::move(node), place, 1, 1});
  } else if (value.is_array() || value.is_object()) {
    for (const auto& item : value) collect_strings(item, place, pieces);
  }
}

std::vector<Piece> project_pieces(const std::string& content) {
  const auto project = nlohmann::json::parse(content);  // throws on a file that is not JSON
  std::vector<Piece> pieces;
  if (!project.is_object() || !project.contains("planners") || !project["planners"].is_array())
    throw std::runtime_error("not a project file: it has no list of boards (\"planners\")");
  for (const auto& board : project["planners"]) {
    if (!board.is_object()) continue;
    const std::string name = board.contains("name") && board["name"].is_string() ? board["name"].get<std::string>()
                                                                                   : std::string("board");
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

int run_spell(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string file;
  std::string lang = "en_GB";
  std::string dict_dir;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--lang" || arg == "--dict-dir") {
      if (i + 1 >= args.size()) {
        err << "vorlith-cli spell: " << arg << " needs a value.\n" << kHelp;
        return kUsage;
      }
      (arg == "--lang" ? lang : dict_dir) = args[++i];
    } else if (arg.rfind("--lang=", 0) == 0) {
      lang = arg.substr(7);
    } else if (arg.rfind("--dict-dir=", 0) == 0) {
      dict_dir = arg.substr(11);
    } else if (arg.rfind("--", 0) == 0) {
      err << "vorlith-cli spell: unknown option '" << arg << "'.\n" << kHelp;
      return kUsage;
    } else if (file.empty()) {
      file = arg;
    } else {
      err << "vorlith-cli spell: only one FILE, please.\n" << kHelp;
      return kUsage;
    }
  }
  if (file.empty()) {
    err << kHelp;
    return kUsage;
  }
  if (!spell::is_supported_language(lang)) {
    err << "vorlith-cli spell: unknown language '" << lang << "': use en_GB or en_US.\n";
    return kUsage;
  }

  std::ifstream in(file, std::ios::binary);
  std::error_code code;
  if (!in || fs::is_directory(file, code)) {
    err << "vorlith-cli spell: cannot read " << file << "\n";
    return kIoError;
  }
  const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

  // The dictionary: the folder given, else the ones shipped with Vorlith, else the system's.
  std::string error;
  std::unique_ptr<Checker> checker;
  if (!dict_dir.empty()) {
    checker = spell::load_dictionary(dict_dir, lang, error);
  } else {
    auto folders = spell::bundled_dictionary_dirs(spell::running_program());
    folders.push_back(spell::system_dictionary_dir());
    for (const auto& folder : folders) {
      if ((checker = spell::load_dictionary(folder, lang, error))) break;
    }
  }
  if (!checker) {
    err << "vorlith-cli spell: no " << lang << " dictionary, so nothing was checked: " << error << "\n";
    return kIoError;
  }

  std::vector<Piece> pieces;
  const std::string lowered_name = lower_ascii(file);
  if (ends_with(lowered_name, ".vlpf")) {
    try {
      pieces = project_pieces(content);
    } catch (const std::exception& e) {
      err << "vorlith-cli spell: " << file << ": " << e.what() << "\n";
      return kProblemFound;
    }
  } else if (ends_with(lowered_name, ".md") || ends_with(lowered_name, ".markdown")) {
    pieces.push_back({markdown_prose(content), "", 1, 1});
  } else {
    pieces.push_back({content, "", 1, 1});
  }

  std::map<std::string, std::vector<std::string>> suggestions;  // per distinct misspelt word
  std::map<std::string, bool> verdicts;
  std::size_t misspelt = 0;
  for (const Piece& piece : pieces) {
    // Line starts, for line and column numbers of text files.
    std::vector<std::size_t> line_starts{0};
    for (std::size_t i = 0; i < piece.text.size(); ++i)
      if (piece.text[i] == '\n') line_starts.push_back(i + 1);
    for (const auto& token : spell::extract_words(piece.text)) {
      auto [verdict, fresh] = verdicts.try_emplace(token.word, false);
      if (fresh) verdict->second = checker->check(token.word);
      if (verdict->second) continue;
      ++misspelt;
      auto [found, added] = suggestions.try_emplace(token.word);
      if (added) found->second = checker->suggest(token.word);
      out << file << ":";
      if (piece.place.empty()) {
        const auto line = std::upper_bound(line_starts.begin(), line_starts.end(), token.offset) - line_starts.begin();
        const std::size_t start = line_starts[line - 1];
        const std::size_t column = spell::length(std::string_view(piece.text).substr(start, token.offset - start)) + 1;
        out << line << ":" << column << ":";
      } else {
        out << " " << piece.place << ":";
      }
      out << " " << std::string_view(piece.text).substr(token.offset, token.length) << " -> ";
      const auto& list = found->second;
      if (list.empty()) out << "(no suggestions)";
      for (std::size_t k = 0; k < list.size() && k < kSuggestionsShown; ++k) out << (k ? ", " : "") << list[k];
      out << "\n";
    }
  }
  out << misspelt << (misspelt == 1 ? " misspelt word" : " misspelt words") << " (" << lang << ")\n";
  return misspelt ? kProblemFound : kOk;
}

const RegisterCliCommand kSpell{{"spell", "list the misspelt words of a text, Markdown or project file", kHelp, run_spell}};

}  // namespace
}  // namespace vorlith::cli
