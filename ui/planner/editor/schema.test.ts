import { EditorState, TextSelection } from 'prosemirror-state';
import { describe, expect, it } from 'vitest';
import { parseSceneHtml, plainTextToHtml, serializeScene } from './schema';
import { listTags, wrapInStoryTag } from './storyTags';
import { documentTokens, tokensOf } from './spell/words';

const roundTrip = (html: string): string => serializeScene(parseSceneHtml(html));

describe('the scene text in the editor and back', () => {
  it.each([
    ['paragraphs and inline styles', '<p>One <strong>bold</strong> <em>it</em> <u>u</u> <s>s</s></p><p>Two</p>'],
    ['headings and alignment', '<h1>Chapter</h1><h2>Part</h2><h3>Sub</h3><p style="text-align: center;">Mid</p>'],
    ['script classes', '<p class="s-slug">INT. HALL</p><p class="s-char">ANNA</p><p class="s-dial">Go.</p>'],
    ['story tags with every data attribute', '<p>She <span class="beat-marker bm-sq" data-bm-type="sq" data-bm-id="sq-1" data-bm-label="Who?" data-bm-color="#f59e0b" data-bm-iid="bm-1-abcd">ran</span> off.</p>'],
    ['lists, quotes and rules', '<ul><li><p>a</p></li></ul><blockquote><p>q</p></blockquote><hr>'],
    ['line breaks', '<p>a<br>b</p>'],
  ])('%s survive unchanged', (_n, html) => {
    expect(roundTrip(html)).toBe(html);
  });

  it('leaves the hidden beat marker out, found by its data attribute', () => {
    expect(roundTrip('<span data-beat-id="x" style="display:none"></span><p>Text</p>')).toBe('<p>Text</p>');
  });

  it('an empty editor is an empty text; plain text becomes one paragraph per line', () => {
    expect(roundTrip('')).toBe('');
    expect(plainTextToHtml('a < b\n\nc')).toBe('<p>a &lt; b</p><p><br></p><p>c</p>');
  });

  it('runs stored text through the sanitiser on the way in', () => {
    expect(roundTrip('<p onclick="x()">a<img src=x onerror=alert(1)><a href="javascript:1">b</a></p>')).toBe('<p>ab</p>');
  });
});

describe('story tags', () => {
  const state = (html: string) => EditorState.create({ doc: parseSceneHtml(html) });
  const attrs = { type: 'plant', id: 'pp-1', label: 'Knife', color: '#0d9488', iid: 'bm-1-aaaa' };

  it('wraps words inside one paragraph and lists the tag', () => {
    const s = state('<p>The knife gleamed.</p>');
    const tr = wrapInStoryTag(s, 5, 10, attrs)!;
    const html = serializeScene(tr.doc);
    expect(html).toBe('<p>The <span class="beat-marker bm-plant" data-bm-type="plant" data-bm-id="pp-1" data-bm-label="Knife" data-bm-color="#0d9488" data-bm-iid="bm-1-aaaa">knife</span> gleamed.</p>');
    expect(listTags(tr.doc)).toEqual([{ ...attrs, text: 'knife' }]);
  });

  it('a selection across paragraphs is not wrapped', () => {
    const s = state('<p>One</p><p>Two</p>');
    expect(wrapInStoryTag(s, 2, 7, attrs)).toBeNull();
    expect(wrapInStoryTag(s.apply(s.tr.setSelection(TextSelection.create(s.doc, 2))), 2, 2, attrs)).toBeNull();
  });
});

describe('the words sent to the spell checker', () => {
  it.each([
    ['letters and apostrophes, ends stripped, typographic made straight', "‘don’t’ it's", ["don't", "it's"]],
    ['one-letter words and numbers are skipped', 'a 42 I ok', ['ok']],
    ['a word against a non-ASCII letter or a digit is not judged', 'Zoë abc123 naïve fine', ['fine']],
  ])('%s', (_n, text, words) => {
    expect(tokensOf(text, 0).map((t) => t.word)).toEqual(words);
  });

  it('positions point at the word in the document', () => {
    const doc = parseSceneHtml('<p>Hello wrold</p>');
    const [, second] = documentTokens(doc);
    expect(doc.textBetween(second!.from, second!.to)).toBe('wrold');
  });
});
