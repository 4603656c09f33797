#include "engine/import/scrivener_package.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/import/import_error.h"
#include "engine/import/rtf_reader.h"
#include "engine/import/tree_walk.h"
#include "engine/common/text.h"

namespace vorlith::engine::import {

namespace fs = std::filesystem;

namespace {

// Reading failures inside the package; they all reach the writer as the one
// general message.
class PackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PackageReader {
 public:
  PackageReader(const fs::path& package, const PackageLimits& limits) : limits_(limits) {
    std::error_code error;
    root_ = fs::canonical(package, error);
    if (error || !fs::is_directory(root_)) throw PackageError("not a folder");
  }

  const fs::path& root() const { return root_; }

  // The path with every link resolved, when it stays inside the package.
  fs::path inside(const fs::path& path) const {
    std::error_code error;
    const fs::path resolved = fs::canonical(path, error);
    if (error) throw PackageError("cannot resolve " + path.string());
    const auto [root_end, unused] = std::mismatch(root_.begin(), root_.end(), resolved.begin(), resolved.end());
    if (root_end != root_.end()) throw PackageError(path.string() + " leads outside the package");
    return resolved;
  }

  std::string read(const fs::path& path) {
    const fs::path file = inside(path);
    if (!fs::is_regular_file(file)) throw PackageError(path.string() + " is not a file");
    const auto size = fs::file_size(file);
    if (size > limits_.max_file_bytes || total_ + size > limits_.max_total_bytes) {
      throw PackageError(path.string() + " is too large");
    }
    total_ += size;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw PackageError("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  fs::path root_;
  PackageLimits limits_;
  std::uintmax_t total_ = 0;
};

fs::path find_scrivx(const fs::path& root) {
  fs::path found;
  for (const auto& entry : fs::directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    if (!lower_ascii(name).ends_with(".scrivx")) continue;
    if (found.empty() || name < found.filename().string()) found = entry.path();
  }
  if (found.empty()) throw ImportError(kNoScrivxMessage);
  return found;
}

// What the package holds for one binder item, as read from its files.
struct ItemFiles {
  std::string html;
  std::string notes_html;
  std::string synopsis;
  bool text_unreadable = false;
};

using ItemFileMap = std::map<std::string, ItemFiles>;  // by the item's UUID or ID

bool is_rtf(std::string_view text) { return text.find("\\rtf") != std::string_view::npos; }

// A synopsis is plain text: UTF-8 (a byte-order mark dropped), or, when it is
// not valid UTF-8, one character per byte as older packages wrote it.
std::string synopsis_text(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (is_valid_utf8(bytes)) return trim(bytes);
  std::string text;
  for (unsigned char byte : bytes) append_utf8(text, byte);
  return trim(text);
}

bool is_there(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

class ItemFileReader {
 public:
  explicit ItemFileReader(PackageReader& reader) : reader_(reader) {}

  // The current layout: Files/Data/<UUID>/content.rtf, notes.rtf, synopsis.txt.
  void read_data_folders() {
    const fs::path data = reader_.root() / "Files" / "Data";
    if (!is_there(data)) return;
    const fs::path resolved = reader_.inside(data);
    if (!fs::is_directory(resolved)) return;
    for (const auto& entry : fs::directory_iterator(resolved)) {
      // The folder itself may be a link; reading judges where it really leads.
      const std::string key = entry.path().filename().string();
      if (is_there(entry.path() / "content.rtf")) set_text(key, reader_.read(entry.path() / "content.rtf"));
      if (is_there(entry.path() / "notes.rtf")) files_[key].notes_html = rtf_to_html(reader_.read(entry.path() / "notes.rtf"));
      if (is_there(entry.path() / "synopsis.txt")) files_[key].synopsis = synopsis_text(reader_.read(entry.path() / "synopsis.txt"));
    }
  }

  // Format 1.x and 2.x packages: Files/Docs/<ID>.rtf (or the <ID>.rtfd bundle's
  // TXT.rtf), <ID>_notes.rtf and <ID>_synopsis.txt. An item the current layout
  // already gave keeps what it gave.
  void read_docs_folder() {
    const fs::path docs = reader_.root() / "Files" / "Docs";
    if (!is_there(docs)) return;
    const fs::path resolved = reader_.inside(docs);
    if (!fs::is_directory(resolved)) return;
    ItemFileMap older;
    for (const auto& entry : fs::directory_iterator(resolved)) {
      const std::string name = entry.path().filename().string();
      const std::string lower = lower_ascii(name);
      const auto key = [&](std::string_view suffix) { return name.substr(0, name.size() - suffix.size()); };
      if (lower.ends_with("_notes.rtf")) {
        older[key("_notes.rtf")].notes_html = rtf_to_html(reader_.read(entry.path()));
      } else if (lower.ends_with("_synopsis.txt")) {
        older[key("_synopsis.txt")].synopsis = synopsis_text(reader_.read(entry.path()));
      } else if (lower.ends_with(".rtf")) {
        set_text(older, key(".rtf"), reader_.read(entry.path()));
      } else if (lower.ends_with(".rtfd") && is_there(entry.path() / "TXT.rtf")) {
        set_text(older, key(".rtfd"), reader_.read(entry.path() / "TXT.rtf"));
      }
    }
    files_.merge(older);  // keys already read from Files/Data stay as they were
  }

  ItemFileMap take() { return std::move(files_); }

 private:
  void set_text(const std::string& key, const std::string& content) { set_text(files_, key, content); }
  static void set_text(ItemFileMap& map, const std::string& key, const std::string& content) {
    ItemFiles& files = map[key];
    files.html = rtf_to_html(content);
    // Anything but RTF is not read; said so rather than passed over.
    files.text_unreadable = !is_rtf(content) && !trim(content).empty();
  }

  PackageReader& reader_;
  ItemFileMap files_;
};

void attach_files(std::vector<BinderItem>& binder, const ItemFileMap& files) {
  for (auto& group : binder) {
    walk_tree(group, [&](BinderItem& item, std::size_t) {
      if (const auto it = files.find(item.uuid); !item.uuid.empty() && it != files.end()) {
        item.html = it->second.html;
        item.notes_html = it->second.notes_html;
        item.synopsis = it->second.synopsis;
        item.text_unreadable = it->second.text_unreadable;
      }
      return true;
    });
  }
}

std::string package_project_name(const fs::path& package) {
  std::string name = package.filename().string();
  if (name.empty()) name = package.parent_path().filename().string();
  if (lower_ascii(name).ends_with(".scriv")) name.erase(name.size() - 6);
  name = trim(name);
  return name.empty() ? "Imported Story" : name;
}

}  // namespace

ScrivenerPackage read_scrivener_package(const fs::path& package, const PackageLimits& limits) {
  try {
    PackageReader reader(package, limits);
    ScrivenerPackage result;
    result.project_name = package_project_name(package);
    result.binder = read_binder(reader.read(find_scrivx(reader.root())));
    ItemFileReader files(reader);
    files.read_data_folders();
    files.read_docs_folder();
    attach_files(result.binder, files.take());
    return result;
  } catch (const ImportError&) {
    throw;
  } catch (const std::exception&) {
    throw ImportError(kScrivenerUnreadableMessage);
  }
}

}  // namespace vorlith::engine::import
