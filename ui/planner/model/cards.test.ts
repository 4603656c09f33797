import { describe, expect, it } from 'vitest';
import { cardKind, DescriptorCache, psychToDescriptor, techniqueToDescriptor, withSlotOverrides } from './cards';
import { changeListType, changeTimeCraftSubtype, encodeNoteList, encodeTimeCraft, newNoteList, parseNoteList, parseTimeCraft } from './encodings';

describe('card ids', () => {
  it.each([
    [12, 'technique'],
    [-1, 'builtIn'],
    [-10, 'builtIn'],
    [-11, 'unknown'],
    [-100000, 'unknown'],
    [-100007, 'psych'],
    [1.5, 'unknown'],
  ])('%d is a %s card', (id, kind) => expect(cardKind(id)).toBe(kind));

  it('starts the cache with the ten built-in kinds', () => {
    const cache = new DescriptorCache();
    expect(cache.get(-8)).toMatchObject({ name: 'Time Craft', categoryName: 'STRUCTURAL', lensColor: '#64748b', techniqueNumber: '—' });
    expect(cache.get(-2)?.lensColor).toBeNull();
    expect(cache.has(-11)).toBe(false);
  });
});

describe('descriptors from the service', () => {
  it('maps a psych card: logic 6 is "Static", empathy 7 is "High"', () => {
    expect(
      psychToDescriptor({ id: 7, title: 'Shame', cardNum: 'P-7', lensName: 'The Self', lensColor: '#7c3aed', powerLogic: 6, powerEmpathy: 7, powerSuspense: 8, definition: 'd' }),
    ).toEqual({
      id: -100007, name: 'Shame', techniqueNumber: 'P-7', categoryName: 'The Self', lensColor: '#7c3aed',
      pacingDelta: 'Static', cognitiveLoad: 'High', powerSuspense: 8, definition: 'd',
    });
    expect(psychToDescriptor({ id: 1, powerLogic: 3, powerEmpathy: 2 })).toMatchObject({ pacingDelta: 'Deceleration', cognitiveLoad: 'Low', name: '' });
    expect(psychToDescriptor({ id: 1, powerLogic: 9 })).toMatchObject({ pacingDelta: 'Acceleration', cognitiveLoad: null });
  });

  it('maps a technique record with defaults for missing members, and refuses one without an id', () => {
    expect(techniqueToDescriptor({ id: 3, name: 'Ticking Clock', techniqueNumber: '12', pacingDelta: 'Fast' })).toEqual({
      id: 3, name: 'Ticking Clock', techniqueNumber: '12', categoryName: '', lensColor: null,
      pacingDelta: null, cognitiveLoad: null, powerSuspense: null, definition: '',
    });
    expect(techniqueToDescriptor({ name: 'x' })).toBeNull();
    expect(techniqueToDescriptor({ id: -4 })).toBeNull();
  });

  it('lets a slot override speed, weight and tension', () => {
    const base = techniqueToDescriptor({ id: 3, pacingDelta: 'Static', cognitiveLoad: 'Low', powerSuspense: 2 })!;
    expect(withSlotOverrides(base, { s: 'Acceleration', t: 5 })).toMatchObject({ pacingDelta: 'Acceleration', cognitiveLoad: 'Low', powerSuspense: 5 });
    expect(withSlotOverrides(base, {})).toBe(base);
  });
});

describe('card-kind encodings', () => {
  it('reads Time Craft fields with missing ones empty, and keeps separators inside the notes', () => {
    expect(parseTimeCraft('Flashback\u001f1990')).toEqual({ subtype: 'Flashback', from: '1990', to: '', notes: '' });
    const value = { subtype: 'Time Jump', from: 'a', to: 'b', notes: 'x\u001fy' };
    expect(parseTimeCraft(encodeTimeCraft(value))).toEqual(value);
    expect(changeTimeCraftSubtype(value, 'Timeframe')).toEqual({ subtype: 'Timeframe', from: '', to: '', notes: 'x\u001fy' });
  });

  it('reads a Note/List, treating anything unusable as an empty note', () => {
    const list = { t: 'check', i: [{ x: 'Buy rope', c: true }] };
    expect(parseNoteList(encodeNoteList(list))).toEqual(list);
    for (const bad of [null, '', '[]', '{"t":1,"i":[]}', '{"t":"note"}']) {
      expect(parseNoteList(bad)).toEqual({ t: 'note', i: [] });
    }
    expect(parseNoteList('{"t":"bullet","i":[{"x":3},null]}').i).toEqual([{ x: '', c: false }, { x: '', c: false }]);
    expect(newNoteList('scene').i).toHaveLength(6);
  });

  it('keeps the prose of a scene that became a Note/List or a Time Craft card, as the note and the notes', () => {
    expect(parseNoteList('<p>She waits at the <b>pier</b>.</p>')).toEqual({ t: 'note', i: [{ x: 'She waits at the pier.', c: false }] });
    expect(parseTimeCraft('She waits at the pier.')).toEqual({ subtype: '', from: '', to: '', notes: 'She waits at the pier.' });
    expect(parseTimeCraft('Flashback')).toEqual({ subtype: 'Flashback', from: '', to: '', notes: '' });
  });

  it.each([
    ['Note over written items asks, and leaves one empty item', { t: 'check', i: [{ x: 'Rope', c: true }] }, 'note', { t: 'note', i: [{ x: '', c: false }] }, true],
    ['Note over empty items does not ask', { t: 'bullet', i: [{ x: ' ', c: false }] }, 'note', { t: 'note', i: [{ x: '', c: false }] }, false],
    ['Scene Requirements on a list without items brings the checklist', { t: 'bullet', i: [] }, 'scene', newNoteList('scene'), false],
    ['Scene Requirements keeps written items', { t: 'bullet', i: [{ x: 'Rope', c: false }] }, 'scene', { t: 'scene', i: [{ x: 'Rope', c: false }] }, false],
    ['another type keeps the items', { t: 'note', i: [{ x: 'Rope', c: false }] }, 'num', { t: 'num', i: [{ x: 'Rope', c: false }] }, false],
    ['another type starts with one empty item', { t: 'note', i: [] }, 'check', { t: 'check', i: [{ x: '', c: false }] }, false],
  ] as const)('changing the list type: %s', (_name, list, type, expected, asks) => {
    expect(changeListType({ t: list.t, i: [...list.i] }, type)).toEqual({ list: expected, asks });
  });
});
