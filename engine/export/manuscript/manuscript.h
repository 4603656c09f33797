#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/error.h"
#include "engine/export/scene_text.h"

// The manuscript a compile produces, independent of its output format: which
// beats go in, in which order, under which headings, with which matter pages.
namespace vorlith::engine::exporting {

using Json = nlohmann::json;

// A compile or export that cannot produce a document; what() is the message the
// writer sees. InvalidInput for what the project holds, InvalidRequest for what
// was asked (an unknown format, a board that is not there).
class CompileError : public EngineError {
 public:
  explicit CompileError(const std::string& message, ErrorKind kind = ErrorKind::InvalidInput)
      : EngineError(kind, message) {}
};

enum class HeadingStyle { Number, Name, Both };
enum class Separator { Hash, Blank };
enum class Font { Times, Courier };
enum class Structure { Chapters, BoardOrder };

struct MatterPage {
  std::string id;
  std::string kind;  // "front" | "back"
  std::string title;
  std::string html;
  std::string align = "center";     // "center" | "left"
  std::string vertical = "middle";  // "middle" | "top"
  std::string size = "normal";      // "small" | "normal" | "large"
};

struct Watermark {
  std::string reader_name;
  std::string reader_email;
};

// The board's compileMeta together with the choices of one compile run.
struct CompileSettings {
  std::string title;  // empty: the board name
  std::string author;
  std::string contact;
  std::vector<MatterPage> pages;
  HeadingStyle heading = HeadingStyle::Number;
  Separator separator = Separator::Hash;
  Font font = Font::Times;
  bool include_toc = false;
  std::optional<Structure> structure;        // default: chapters when the board has any
  std::set<std::pair<long, long>> unticked;  // (slot, stack); stack -1 for the slot itself
  std::optional<Watermark> watermark;
};

struct Beat {
  long slot = 0;
  std::optional<long> stack;
  std::string title;
  std::vector<Paragraph> paragraphs;
  std::size_t words = 0;
  bool research = false;  // research beats are collected (the dialog lists them) but never compiled
  bool unticked = false;
  bool compiles() const { return !research && !unticked && words > 0; }
};

struct Chapter {
  std::string name;                  // empty for the one chapter of board order
  std::vector<std::string> heading;  // no lines: no heading
  std::vector<Beat> beats;
};

struct Manuscript {
  std::string title;
  std::string author;
  std::vector<std::string> contact_lines;
  std::vector<MatterPage> front;
  std::vector<MatterPage> back;
  std::vector<Chapter> chapters;
  HeadingStyle heading = HeadingStyle::Number;
  Separator separator = Separator::Hash;
  Font font = Font::Times;
  bool include_toc = false;
  std::optional<std::string> notice;  // set when watermarked
  std::size_t words = 0;
};

// Reads compileMeta (missing members take their defaults; `pages` is built from
// the older texts when absent), then applies the run's options: title,
// structure ("chapters" | "board"), unticked [{slotIdx, stackIdx}], watermark
// {readerName, readerEmail} and any compileMeta member given again.
CompileSettings compile_settings(const Json& board, const Json& options);

// The matter pages the older six texts describe.
std::vector<MatterPage> pages_from_older_texts(const Json& meta);

// The chapters and beats as collected, before research, unticked and empty beats
// are left out: every chapter of the structure (even one without beats), in
// manuscript order, without headings. The manuscript and the dialog's contents
// listing both start from this.
std::vector<Chapter> collect_chapters(const Json& board, const CompileSettings& settings);

// The structure a compile uses: the one chosen, else chapters when the board has any.
Structure effective_structure(const Json& board, const CompileSettings& settings);
bool board_has_chapters(const Json& board);

// The heading lines of chapter `number` (1-based) named `name`.
std::vector<std::string> heading_lines(HeadingStyle style, long number, const std::string& name);

// Collects the beats. Throws CompileError when nothing would be compiled.
Manuscript build_manuscript(const Json& board, const CompileSettings& settings);

// "One" ... "Ninety-Nine"; 100 and above in digits.
std::string number_in_words(long n);

// "Draft copy for Name (mail). Not for distribution." and its shorter forms.
std::string watermark_notice(const Watermark& watermark);

// "about 12,000 words": the total to the nearest thousand, at least 1,000.
std::string approximate_words(std::size_t words);

// The title in lower case, runs of other characters than a-z and 0-9 as "-",
// at most 50 characters, "manuscript" when empty, plus the extension.
std::string manuscript_file_name(const std::string& title, const std::string& extension);

// The surname the running header shows: the author's last word.
std::string surname(const std::string& author);

}  // namespace vorlith::engine::exporting
