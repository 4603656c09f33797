/*
 * Builds the parts of a Word (Office Open XML) package for a manuscript as strings. docx_package
 * writes the content types, relationships and core properties itself, and calls document_xml,
 * styles_xml and the header helpers for the other parts. document_xml walks the title page, front
 * matter, optional contents list, chapters, closing line and back matter, turning each into
 * paragraphs through append_paragraph and append_runs_paragraph. Those two share
 * paragraph_properties and append_run for the w:pPr and w:r markup. The relationship ids in the
 * section properties must match those in the document relationships, and both sides add the
 * first-page header and the footers only when the manuscript carries a notice.
 */
#include "engine/export/manuscript/docx_writer.h"

#include "engine/export/text_util.h"

namespace vorlith::engine::exporting {

namespace {

constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPackageRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
// Prefix only: callers append the part's own suffix, e.g. "document.main+xml" or "header+xml".
constexpr const char* kWordMime = "application/vnd.openxmlformats-officedocument.wordprocessingml.";

// Paragraph layout; members are written in the schema's order inside w:pPr.
struct ParagraphStyle {
  bool page_break = false;
  // before and after are in twentieths of a point (1440 = one inch); line is in 240ths of a line
  // under lineRule auto, so 240 is single and 480 double spacing.
  int before = 0;
  int after = 0;
  int line = 0;  // 0: inherit
  // First-line indent in twentieths of a point; 720 is half an inch.
  int first_line = 0;
  // w:jc value such as "center" or "right"; null writes no w:jc, so the inherited alignment
  // applies.
  const char* jc = nullptr;
};

// Run formatting, written in the schema's order inside w:rPr.
struct RunStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  // Hex RGB without '#', e.g. "808080" for grey.
  const char* color = nullptr;
  // Size in half-points (24 is 12 pt); 0 writes no w:sz, so the default from styles_xml applies.
  int half_points = 0;
};

// Writes only the members that are set, so a zero or null member inherits from the defaults in
// styles_xml. Example: {false, 0, 0, 240, 0, "right"} gives <w:pPr><w:spacing w:line="240"
// w:lineRule="auto"/><w:jc w:val="right"/></w:pPr>; an all-default style gives an empty string and
// no w:pPr at all.
std::string paragraph_properties(const ParagraphStyle& style) {
  std::string out;
  if (style.page_break) out += "<w:pageBreakBefore/>";
  // One w:spacing element carries all three values, since w:pPr holds a single spacing element.
  if (style.before || style.after || style.line) {
    out += "<w:spacing";
    if (style.before) out += " w:before=\"" + std::to_string(style.before) + "\"";
    if (style.after) out += " w:after=\"" + std::to_string(style.after) + "\"";
    if (style.line) out += " w:line=\"" + std::to_string(style.line) + "\" w:lineRule=\"auto\"";
    out += "/>";
  }
  if (style.first_line) out += "<w:ind w:firstLine=\"" + std::to_string(style.first_line) + "\"/>";
  if (style.jc) out += std::string("<w:jc w:val=\"") + style.jc + "\"/>";
  return out.empty() ? out : "<w:pPr>" + out + "</w:pPr>";
}

// Escapes the text and always writes a w:t, even for empty text; xml:space="preserve" keeps
// leading and trailing spaces significant.
void append_run(std::string& out, const std::string& text, const RunStyle& style) {
  out += "<w:r>";
  std::string properties;
  if (style.bold) properties += "<w:b/>";
  if (style.italic) properties += "<w:i/>";
  if (style.color) properties += std::string("<w:color w:val=\"") + style.color + "\"/>";
  if (style.half_points) {
    const std::string size = std::to_string(style.half_points);
    properties += "<w:sz w:val=\"" + size + "\"/><w:szCs w:val=\"" + size + "\"/>";
  }
  if (style.underline) properties += "<w:u w:val=\"single\"/>";
  // w:rPr is written only when at least one property is set.
  if (!properties.empty()) out += "<w:rPr>" + properties + "</w:rPr>";
  out += "<w:t xml:space=\"preserve\">";
  out += xml_escape(text);
  out += "</w:t></w:r>";
}

// Empty text writes a paragraph with no run, which the blank scene separator uses to leave one
// empty line.
void append_paragraph(std::string& out, const ParagraphStyle& style, const std::string& text,
                      const RunStyle& run = {}) {
  out += "<w:p>" + paragraph_properties(style);
  if (!text.empty()) append_run(out, text, run);
  out += "</w:p>";
}

// Each run keeps its own bold, italic and underline; half_points applies one size to every run,
// with 0 leaving the default.
void append_runs_paragraph(std::string& out, const ParagraphStyle& style, const Paragraph& paragraph,
                           int half_points = 0) {
  out += "<w:p>" + paragraph_properties(style);
  for (const auto& run : paragraph) {
    append_run(out, run.text, RunStyle{run.bold, run.italic, run.underline, nullptr, half_points});
  }
  out += "</w:p>";
}

// Each matter page is double-spaced and opens with a page break on its first paragraph; a page
// that yields no paragraphs writes nothing, not even the break.
void append_matter_page(std::string& out, const MatterPage& page) {
  const auto paragraphs = scene_paragraphs(page.html);
  // "small" maps to 20 half-points (10 pt) and "large" to 32 (16 pt); any other value gives 0, the
  // default 12 pt.
  const int size = page.size == "small" ? 20 : page.size == "large" ? 32 : 0;
  for (std::size_t k = 0; k < paragraphs.size(); ++k) {
    ParagraphStyle style;
    style.line = 480;
    style.jc = page.align == "center" ? "center" : nullptr;
    if (k == 0) {
      style.page_break = true;
      // 3600 twips (2.5 inches) above the first paragraph pushes the text down for the "middle"
      // setting.
      if (page.vertical == "middle") style.before = 3600;
    }
    append_runs_paragraph(out, style, paragraphs[k], size);
  }
}

std::string document_xml(const Manuscript& m) {
  std::string body;
  // About eight bytes of markup per word plus a fixed margin, only to limit reallocation.
  body.reserve(m.words * 8 + 4096);
  // Title page.
  const ParagraphStyle single{false, 0, 0, 240, 0, nullptr};
  // Falls back to the author's name as the single contact line when no contact lines are given;
  // with neither, the block is empty.
  const std::vector<std::string> contact =
      m.contact_lines.empty() && !m.author.empty() ? std::vector<std::string>{m.author} : m.contact_lines;
  for (const auto& line : contact) append_paragraph(body, single, line);
  append_paragraph(body, ParagraphStyle{false, 0, 0, 240, 0, "right"}, approximate_words(m.words));
  // 4800 twips before is about 3.3 inches of space between the word count and the upper-cased
  // title.
  append_paragraph(body, ParagraphStyle{false, 4800, 0, 480, 0, "center"}, to_upper(m.title));
  if (!m.author.empty()) append_paragraph(body, ParagraphStyle{false, 0, 0, 480, 0, "center"}, "by " + m.author);

  for (const auto& page : m.front) append_matter_page(body, page);

  bool any_named = false;
  // The contents list is written only when at least one chapter has heading lines, since
  // headingless chapters are left out of it.
  for (const auto& chapter : m.chapters) any_named = any_named || !chapter.heading.empty();
  if (m.include_toc && any_named) {
    // Contents starts a new page with a bold centred heading, then one line per headed chapter
    // with its lines joined by " · ", e.g. {"One", "The Storm"} gives "One · The Storm".
    append_paragraph(body, ParagraphStyle{true, 3600, 480, 480, 0, "center"}, "Contents", RunStyle{true});
    for (const auto& chapter : m.chapters) {
      if (chapter.heading.empty()) continue;
      append_paragraph(body, ParagraphStyle{false, 0, 0, 480, 0, "center"}, join(chapter.heading, " · "));
    }
  }

  // Prose is double-spaced with a half-inch first-line indent; separators are centred and
  // double-spaced.
  const ParagraphStyle prose{false, 0, 0, 480, 720, nullptr};
  const ParagraphStyle separator{false, 0, 0, 480, 0, "center"};
  // With Separator::Blank the text is empty, so the separator paragraph is a blank line with no
  // run.
  const std::string separator_text = m.separator == Separator::Hash ? "#" : "";
  bool first_chapter = true;
  for (const auto& chapter : m.chapters) {
    // Only the first heading line breaks the page and gets 2.5 inches above it; every heading line
    // gets 480 twips after and writes no line spacing.
    for (std::size_t k = 0; k < chapter.heading.size(); ++k) {
      append_paragraph(body, ParagraphStyle{k == 0, k == 0 ? 3600 : 0, 480, 0, 0, "center"}, chapter.heading[k]);
    }
    bool first_beat = true;
    for (const auto& beat : chapter.beats) {
      // True only for the very first beat when the first chapter has no heading; that beat needs
      // its own page break because no heading supplies one.
      const bool opens_body = first_chapter && first_beat && chapter.heading.empty();
      // A separator goes between beats of a chapter, and also before the first beat of each
      // headingless chapter after the first, so such chapters are still set apart. first_chapter
      // turns false after any chapter, even one without beats.
      if (!first_beat || (chapter.heading.empty() && !first_chapter)) {
        append_paragraph(body, separator, separator_text);
      }
      for (std::size_t k = 0; k < beat.paragraphs.size(); ++k) {
        ParagraphStyle style = prose;
        // Without a heading the prose still starts on its own page after the title page.
        style.page_break = opens_body && k == 0;
        append_runs_paragraph(body, style, beat.paragraphs[k]);
      }
      first_beat = false;
    }
    first_chapter = false;
  }
  // The closing line sits 960 twips (two-thirds of an inch) below the prose.
  append_paragraph(body, ParagraphStyle{false, 960, 0, 480, 0, "center"}, "THE END");
  for (const auto& page : m.back) append_matter_page(body, page);

  // Every page uses header1 through rIdHdr; the first-page and footer references are added only
  // with a notice, matching the relationships docx_package writes.
  std::string section = "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdHdr\"/>";
  if (m.notice) {
    section +=
        "<w:headerReference w:type=\"first\" r:id=\"rIdHdrFirst\"/>"
        "<w:footerReference w:type=\"default\" r:id=\"rIdFtr\"/>"
        "<w:footerReference w:type=\"first\" r:id=\"rIdFtrFirst\"/>";
  }
  // US Letter (12240 × 15840 twips = 8.5 × 11 inches) with one-inch margins; w:titlePg makes the
  // first page use the "first" header and footer.
  section +=
      "<w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
      "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"720\" "
      "w:footer=\"720\" w:gutter=\"0\"/>"
      "<w:titlePg/></w:sectPr>";
  return std::string(kXmlDeclaration) + "<w:document xmlns:w=\"" + kWordNs + "\" xmlns:r=\"" + kRelNs + "\"><w:body>" +
         body + section + "</w:body></w:document>";
}

// Sets the font and 12 pt size (24 half-points) as document defaults with zero paragraph spacing,
// so paragraphs and runs that omit these members inherit them.
std::string styles_xml(Font font) {
  const std::string face = font == Font::Courier ? "Courier New" : "Times New Roman";
  return std::string(kXmlDeclaration) + "<w:styles xmlns:w=\"" + kWordNs +
         "\"><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"" + face + "\" w:hAnsi=\"" + face + "\" w:cs=\"" +
         face +
         "\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/></w:rPr></w:rPrDefault>"
         "<w:pPrDefault><w:pPr><w:spacing w:before=\"0\" w:after=\"0\"/></w:pPr></w:pPrDefault></w:docDefaults>"
         "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
         "</w:styles>";
}

// The standard text-path shape type (a preset of VML) and a "DRAFT" shape that uses it.
std::string watermark_shape() {
  // The shape refers to the shape type by "#_x0000_t136" and draws "DRAFT" rotated 315 degrees,
  // centred on the margins, grey at 40% opacity, with a negative z-index that puts it behind the
  // text. Its v:, o: and w10: prefixes need the namespaces header_root adds when vml is true.
  return "<w:p><w:r><w:pict>"
         "<v:shapetype id=\"_x0000_t136\" coordsize=\"21600,21600\" o:spt=\"136\" adj=\"10800\" "
         "path=\"m@7,l@8,m@5,21600l@6,21600e\">"
         "<v:formulas><v:f eqn=\"sum #0 0 10800\"/><v:f eqn=\"prod #0 2 1\"/><v:f eqn=\"sum 21600 0 @1\"/>"
         "<v:f eqn=\"sum 0 0 @2\"/><v:f eqn=\"sum 21600 0 @3\"/><v:f eqn=\"if @0 @3 0\"/>"
         "<v:f eqn=\"if @0 21600 @1\"/><v:f eqn=\"if @0 0 @2\"/><v:f eqn=\"if @0 @4 21600\"/>"
         "<v:f eqn=\"mid @5 @6\"/><v:f eqn=\"mid @8 @5\"/><v:f eqn=\"mid @7 @8\"/><v:f eqn=\"mid @6 @7\"/>"
         "<v:f eqn=\"sum @6 0 @5\"/></v:formulas>"
         "<v:path textpathok=\"t\" o:connecttype=\"custom\" "
         "o:connectlocs=\"@9,0;@10,10800;@11,21600;@12,10800\" o:connectangles=\"270,180,90,0\"/>"
         "<v:textpath on=\"t\" fitshape=\"t\"/>"
         "<v:handles><v:h position=\"#0,bottomRight\" xrange=\"6629,14971\"/></v:handles>"
         "<o:lock v:ext=\"edit\" text=\"t\" shapetype=\"t\"/></v:shapetype>"
         "<v:shape id=\"VlDraftWatermark\" o:spid=\"_x0000_s2049\" type=\"#_x0000_t136\" "
         "style=\"position:absolute;margin-left:0;margin-top:0;width:468pt;height:187.2pt;rotation:315;"
         "z-index:-251657216;mso-position-horizontal:center;mso-position-horizontal-relative:margin;"
         "mso-position-vertical:center;mso-position-vertical-relative:margin\" "
         "o:allowincell=\"f\" fillcolor=\"#c0c0c0\" stroked=\"f\">"
         "<v:fill opacity=\".4\"/>"
         "<v:textpath style=\"font-family:&quot;Times New Roman&quot;;font-size:1pt\" string=\"DRAFT\"/>"
         "<w10:wrap anchorx=\"margin\" anchory=\"margin\"/></v:shape></w:pict></w:r></w:p>";
}

// Wraps header or footer content in a w:hdr or w:ftr root (tag "hdr" or "ftr") with the Word and
// relationship namespaces, plus the VML ones when the content holds the watermark shape.
std::string header_root(const std::string& tag, const std::string& content, bool vml) {
  std::string ns = std::string(" xmlns:w=\"") + kWordNs + "\" xmlns:r=\"" + kRelNs + "\"";
  if (vml) {
    ns +=
        " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\""
        " xmlns:w10=\"urn:schemas-microsoft-com:office:word\"";
  }
  return std::string(kXmlDeclaration) + "<w:" + tag + ns + ">" + content + "</w:" + tag + ">";
}

// A right-aligned line of slash-separated parts followed by the page number field. Example: author
// "Author Name", title "Cold Water", no notice gives "Name / COLD WATER / " and then the page
// number; with a notice "DRAFT / " comes first and the watermark shape precedes the paragraph.
std::string running_header(const Manuscript& m) {
  std::vector<std::string> parts;
  if (m.notice) parts.push_back("DRAFT");
  const std::string last_name = surname(m.author);
  if (!last_name.empty()) parts.push_back(last_name);
  parts.push_back(to_upper(m.title));
  std::string line = "<w:p>" + paragraph_properties(ParagraphStyle{false, 0, 0, 0, 0, "right"});
  append_run(line, join(parts, " / ") + " / ", RunStyle{});
  // Word computes the PAGE field; the "2" inside is only the cached result stored in the file.
  line += "<w:fldSimple w:instr=\" PAGE \"><w:r><w:t>2</w:t></w:r></w:fldSimple></w:p>";
  return (m.notice ? watermark_shape() : std::string()) + line;
}

// One centred grey line of notice text at the given size in half-points: 18 (9 pt) in the
// first-page header, 16 (8 pt) in the footer.
std::string notice_paragraph(const std::string& notice, int half_points) {
  std::string out;
  append_paragraph(out, ParagraphStyle{false, 0, 0, 0, 0, "center"}, notice,
                   RunStyle{false, false, false, "808080", half_points});
  return out;
}

std::string relationship(const char* id, const std::string& type, const char* target) {
  return std::string("<Relationship Id=\"") + id + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
}

}  // namespace

