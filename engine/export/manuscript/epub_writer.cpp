/*
 * Turns a manuscript into the parts of an EPUB 3 book, and checks cover images. epub_package first
 * builds a list of Document records in reading order: cover, draft notice, title page, front
 * matter, chapters and back matter, each wrapped in a full XHTML page by xhtml. That one list then
 * drives the contents navigation, the manifest and the spine, so their order and ids agree.
 * Chapter and matter bodies come from chapter_body and matter_body, which share append_runs for
 * inline styling and use class names that style_css defines. cover_from_data_url decodes base64
 * through base64_decode and hands the bytes to cover_from_bytes, which picks the media type from
 * the file signature.
 */
#include "engine/export/manuscript/epub_writer.h"

#include <array>

#include "engine/export/text_util.h"

namespace vorlith::engine::exporting {

namespace {

// One XHTML page of the book; id names it in the manifest and spine, and file is its path under
// OEBPS.
struct Document {
  std::string id;
  std::string file;
  std::string nav_label;  // empty: not listed in the contents
  std::string content;
};

// Falls back to "Untitled" for an empty title; every page links the single style.css.
std::string xhtml(const std::string& title, const std::string& body, const std::string& body_class = {}) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" "
         "xml:lang=\"en\" lang=\"en\">\n<head>\n<meta charset=\"UTF-8\"/>\n<title>" +
         xml_escape(title.empty() ? "Untitled" : title) +
         "</title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"/>\n</head>\n<body" +
         (body_class.empty() ? std::string() : " class=\"" + body_class + "\"") + ">\n" + body + "</body>\n</html>\n";
}

// Nests the tags as strong, em, u from the outside in, e.g. a bold italic run "hi" becomes
// <strong><em>hi</em></strong>.
void append_runs(std::string& out, const Paragraph& paragraph) {
  for (const auto& run : paragraph) {
    std::string text = xml_escape(run.text);
    if (run.underline) text = "<u>" + text + "</u>";
    if (run.italic) text = "<em>" + text + "</em>";
    if (run.bold) text = "<strong>" + text + "</strong>";
    out += text;
  }
}

// Empty without a notice, so callers can add it unconditionally.
std::string notice_block(const Manuscript& m) {
  return m.notice ? "<p class=\"notice\">" + xml_escape(*m.notice) + "</p>\n" : std::string();
}

std::string matter_body(const MatterPage& page) {
  // The class list carries align, vertical and size, matching style_css rules such as
  // .matter.center and .matter.small; "top" and "normal" have no rule and keep the defaults.
  std::string body = "<section class=\"matter " + page.align + " " + page.vertical + " " + page.size + "\">\n";
  for (const auto& paragraph : scene_paragraphs(page.html)) {
    body += "<p>";
    append_runs(body, paragraph);
    body += "</p>\n";
  }
  return body + "</section>\n";
}

// The notice goes at the top and bottom of every chapter, and only the first two heading lines are
// shown, as h2 and h3. last adds "THE END" after the final chapter's beats.
std::string chapter_body(const Manuscript& m, const Chapter& chapter, bool last) {
  std::string body = notice_block(m);
  if (!chapter.heading.empty()) {
    body += "<h2 class=\"chapter\">" + xml_escape(chapter.heading[0]) + "</h2>\n";
    if (chapter.heading.size() > 1) body += "<h3 class=\"chapter-name\">" + xml_escape(chapter.heading[1]) + "</h3>\n";
  }
  const std::string separator =
      m.separator == Separator::Hash ? "<p class=\"sep\">#</p>\n" : "<p class=\"sep\">&#160;</p>\n";
  bool first_beat = true;
  for (const auto& beat : chapter.beats) {
    if (!first_beat) body += separator;
    bool first_paragraph = true;
    for (const auto& paragraph : beat.paragraphs) {
      // The first paragraph of each beat gets class "first", which style_css sets without indent.
      body += first_paragraph ? "<p class=\"first\">" : "<p>";
      append_runs(body, paragraph);
      body += "</p>\n";
      first_paragraph = false;
    }
    first_beat = false;
  }
  if (last) body += "<p class=\"the-end\">THE END</p>\n";
  return body + notice_block(m);
}

// The draft background is an inline SVG data URL with its special characters percent-encoded,
// tiled across the body, added only when the manuscript has a notice.
std::string style_css(const Manuscript& m) {
  std::string css =
      "body { font-family: Georgia, \"Times New Roman\", serif; line-height: 1.6; margin: 0 5%; }\n"
      "p { margin: 0; text-indent: 1.4em; }\n"
      "p.first, p.sep, p.notice, p.the-end, .matter p, .title-page p { text-indent: 0; }\n"
      "p.sep { text-align: center; margin: 1em 0; }\n"
      "h2.chapter, h3.chapter-name { text-align: center; font-weight: normal; }\n"
      "h2.chapter { margin-top: 20%; }\n"
      "h3.chapter-name { font-style: italic; margin-bottom: 2em; }\n"
      ".title-page { text-align: center; margin-top: 25%; }\n"
      ".title-page h1 { font-weight: normal; letter-spacing: 0.05em; }\n"
      ".matter.center { text-align: center; }\n"
      ".matter.left { text-align: left; }\n"
      ".matter.middle { margin-top: 30%; }\n"
      ".matter.small { font-size: 0.85em; }\n"
      ".matter.large { font-size: 1.25em; }\n"
      "p.the-end { text-align: center; margin-top: 3em; }\n"
      "p.notice { text-align: center; font-size: 0.75em; color: #808080; margin: 1em 0; }\n"
      "p.draft { text-align: center; font-size: 3em; color: #c0c0c0; text-indent: 0; margin-top: 30%; }\n"
      ".cover { margin: 0; padding: 0; text-align: center; }\n"
      ".cover img { max-width: 100%; max-height: 100vh; height: auto; }\n";
  if (m.notice) {
    css +=
        "body { background-image: url(\"data:image/svg+xml;charset=utf-8,"
        "%3Csvg xmlns='http://www.w3.org/2000/svg' width='300' height='300'%3E"
        "%3Ctext x='150' y='150' text-anchor='middle' font-family='serif' font-size='56' fill='%23c0c0c0' "
        "fill-opacity='0.25' transform='rotate(-45 150 150)'%3EDRAFT%3C/text%3E%3C/svg%3E\"); "
        "background-repeat: repeat; }\n";
  }
  return css;
}

// UTC to the second in the form YYYY-MM-DDThh:mm:ssZ, the form EPUB 3 uses for dcterms:modified;
// gmtime_r is the reentrant POSIX call.
std::string iso_seconds(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  std::array<char, 32> buffer{};
  std::strftime(buffer.data(), buffer.size(), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buffer.data();
}

const std::string& base64_alphabet() {
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  return kAlphabet;
}

// Reads six bits per character and emits a byte whenever eight or more are buffered. Example:
// "TWE=": T=19, W=22 gives buffer 1238 with 12 bits, emitting 1238>>4 = 77 ('M'); E=4 leaves 10
// bits, emitting (79236>>2)&0xFF = 97 ('a'); '=' stops, giving "Ma". Leftover bits are dropped,
// and high bits lost when the unsigned buffer wraps are never read.
std::string base64_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3 / 4);
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    // Newlines, carriage returns and spaces are skipped; any other character outside the alphabet
    // throws.
    if (c == '\n' || c == '\r' || c == ' ') continue;
    const auto position = base64_alphabet().find(c);
    if (position == std::string::npos) throw CompileError("The cover image is not valid base64 data.");
    buffer = (buffer << 6) | static_cast<unsigned>(position);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

}  // namespace

