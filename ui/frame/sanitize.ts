// The one gate for scene HTML. Every place stored or pasted HTML enters the page
// (opening a scene, restoring a version, the split pane, the clipboard) runs it
// through this policy first: an allow-list of elements and attributes, links
// only to the web or mail, no script or style at all, no remote images.
import createDOMPurify, { type Config } from 'dompurify';

const ELEMENTS = ['p', 'br', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'strong', 'b', 'em', 'i', 'u', 's', 'mark', 'span', 'a', 'ul', 'ol', 'li', 'blockquote', 'hr', 'div'];

/** Attributes the scene text carries: story tags, the hidden beat marker, links, alignment. */
const ATTRIBUTES = ['class', 'style', 'href', 'title', 'data-beat-id', 'data-bm-type', 'data-bm-id', 'data-bm-label', 'data-bm-color', 'data-bm-iid'];

/** The only inline styles kept: none of them can fetch anything or cover the page. */
const STYLE_PROPERTIES = new Set(['text-align', 'font-weight', 'font-style', 'text-decoration', 'text-decoration-line', 'color', 'display']);

const LINK_PROTOCOLS = new Set(['http:', 'https:', 'mailto:']);

/** The policy's name, for the reader who meets it in a log or a test. */
export const SCENE_HTML_POLICY = 'scene-html';

export type SanitizeMode = 'stored' | 'paste';

/** A link target the text may keep: an absolute http, https or mailto URL, judged after parsing. */
export function safeHref(value: string): string | null {
  let url: URL;
  try {
    url = new URL(value.trim());
  } catch {
    return null;
  }
  return LINK_PROTOCOLS.has(url.protocol) ? url.href : null;
}

function keptStyle(style: string): string {
  const kept: string[] = [];
  for (const declaration of style.split(';')) {
    const colon = declaration.indexOf(':');
    if (colon < 0) continue;
    const property = declaration.slice(0, colon).trim().toLowerCase();
    const value = declaration.slice(colon + 1).trim();
    // No function values at all: url(), image-set(), expression() could all reach out.
    if (!STYLE_PROPERTIES.has(property) || !value || /[()\\<>]/.test(value)) continue;
    kept.push(`${property}: ${value}`);
  }
  return kept.join('; ');
}

// A light text colour pasted from a dark page would be invisible on the page.
function isPale(color: string): boolean {
  const rgb = /^rgba?\(\s*(\d+)[\s,]+(\d+)[\s,]+(\d+)/i.exec(color);
  if (rgb) return [rgb[1], rgb[2], rgb[3]].every((c) => Number(c) > 200);
  const hex = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(color.trim());
  if (!hex) return /^white$/i.test(color.trim());
  const digits = hex[1]!.length === 3 ? [...hex[1]!].map((d) => d + d) : (hex[1]!.match(/../g) as string[]);
  return digits.every((d) => parseInt(d, 16) > 200);
}

/** What a pasted element keeps of its inline style: bold, italic, underline, centre/right/justify, a readable colour. */
function pastedStyle(element: HTMLElement): string {
  const s = element.style;
  const kept: string[] = [];
  const weight = s.fontWeight;
  if (weight === 'bold' || weight === 'bolder' || Number(weight) >= 600) kept.push('font-weight: bold');
  if (s.fontStyle === 'italic') kept.push('font-style: italic');
  if (/underline/.test(s.textDecoration || s.textDecorationLine)) kept.push('text-decoration: underline');
  if (['center', 'right', 'justify'].includes(s.textAlign)) kept.push(`text-align: ${s.textAlign}`);
  if (s.color) kept.push(`color: ${isPale(s.color) ? '#1e293b' : s.color}`);
  return keptStyle(kept.join(';'));
}

const purifier = createDOMPurify(window);
let mode: SanitizeMode = 'stored';

purifier.addHook('uponSanitizeAttribute', (_node, data) => {
  if (mode === 'paste' && (data.attrName === 'data-beat-id' || data.attrName.startsWith('data-bm-'))) data.keepAttr = false;
});

purifier.addHook('afterSanitizeAttributes', (node) => {
  if (!(node instanceof window.HTMLElement)) return;
  const href = node.getAttribute('href');
  if (href !== null) {
    const safe = safeHref(href);
    if (safe === null) node.removeAttribute('href');
    else node.setAttribute('href', safe);
  }
  if (node.tagName === 'A' && node.hasAttribute('href')) node.setAttribute('rel', 'noopener noreferrer');
  if (mode === 'paste') {
    node.removeAttribute('class');
    const style = node.hasAttribute('style') ? pastedStyle(node) : '';
    if (style) node.setAttribute('style', style);
    else node.removeAttribute('style');
    return;
  }
  const style = node.getAttribute('style');
  if (style !== null) {
    const kept = keptStyle(style);
    if (kept) node.setAttribute('style', kept);
    else node.removeAttribute('style');
  }
});

function config(): Config {
  return {
    ALLOWED_TAGS: ELEMENTS,
    ALLOWED_ATTR: [...ATTRIBUTES, 'rel'],
    ALLOW_DATA_ATTR: false,
    ALLOW_ARIA_ATTR: false,
    // Elements outside the list give way to their children; these go whole.
    FORBID_CONTENTS: ['script', 'style', 'template', 'noscript', 'iframe', 'object', 'embed', 'svg', 'math', 'title', 'head', 'textarea', 'select', 'xmp', 'noembed', 'noframes'],
    KEEP_CONTENT: true,
  };
}

/** Stored or pasted scene HTML made safe to put in the page, as HTML text. */
export function sanitizeSceneHtml(html: string, as: SanitizeMode = 'stored'): string {
  mode = as;
  try {
    return purifier.sanitize(html, config()) as string;
  } finally {
    mode = 'stored';
  }
}

/** The same, as a fragment ready to be parsed into the editor. */
export function sanitizeSceneFragment(html: string, as: SanitizeMode = 'stored'): DocumentFragment {
  mode = as;
  try {
    return purifier.sanitize(html, { ...config(), RETURN_DOM_FRAGMENT: true }) as DocumentFragment;
  } finally {
    mode = 'stored';
  }
}
