import { describe, expect, it } from 'vitest';
import { barsOf, chevronsOf, cycledSwt, faceOf, noteListSummary, partsShown, plainPreview, safePhotoUrl, stackCountText, swtAfterDot, withCharacter, wordTargetOf, type CardFace, type CardPart } from './cardFaces';
import type { Density } from './viewState';

const ALL: CardPart[] = [
  'statusChip', 'duplicate', 'moveToBoard', 'title', 'text', 'chapterLabel', 'timeCraftFields', 'timeCraftSubtype', 'noteListEditor', 'noteListSummary',
  'photo', 'chapterActRow', 'characters', 'location', 'arcLinks', 'footer', 'wordTargetShort', 'identity', 'stackIndicators', 'ghosts',
];

// What each card kind shows at each density: exactly these parts, no others.
const TABLE: [CardFace, Density, CardPart[]][] = [
  ['scene', 'full', ['statusChip', 'duplicate', 'moveToBoard', 'title', 'text', 'chapterActRow', 'characters', 'location', 'arcLinks', 'footer', 'identity', 'stackIndicators', 'ghosts']],
  ['scene', 'mini', ['statusChip', 'duplicate', 'moveToBoard', 'title', 'text', 'characters', 'footer', 'identity', 'stackIndicators', 'ghosts']],
  ['scene', 'compact', ['moveToBoard', 'title', 'wordTargetShort', 'stackIndicators']],
  ['chapterHeader', 'full', ['title', 'chapterLabel', 'arcLinks', 'footer', 'identity', 'stackIndicators', 'ghosts']],
  ['chapterHeader', 'mini', ['title', 'footer', 'identity', 'stackIndicators', 'ghosts']],
  ['chapterHeader', 'compact', ['title', 'wordTargetShort', 'stackIndicators']],
  ['timeCraft', 'full', ['moveToBoard', 'title', 'timeCraftFields', 'chapterActRow', 'characters', 'location', 'arcLinks', 'footer', 'identity', 'stackIndicators', 'ghosts']],
  ['timeCraft', 'mini', ['moveToBoard', 'title', 'timeCraftSubtype', 'characters', 'footer', 'identity', 'stackIndicators', 'ghosts']],
  ['timeCraft', 'compact', ['moveToBoard', 'title', 'wordTargetShort', 'timeCraftSubtype', 'stackIndicators']],
  ['noteList', 'full', ['statusChip', 'duplicate', 'moveToBoard', 'noteListEditor', 'chapterActRow', 'characters', 'location', 'arcLinks', 'footer', 'identity', 'stackIndicators', 'ghosts']],
  ['noteList', 'mini', ['statusChip', 'duplicate', 'moveToBoard', 'noteListEditor', 'characters', 'footer', 'identity', 'stackIndicators', 'ghosts']],
  ['noteList', 'compact', ['moveToBoard', 'title', 'wordTargetShort', 'noteListSummary', 'stackIndicators']],
  ['photo', 'full', ['moveToBoard', 'title', 'photo', 'text', 'chapterActRow', 'characters', 'location', 'arcLinks', 'footer', 'identity', 'stackIndicators', 'ghosts']],
  ['photo', 'mini', ['moveToBoard', 'title', 'text', 'characters', 'footer', 'identity', 'stackIndicators', 'ghosts']],
  ['photo', 'compact', ['moveToBoard', 'title', 'wordTargetShort', 'stackIndicators']],
];

describe('what a card shows', () => {
  it.each(TABLE)('a %s card at %s density', (face, density, parts) => {
    const shown = partsShown(face, density);
    expect(ALL.filter((p) => shown.has(p))).toEqual(ALL.filter((p) => parts.includes(p)));
  });

  it('the orphan lane draws compact cards, whatever the density', () => {
    expect([...partsShown('scene', 'full', true)].sort()).toEqual([...partsShown('scene', 'compact')].sort());
  });

  it.each([
    [-1, 'scene'],
    [-2, 'chapterHeader'],
    [-5, 'scene'],
    [-8, 'timeCraft'],
    [-9, 'noteList'],
    [-10, 'photo'],
    [42, 'scene'],
    [-100007, 'scene'],
  ] as const)('card %i has the %s face', (card, face) => expect(faceOf(card)).toBe(face));
});