// The content types need an Override for each part with its own type, so header2 and footer1 are
// declared only when they are packaged.
Package docx_package(const Manuscript& m) {
  const bool watermarked = m.notice.has_value();
  std::string types =
      std::string(kXmlDeclaration) +
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/word/document.xml\" ContentType=\"" +
      kWordMime + "document.main+xml\"/><Override PartName=\"/word/styles.xml\" ContentType=\"" + kWordMime +
      "styles+xml\"/><Override PartName=\"/word/header1.xml\" ContentType=\"" + kWordMime + "header+xml\"/>";
  if (watermarked) {
    types += std::string("<Override PartName=\"/word/header2.xml\" ContentType=\"") + kWordMime +
             "header+xml\"/><Override PartName=\"/word/footer1.xml\" ContentType=\"" + kWordMime + "footer+xml\"/>";
  }
  types +=
      "<Override PartName=\"/docProps/core.xml\" "
      "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/></Types>";

  // Base for the document relationship types, e.g. kRelNs + "/header".
  const std::string office_rel = std::string(kRelNs);
  std::string package_rels =
      std::string(kXmlDeclaration) + "<Relationships xmlns=\"" + kPackageRelNs + "\">" +
      relationship("rId1", office_rel + "/officeDocument", "word/document.xml") +
      relationship("rId2", std::string(kPackageRelNs) + "/metadata/core-properties", "docProps/core.xml") +
      "</Relationships>";

  std::string document_rels = std::string(kXmlDeclaration) + "<Relationships xmlns=\"" + kPackageRelNs + "\">" +
                              relationship("rIdStyles", office_rel + "/styles", "styles.xml") +
                              relationship("rIdHdr", office_rel + "/header", "header1.xml");
  // Both footer relationships point at footer1.xml, so the same notice footer shows on the first
  // page and on all others.
  if (watermarked) {
    document_rels += relationship("rIdHdrFirst", office_rel + "/header", "header2.xml") +
                     relationship("rIdFtr", office_rel + "/footer", "footer1.xml") +
                     relationship("rIdFtrFirst", office_rel + "/footer", "footer1.xml");
  }
  document_rels += "</Relationships>";

  // Only title and author are recorded, both escaped.
  std::string core = std::string(kXmlDeclaration) +
                     "<cp:coreProperties "
                     "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                     "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                     "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:title>" +
                     xml_escape(m.title) + "</dc:title><dc:creator>" + xml_escape(m.author) +
                     "</dc:creator></cp:coreProperties>";

  // [Content_Types].xml goes first, then the package relationships and the parts they reference.
  Package parts;
  parts.push_back({"[Content_Types].xml", std::move(types)});
  parts.push_back({"_rels/.rels", std::move(package_rels)});
  parts.push_back({"docProps/core.xml", std::move(core)});
  parts.push_back({"word/document.xml", document_xml(m)});
  parts.push_back({"word/styles.xml", styles_xml(m.font)});
  parts.push_back({"word/_rels/document.xml.rels", std::move(document_rels)});
  // header1 holds the running header and, with a notice, the watermark too, so its root then needs
  // the VML namespaces.
  parts.push_back({"word/header1.xml", header_root("hdr", running_header(m), watermarked)});
  if (watermarked) {
    // header2 is the first-page header: watermark and notice, with no running header or page
    // number.
    parts.push_back(
        {"word/header2.xml", header_root("hdr", watermark_shape() + notice_paragraph(*m.notice, 18), true)});
    parts.push_back({"word/footer1.xml", header_root("ftr", notice_paragraph(*m.notice, 16), false)});
  }
  return parts;
}

}  // namespace vorlith::engine::exporting