// The media type comes from the file signature: FF D8 FF for JPEG, the eight-byte PNG signature
// for PNG; anything else throws.
CoverImage cover_from_bytes(std::string bytes) {
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xFF\xD8\xFF") == 0) return {std::move(bytes), "image/jpeg"};
  if (bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1A\n", 8) == 0) return {std::move(bytes), "image/png"};
  throw CompileError("The cover must be a JPEG or PNG image.");
}

// Requires the "data:" prefix, a comma, and ";base64" before the comma. The media type the URL
// declares is not used, because cover_from_bytes decides it from the decoded bytes.
CoverImage cover_from_data_url(const std::string& data_url) {
  const auto comma = data_url.find(',');
  if (data_url.rfind("data:", 0) != 0 || comma == std::string::npos ||
      data_url.substr(0, comma).find(";base64") == std::string::npos) {
    throw CompileError("The cover must be a JPEG or PNG image.");
  }
  return cover_from_bytes(base64_decode(std::string_view(data_url).substr(comma + 1)));
}

Package epub_package(const Manuscript& m, const CoverImage* cover, const EpubIdentity& identity) {
  const std::string upper_title = to_upper(m.title);
  // The image path follows its media type; without a cover the value is never used.
  const std::string cover_file = cover && cover->media_type == "image/png" ? "images/cover.png" : "images/cover.jpg";
  std::vector<Document> documents;
  if (cover) {
    // Cover and draft pages have empty nav labels, so they are in the spine but not in the
    // contents.
    documents.push_back({"cover", "cover.xhtml", "",
                         xhtml(m.title, "<div class=\"cover\"><img src=\"" + cover_file + "\" alt=\"" +
                                            xml_escape("Cover of " + m.title) + "\"/></div>\n")});
  }
  if (m.notice) {
    documents.push_back(
        {"notice", "notice.xhtml", "", xhtml("Draft copy", "<p class=\"draft\">DRAFT</p>\n" + notice_block(m))});
  }
  std::string title_body = "<section class=\"title-page\">\n<h1>" + xml_escape(upper_title) + "</h1>\n";
  if (!m.author.empty()) title_body += "<p class=\"byline\">by " + xml_escape(m.author) + "</p>\n";
  documents.push_back({"title", "title.xhtml", "Title Page", xhtml(m.title, title_body + "</section>\n")});
  for (std::size_t k = 0; k < m.front.size(); ++k) {
    const auto& page = m.front[k];
    const std::string n = std::to_string(k + 1);
    // Front and back pages appear in the contents only when their trimmed title is non-empty;
    // their page title falls back to the book title.
    documents.push_back({"front-" + n, "front-" + n + ".xhtml", trim(page.title),
                         xhtml(page.title.empty() ? m.title : page.title, matter_body(page))});
  }
  for (std::size_t k = 0; k < m.chapters.size(); ++k) {
    const auto& chapter = m.chapters[k];
    const std::string n = std::to_string(k + 1);
    // Label fallback: heading lines joined with " · ", else the chapter name, else the book title
    // for a single chapter, else "Part n". Example: the third of five unnamed, headingless
    // chapters is "Part 3"; a lone chapter of a book with an empty title gets no label and is left
    // out of the contents.
    std::string label = join(chapter.heading, " · ");
    if (label.empty()) label = chapter.name;
    if (label.empty()) label = m.chapters.size() == 1 ? m.title : "Part " + n;
    documents.push_back(
        {"ch-" + n, "ch-" + n + ".xhtml", label, xhtml(label, chapter_body(m, chapter, k + 1 == m.chapters.size()))});
  }
  for (std::size_t k = 0; k < m.back.size(); ++k) {
    const auto& page = m.back[k];
    const std::string n = std::to_string(k + 1);
    documents.push_back({"back-" + n, "back-" + n + ".xhtml", trim(page.title),
                         xhtml(page.title.empty() ? m.title : page.title, matter_body(page))});
  }

  std::string nav_list;
  for (const auto& document : documents) {
    if (document.nav_label.empty()) continue;
    nav_list += "<li><a href=\"" + document.file + "\">" + xml_escape(document.nav_label) + "</a></li>\n";
  }
  const std::string nav =
      xhtml("Contents", "<nav epub:type=\"toc\" id=\"toc\">\n<h1>Contents</h1>\n<ol>\n" + nav_list + "</ol>\n</nav>\n");

  // id="bookid" matches unique-identifier on the package element; a notice adds " (DRAFT)" to the
  // title.
  std::string metadata = "<dc:identifier id=\"bookid\">urn:uuid:" + xml_escape(identity.uuid) + "</dc:identifier>\n" +
                         "<dc:title>" + xml_escape(m.title.empty() ? "Untitled" : m.title) +
                         (m.notice ? " (DRAFT)" : "") + "</dc:title>\n";
  if (!m.author.empty()) metadata += "<dc:creator>" + xml_escape(m.author) + "</dc:creator>\n";
  metadata += "<dc:language>en</dc:language>\n<meta property=\"dcterms:modified\">" + iso_seconds(identity.modified) +
              "</meta>\n";
  // The name="cover" meta points at the manifest id "cover-image" for readers that look for the
  // older EPUB 2 cover convention.
  if (cover) metadata += "<meta name=\"cover\" content=\"cover-image\"/>\n";
  std::string manifest =
      "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>\n"
      "<item id=\"css\" href=\"style.css\" media-type=\"text/css\"/>\n";
  if (cover) {
    manifest += "<item id=\"cover-image\" href=\"" + cover_file + "\" media-type=\"" + cover->media_type +
                "\" properties=\"cover-image\"/>\n";
  }
  // Manifest items and spine itemrefs come from the same list, so reading order is the documents'
  // order; nav.xhtml is in the manifest but not the spine.
  std::string spine;
  for (const auto& document : documents) {
    manifest +=
        "<item id=\"" + document.id + "\" href=\"" + document.file + "\" media-type=\"application/xhtml+xml\"/>\n";
    spine += "<itemref idref=\"" + document.id + "\"/>\n";
  }
  const std::string opf =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"bookid\" xml:lang=\"en\">\n"
      "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n" +
      metadata + "</metadata>\n<manifest>\n" + manifest + "</manifest>\n<spine>\n" + spine + "</spine>\n</package>\n";

  Package parts;
  // The true third member marks the part as stored, which the mimetype needs as the first entry of
  // the archive; the cover image is packaged the same way.
  parts.push_back({"mimetype", "application/epub+zip", true});
  parts.push_back({"META-INF/container.xml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
                   "<rootfiles>\n<rootfile full-path=\"OEBPS/content.opf\" "
                   "media-type=\"application/oebps-package+xml\"/>\n</rootfiles>\n</container>\n"});
  parts.push_back({"OEBPS/content.opf", opf});
  parts.push_back({"OEBPS/nav.xhtml", nav});
  parts.push_back({"OEBPS/style.css", style_css(m)});
  if (cover) parts.push_back({"OEBPS/" + cover_file, cover->bytes, true});
  // Documents are moved into the parts; the list is not read afterwards.
  for (auto& document : documents) parts.push_back({"OEBPS/" + document.file, std::move(document.content)});
  return parts;
}

}  // namespace vorlith::engine::exporting
