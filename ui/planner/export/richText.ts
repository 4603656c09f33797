// Matter pages carry rich text that may come from a project file: only
// paragraphs, line breaks, bold, italic and underline survive, with no attributes.
import DOMPurify from 'dompurify';

const ALLOWED_TAGS = ['p', 'div', 'br', 'b', 'strong', 'i', 'em', 'u'];

export function cleanPageHtml(html: string): string {
  return DOMPurify.sanitize(html, { ALLOWED_TAGS, ALLOWED_ATTR: [] });
}