describe('the three bars', () => {
  it.each([
    [{ pacingDelta: 'Acceleration', cognitiveLoad: 'High', powerSuspense: 5 }, { speed: 3, demand: 3, tension: 3 }],
    [{ pacingDelta: 'Static', cognitiveLoad: 'Medium', powerSuspense: 3 }, { speed: 2, demand: 2, tension: 2 }],
    [{ pacingDelta: 'Deceleration', cognitiveLoad: 'Low', powerSuspense: 2 }, { speed: 1, demand: 1, tension: 1 }],
    [{ pacingDelta: null, cognitiveLoad: null, powerSuspense: 4 }, { speed: 0, demand: 0, tension: 3 }],
    [{ pacingDelta: null, cognitiveLoad: null, powerSuspense: 1 }, { speed: 0, demand: 0, tension: 1 }],
    [{ pacingDelta: null, cognitiveLoad: null, powerSuspense: null }, { speed: 0, demand: 0, tension: 0 }],
  ] as const)('%o lights %o', (d, bars) => expect(barsOf(d)).toEqual(bars));

  it('tension dots store 2, 3 and 5; the lit top dot again clears the row and keeps the others', () => {
    const none = { speed: 0, demand: 0, tension: 0 };
    expect(swtAfterDot(none, 'tension', 1)).toEqual({ t: 2 });
    expect(swtAfterDot(none, 'tension', 2)).toEqual({ t: 3 });
    expect(swtAfterDot(none, 'tension', 3)).toEqual({ t: 5 });
    expect(swtAfterDot({ speed: 2, demand: 1, tension: 3 }, 'tension', 3)).toEqual({ s: 'Static', w: 'Low' });
    expect(swtAfterDot(none, 'speed', 3)).toEqual({ s: 'Acceleration' });
  });

  it('the stack panel cycles each bar, and a tension of 4 goes to none', () => {
    expect(cycledSwt(null, 'speed')).toEqual({ s: 'Acceleration' });
    expect(cycledSwt({ s: 'Deceleration' }, 'speed')).toEqual({});
    expect(cycledSwt({ w: 'High' }, 'weight')).toEqual({ w: 'Medium' });
    expect(cycledSwt({ t: 3 }, 'tension')).toEqual({ t: 5 });
    expect(cycledSwt({ t: 4, s: 'Static' }, 'tension')).toEqual({ s: 'Static' });
  });
});

describe('the card fields', () => {
  it('previews scene text as plain words: markup, scripts and the beat marker never reach the page', () => {
    const html = '<span data-beat-id="b-1" style="display:none"></span><p>She <b>runs</b>.</p><p>Rain.<img src=x onerror="window.hit=1"></p><script>window.hit=2</script>';
    expect(plainPreview(html)).toBe('She runs. Rain.');
    expect((window as unknown as { hit?: number }).hit).toBeUndefined();
    expect(plainPreview('x'.repeat(150))).toHaveLength(100);
    expect(plainPreview(null)).toBe('');
  });

  it.each([
    ['data:image/png;base64,iVBORw0KGgo=', true],
    ['data:image/jpeg;base64,/9j/4AAQ', true],
    ['data:image/webp;base64,UklGR', true],
    ['data:image/svg+xml;base64,PHN2Zz4=', false],
    ['data:image/png;base64,abc" onerror="x', false],
    ['https://example.com/a.png', false],
    ['javascript:alert(1)', false],
  ])('a photo %s is shown: %s', (url, ok) => expect(safePhotoUrl(url) !== null).toBe(ok));

  it('adds a typed character without trailing commas, once; an empty name does nothing', () => {
    const list = ['Ann'];
    expect(withCharacter(list, 'Bo, ')).toEqual(['Ann', 'Bo']);
    expect(withCharacter(list, ' Ann ')).toBe(list);
    expect(withCharacter(list, ',')).toBe(list);
  });

  it.each([
    ['1200', 1200],
    [' 5 ', 5],
    ['0', null],
    ['-3', null],
    ['2.5', null],
    ['abc', null],
    ['', null],
  ])('word target "%s" is stored as %s', (typed, stored) => expect(wordTargetOf(typed)).toBe(stored));

  it('reads stack and list summaries', () => {
    expect(stackCountText(2)).toBe('×3 cards');
    expect(noteListSummary({ t: 'check', i: [{ x: 'a', c: true }, { x: 'b', c: false }] })).toEqual({ count: '1 / 2', type: 'Checkboxes' });
    expect(noteListSummary({ t: 'bullet', i: [{ x: 'a', c: false }] })).toEqual({ count: '1 item', type: 'Bullets' });
  });
});

describe('the Time Craft chevrons', () => {
  it.each([
    ['Flashback', 'back back back back back'],
    ['Retrospective Framing', 'back back back back back'],
    ['Time Jump', 'back forward back forward back'],
    ['Timeframe', 'back forward back forward back'],
    ['Flash Forward', 'forward forward forward forward forward'],
    ['', 'forward forward forward forward forward'],
  ])('%s', (subtype, expected) => {
    expect(chevronsOf(subtype).join(' ')).toBe(expected);
  });
});
