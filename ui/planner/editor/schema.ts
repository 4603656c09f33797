// The document model of a scene text. It holds exactly what scene HTML is made
// of — paragraphs (with their script class and alignment), headings, lists,
// quotes, rules, line breaks, the inline styles, links and story tags with every
// data attribute — so a text opened and saved unchanged comes back the same.
// The hidden beat marker is not part of the document: the editor takes it off
// when the scene opens and puts it back when the text is written.
import { DOMParser as PmParser, DOMSerializer, Schema, type Node as PmNode, type NodeSpec, type MarkSpec } from 'prosemirror-model';
import { sanitizeSceneFragment, type SanitizeMode } from '../../frame/sanitize';

export const SCRIPT_CLASSES = ['s-slug', 's-action', 's-char', 's-dial', 's-paren', 's-trans'] as const;
export type ScriptClass = (typeof SCRIPT_CLASSES)[number];
const ALIGNMENTS = ['left', 'center', 'right', 'justify'] as const;

function scriptClassOf(dom: HTMLElement): ScriptClass | null {
  return SCRIPT_CLASSES.find((c) => dom.classList.contains(c)) ?? null;
}

function alignOf(dom: HTMLElement): string | null {
  const align = dom.style.textAlign;
  return (ALIGNMENTS as readonly string[]).includes(align) && align !== 'left' ? align : null;
}

function blockAttrs(node: PmNode): Record<string, string> {
  const attrs: Record<string, string> = {};
  if (node.attrs['cls']) attrs['class'] = node.attrs['cls'] as string;
  if (node.attrs['align']) attrs['style'] = `text-align: ${node.attrs['align'] as string}`;
  return attrs;
}

const blockAttrSpec = { cls: { default: null }, align: { default: null } };

const nodes: Record<string, NodeSpec> = {
  doc: { content: 'block+' },
  paragraph: {
    group: 'block',
    content: 'inline*',
    attrs: blockAttrSpec,
    parseDOM: [
      { tag: 'p', getAttrs: (dom: HTMLElement) => ({ cls: scriptClassOf(dom), align: alignOf(dom) }) },
      // A div holding only text and inline elements is a paragraph; one holding blocks gives way to them.
      { tag: 'div', getAttrs: (dom: HTMLElement) => ([...dom.children].some((c) => /^(P|DIV|H[1-6]|UL|OL|BLOCKQUOTE|HR)$/.test(c.tagName)) ? false : { cls: scriptClassOf(dom), align: alignOf(dom) }) },
    ],
    toDOM: (node) => ['p', blockAttrs(node), 0],
  },
  heading: {
    group: 'block',
    content: 'inline*',
    attrs: { level: { default: 2 }, ...blockAttrSpec },
    defining: true,
    parseDOM: [1, 2, 3, 4, 5, 6].map((level) => ({ tag: `h${level}`, getAttrs: (dom: HTMLElement) => ({ level, cls: null, align: alignOf(dom) }) })),
    toDOM: (node) => [`h${node.attrs['level'] as number}`, blockAttrs(node), 0],
  },
  blockquote: { group: 'block', content: 'block+', defining: true, parseDOM: [{ tag: 'blockquote' }], toDOM: () => ['blockquote', 0] },
  horizontal_rule: { group: 'block', parseDOM: [{ tag: 'hr' }], toDOM: () => ['hr'] },
  bullet_list: { group: 'block', content: 'list_item+', parseDOM: [{ tag: 'ul' }], toDOM: () => ['ul', 0] },
  ordered_list: { group: 'block', content: 'list_item+', parseDOM: [{ tag: 'ol' }], toDOM: () => ['ol', 0] },
  list_item: { content: 'paragraph block*', defining: true, parseDOM: [{ tag: 'li' }], toDOM: () => ['li', 0] },
  text: { group: 'inline' },
  hard_break: { inline: true, group: 'inline', selectable: false, parseDOM: [{ tag: 'br' }], toDOM: () => ['br'] },
};

/** The data attributes of a story tag, as stored. */
export interface StoryTagAttrs {
  type: string;
  id: string;
  label: string;
  color: string;
  iid: string;
}

