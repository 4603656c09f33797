import { describe, expect, it } from 'vitest';
import { newBoard } from '../model/board';
import type { Board } from '../model/types';
import { buildRows, emptyRowCache, type RowCache, type RowInput } from './rowData';
import { trackKeys } from './trackKeys';
import { layoutTracks, slotNumbers, trackGroups } from './tracks';

function input(board: Board, extra: Partial<RowInput> = {}): RowInput {
  const groups = trackGroups(board);
  return { board, groups, keys: trackKeys(groups), numbers: slotNumbers(board.slotIds.length, groups, layoutTracks(groups, [])), selected: null, expanded: new Set(), arcs: [], phantoms: 0, ...extra };
}

const base: Board = {
  ...newBoard({ id: 'b', slots: 6 }),
  chapterTitles: ['One', null, null, 'Two', null, null],
  slotIds: [-1, -1, null, -1, -1, null],
  titles: ['a', 'b', null, 'c', 'd', null],
};

function build(board: Board, cache: RowCache = emptyRowCache, extra: Partial<RowInput> = {}) {
  return buildRows(input(board, extra), cache);
}

describe('row data kept between edits', () => {
  it('keeps the untouched track and the untouched cards of the edited one', () => {
    const first = build(base);
    const titles = base.titles.slice();
    titles[4] = 'renamed';
    const second = build({ ...base, titles }, first.cache);
    const [one1, two1] = [...first.rows.values()];
    const [one2, two2] = [...second.rows.values()];
    expect(one2).toBe(one1);
    expect(two2).not.toBe(two1);
    expect(two2?.slots[0]).toBe(two1?.slots[0]);
    expect(two2?.slots[1]?.title).toBe('renamed');
  });

  it('redraws the cards an insert renumbers, and counts the scenes of each track', () => {
    const first = build(base);
    const inserted: Board = { ...base, chapterTitles: ['One', null, null, null, 'Two', null, null], slotIds: [-1, -1, -1, null, -1, -1, null], titles: ['a', 'b', 'new', null, 'c', 'd', null] };
    const second = build(inserted, first.cache);
    const one = second.rows.get('One\u00000');
    expect(one?.slots.map((s) => s.label)).toEqual(['01', '02', '03', '04']);
    expect(one?.occupied).toBe(3);
    // Track "Two" moved one slot along: its cards carry new slot indices.
    expect(second.rows.get('Two\u00000')?.slots.map((s) => s.slot)).toEqual([4, 5, 6]);
  });

  it('gives the selected card and an expanded stack their own views', () => {
    const stacked: Board = { ...base, slotStacks: [[-3, -5], null, null, null, null, null], stackTitles: [['x', 'y'], null, null, null, null, null] };
    const first = build(stacked);
    const second = build(stacked, first.cache, { selected: 1, expanded: new Set([0]) });
    const views = second.rows.get('One\u00000')?.slots ?? [];
    expect(views[0]).toMatchObject({ expanded: true, stackCards: [-3, -5], stackTitles: ['x', 'y'] });
    expect(views[1]?.selected).toBe(true);
    expect(second.rows.get('Two\u00000')).toBe(first.rows.get('Two\u00000'));
  });
});
