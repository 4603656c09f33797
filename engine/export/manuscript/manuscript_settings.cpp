/*
 * Turns the board's stored compileMeta and the dialog's options JSON into CompileSettings, and
 * holds the small text rules the manuscript writers share. compile_settings first builds pages
 * from older loose text fields when compileMeta has no pages array. It then applies compileMeta
 * and options through apply_meta, in that order, so a key present in options overrides the stored
 * one. Title, structure, unticked beats and watermark come from options alone. Unknown or wrongly
 * typed values fall back to defaults rather than failing.
 */
#include <vector>

#include "engine/export/manuscript/manuscript.h"
#include "engine/export/text_util.h"

namespace vorlith::engine::exporting {

namespace {

// Gives an empty string for a non-object, a missing key or a non-string value alike, which is why
// apply_meta checks contains before calling it.
std::string text_of(const Json& object, const char* key) {
  if (!object.is_object()) return {};
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The match is exact and case-sensitive: with allowed {"center","left"}, "Left" gives the
// fallback.
std::string one_of(const Json& object, const char* key, std::initializer_list<const char*> allowed,
                   const char* fallback) {
  const std::string value = text_of(object, key);
  for (const char* candidate : allowed) {
    if (value == candidate) return value;
  }
  return fallback;
}

// Each trimmed, non-empty line becomes one escaped paragraph and blank lines vanish: "a\n\nb"
// gives "<p>a</p><p>b</p>".
std::string paragraphs_html(const std::string& text) {
  std::string html;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = trim(std::string_view(text).substr(start, end - start));
    if (!line.empty()) html += "<p>" + xml_escape(line) + "</p>";
    start = end + 1;
  }
  return html;
}

// Enumerated fields are narrowed to their allowed words; title and html are taken as stored.
MatterPage page_from(const Json& record) {
  MatterPage page;
  page.id = text_of(record, "id");
  page.kind = one_of(record, "kind", {"front", "back"}, "front");
  page.title = text_of(record, "title");
  page.html = text_of(record, "html");
  page.align = one_of(record, "align", {"center", "left"}, "center");
  page.vertical = one_of(record, "vertical", {"middle", "top"}, "middle");
  page.size = one_of(record, "size", {"small", "normal", "large"}, "normal");
  return page;
}

// Only keys that are present change settings, which lets the second call layer options over
// compileMeta. A present key of the wrong type resets to the default: a numeric author becomes
// empty, and a non-boolean includeToc becomes false.
void apply_meta(CompileSettings& settings, const Json& meta) {
  if (!meta.is_object()) return;
  if (meta.contains("author")) settings.author = text_of(meta, "author");
  if (meta.contains("contact")) settings.contact = text_of(meta, "contact");
  // A pages array replaces the earlier list as a whole, including pages built from older texts;
  // records that are not objects are skipped.
  if (meta.contains("pages") && meta["pages"].is_array()) {
    settings.pages.clear();
    for (const auto& record : meta["pages"]) {
      if (record.is_object()) settings.pages.push_back(page_from(record));
    }
  }
  if (meta.contains("headingStyle")) {
    const std::string style = one_of(meta, "headingStyle", {"number", "name", "both"}, "number");
    settings.heading = style == "name"   ? HeadingStyle::Name
                       : style == "both" ? HeadingStyle::Both
                                         : HeadingStyle::Number;
  }
  if (meta.contains("separator")) {
    // Any separator other than "blank" means Hash, and any font other than "courier" means Times.
    settings.separator = text_of(meta, "separator") == "blank" ? Separator::Blank : Separator::Hash;
  }
  if (meta.contains("font")) settings.font = text_of(meta, "font") == "courier" ? Font::Courier : Font::Times;
  if (meta.contains("includeToc"))
    settings.include_toc = meta["includeToc"].is_boolean() && meta["includeToc"].get<bool>();
}

// Floating-point numbers, null and missing values all give the fallback.
long integer_of(const Json& value, long fallback) { return value.is_number_integer() ? value.get<long>() : fallback; }

}  // namespace

// Each older key yields a page only when its trimmed text is non-empty. Ids count the pages made
// so far, so they run mp-older-1, -2, … with no gaps. Front pages come first, in a fixed order.
std::vector<MatterPage> pages_from_older_texts(const Json& meta) {
  std::vector<MatterPage> pages;
  const auto add = [&](const char* key, const char* kind, std::string title, const char* align, const char* vertical,
                       const char* size, bool bold_title) {
    const std::string text = text_of(meta, key);
    if (trim(text).empty()) return;
    MatterPage page;
    page.id = "mp-older-" + std::to_string(pages.size() + 1);
    page.kind = kind;
    page.title = title;
    // Only acknowledgements and the author page get a bold title line; both the title and the text
    // are escaped.
    page.html =
        (bold_title ? "<p><strong>" + xml_escape(title) + "</strong></p>" : std::string()) + paragraphs_html(text);
    page.align = align;
    page.vertical = vertical;
    page.size = size;
    pages.push_back(std::move(page));
  };
  const std::string author = trim(text_of(meta, "author"));
  add("copyrightPage", "front", "Copyright", "center", "middle", "small", false);
  add("dedication", "front", "Dedication", "center", "middle", "normal", false);
  add("epigraph", "front", "Epigraph", "center", "middle", "normal", false);
  add("acknowledgements", "back", "Acknowledgements", "left", "top", "normal", true);
  add("aboutAuthor", "back", "About the Author", "left", "top", "normal", true);
  add("alsoBy", "back", author.empty() ? "Also by" : "Also by " + author, "center", "top", "normal", false);
  return pages;
}

CompileSettings compile_settings(const Json& board, const Json& options) {
  CompileSettings settings;
  // A missing or non-object board gives a null meta, which apply_meta ignores.
  const Json meta = board.is_object() && board.contains("compileMeta") ? board["compileMeta"] : Json();
  // An empty pages array still counts as stored pages, so the older texts are then ignored.
  if (meta.is_object() && !(meta.contains("pages") && meta["pages"].is_array())) {
    settings.pages = pages_from_older_texts(meta);
  }
  apply_meta(settings, meta);
  apply_meta(settings, options);
  settings.title = trim(text_of(options, "title"));
  // Values other than "chapters" and "board" leave structure unset, so effective_structure picks
  // it from the board.
  const std::string structure = text_of(options, "structure");
  if (structure == "chapters") settings.structure = Structure::Chapters;
  if (structure == "board") settings.structure = Structure::BoardOrder;
  if (options.is_object() && options.contains("unticked") && options["unticked"].is_array()) {
    for (const auto& key : options["unticked"]) {
      if (!key.is_object()) continue;
      // Entries without an integer slotIdx are dropped. A null or missing stackIdx becomes -1, the
      // slot itself: {"slotIdx":5,"stackIdx":null} gives (5,-1).
      const long slot = integer_of(key.value("slotIdx", Json()), -1);
      const Json stack = key.value("stackIdx", Json());
      if (slot >= 0) settings.unticked.insert({slot, integer_of(stack, -1)});
    }
  }
  if (options.is_object() && options.contains("watermark") && options["watermark"].is_object()) {
    const Json& mark = options["watermark"];
    settings.watermark = Watermark{trim(text_of(mark, "readerName")), trim(text_of(mark, "readerEmail"))};
  }
  return settings;
}

// Only 0 to 99 are written in words. For 47, kTens[4] "Forty" plus kOnes[7] gives "Forty-Seven";
// negatives and 100 or more stay as digits.
std::string number_in_words(long n) {
  static constexpr const char* kOnes[] = {
      "Zero", "One",    "Two",    "Three",    "Four",     "Five",    "Six",     "Seven",     "Eight",    "Nine",
      "Ten",  "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
  static constexpr const char* kTens[] = {"",      "",      "Twenty",  "Thirty", "Forty",
                                          "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
  if (n < 0 || n >= 100) return std::to_string(n);
  if (n < 20) return kOnes[n];
  const std::string tens = kTens[n / 10];
  return n % 10 == 0 ? tens : tens + "-" + kOnes[n % 10];
}

std::string watermark_notice(const Watermark& watermark) {
  const std::string& name = watermark.reader_name;
  const std::string& email = watermark.reader_email;
  if (name.empty() && email.empty()) return "Draft copy. Not for distribution.";
  // With both parts the result is "name (email)"; otherwise whichever part is non-empty is used.
  std::string reader = !name.empty() && !email.empty() ? name + " (" + email + ")" : name.empty() ? email : name;
  return "Draft copy for " + reader + ". Not for distribution.";
}

std::string approximate_words(std::size_t words) {
  // Rounds to the nearest thousand with half going up, and never goes below one thousand. 84520 +
  // 500 = 85020, which gives 85, so "about 85,000 words"; 0 gives "about 1,000 words".
  std::size_t thousands = (words + 500) / 1000;
  if (thousands < 1) thousands = 1;
  return "about " + with_thousands(static_cast<long long>(thousands * 1000)) + " words";
}

// ASCII letters are lowercased and digits kept. Each run of other bytes, non-ASCII included,
// becomes one hyphen.
std::string manuscript_file_name(const std::string& title, const std::string& extension) {
  std::string slug;
  for (char c : title) {
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    const bool keep = (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9');
    if (keep)
      slug += lower;
    else if (slug.empty() || slug.back() != '-')
      slug += '-';
  }
  while (!slug.empty() && slug.front() == '-') slug.erase(slug.begin());
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  // Cutting to 50 can end on a hyphen, so trailing hyphens are trimmed again. 49 a's plus " b" is
  // 51 characters, which cuts to 49 a's plus "-" and then to 49 a's.
  if (slug.size() > 50) slug.resize(50);
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  if (slug.empty()) slug = "manuscript";
  return slug + "." + extension;
}

// Takes the last word after a space or tab: "Ada Quill" gives "Quill", and a single word is
// returned whole.
std::string surname(const std::string& author) {
  const std::string trimmed = trim(author);
  const auto space = trimmed.find_last_of(" \t");
  return space == std::string::npos ? trimmed : trimmed.substr(space + 1);
}

}  // namespace vorlith::engine::exporting