const marks: Record<string, MarkSpec> = {
  // A story tag: its words, with the record it ties them to.
  story_tag: {
    attrs: { type: { default: 'sq' }, id: { default: '' }, label: { default: '' }, color: { default: '#6b7280' }, iid: { default: '' } },
    inclusive: false,
    excludes: '',
    parseDOM: [
      {
        // Selected by its data, not by the class: the hidden beat marker shares none of it.
        tag: 'span[data-bm-type]',
        getAttrs: (dom: HTMLElement) => ({
          type: dom.dataset['bmType'] ?? 'sq',
          id: dom.dataset['bmId'] ?? '',
          label: dom.dataset['bmLabel'] ?? '',
          color: dom.dataset['bmColor'] ?? '#6b7280',
          iid: dom.dataset['bmIid'] ?? '',
        }),
      },
    ],
    toDOM: (mark) => {
      const a = mark.attrs as StoryTagAttrs;
      return ['span', { class: `beat-marker bm-${a.type}`, 'data-bm-type': a.type, 'data-bm-id': a.id, 'data-bm-label': a.label, 'data-bm-color': a.color, 'data-bm-iid': a.iid }, 0];
    },
  },
  link: {
    attrs: { href: {} },
    inclusive: false,
    parseDOM: [{ tag: 'a[href]', getAttrs: (dom: HTMLElement) => ({ href: dom.getAttribute('href') }) }],
    toDOM: (mark) => ['a', { href: mark.attrs['href'] as string, rel: 'noopener noreferrer' }, 0],
  },
  strong: {
    parseDOM: [{ tag: 'strong' }, { tag: 'b', getAttrs: (dom: HTMLElement) => dom.style.fontWeight !== 'normal' && null }, { style: 'font-weight', getAttrs: (v: string) => (/^(bold(er)?|[6-9]\d\d)$/.test(v) ? null : false) }],
    toDOM: () => ['strong', 0],
  },
  em: { parseDOM: [{ tag: 'i' }, { tag: 'em' }, { style: 'font-style=italic' }], toDOM: () => ['em', 0] },
  underline: { parseDOM: [{ tag: 'u' }, { style: 'text-decoration', getAttrs: (v: string) => (/underline/.test(v) ? null : false) }], toDOM: () => ['u', 0] },
  strike: { parseDOM: [{ tag: 's' }, { tag: 'strike' }, { tag: 'del' }], toDOM: () => ['s', 0] },
  highlight: { parseDOM: [{ tag: 'mark' }], toDOM: () => ['mark', 0] },
  color: {
    attrs: { color: {} },
    parseDOM: [{ style: 'color', getAttrs: (v: string) => ({ color: v }) }],
    toDOM: (mark) => ['span', { style: `color: ${mark.attrs['color'] as string}` }, 0],
  },
};

export const sceneSchema = new Schema({ nodes, marks });

const parser = PmParser.fromSchema(sceneSchema);
const serializer = DOMSerializer.fromSchema(sceneSchema);

const MARKER = /<span\b[^>]*\bdata-beat-id\s*=\s*["'][^"']*["'][^>]*>\s*<\/span>/gi;

/** Plain text as the editor shows it: one paragraph per line, empty lines kept as line breaks. */
export function plainTextToHtml(text: string): string {
  const escape = (s: string): string => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
  return text
    .split(/\r?\n/)
    .map((line) => (line === '' ? '<p><br></p>' : `<p>${escape(line)}</p>`))
    .join('');
}

/** A stored or pasted piece of HTML, through the sanitiser, as a document (the hidden beat marker left out). */
export function parseSceneHtml(html: string, mode: SanitizeMode = 'stored'): PmNode {
  const fragment = sanitizeSceneFragment(html.replace(MARKER, ''), mode);
  const holder = document.createElement('div');
  holder.appendChild(fragment);
  return parser.parse(holder, { preserveWhitespace: false });
}

/** A pasted piece, parsed for insertion. */
export function parsePastedSlice(html: string): ReturnType<typeof parser.parseSlice> {
  const fragment = sanitizeSceneFragment(html, 'paste');
  const holder = document.createElement('div');
  holder.appendChild(fragment);
  return parser.parseSlice(holder);
}

/** The document as scene HTML. Decorations (find marks, highlights, spelling) are not in the document, so never in the text. */
export function serializeScene(doc: PmNode): string {
  const holder = document.createElement('div');
  holder.appendChild(serializer.serializeFragment(doc.content));
  const html = holder.innerHTML;
  // An editor with nothing typed holds one empty paragraph: that is an empty text.
  const only = doc.childCount === 1 ? doc.firstChild : null;
  return only && only.type === sceneSchema.nodes['paragraph'] && only.content.size === 0 && !only.attrs['cls'] ? '' : html;
}

/** The plain text of a document, paragraphs on their own lines. */
export function docText(doc: PmNode): string {
  const lines: string[] = [];
  doc.descendants((node) => {
    if (node.isTextblock) {
      lines.push(node.textBetween(0, node.content.size, '', '\n'));
      return false;
    }
    return true;
  });
  return lines.join('\n');
}
