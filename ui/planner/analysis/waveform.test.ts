import { describe, expect, it } from 'vitest';
import { BUILT_IN_DESCRIPTORS } from '../model/cards';
import { normaliseBoard } from '../model/board';
import { normaliseDensities } from '../model/analysis/analyser';
import type { Board, CardDescriptor } from '../model/types';
import { groupsOfLabels } from '../board/tracks';
import { dropActMarker, heatOf, stepActMarker, smoothPath, tensionY, waveModel } from './waveform';

const describeCard = (id: number): CardDescriptor | undefined => BUILT_IN_DESCRIPTORS.find((d) => d.id === id);

/** One track of four slots: fast and heavy, middling, empty, slow and light; a story marker before slot 1. */
function smallBoard(extra: Record<string, unknown> = {}): Board {
  return normaliseBoard({
    id: 'b',
    slotIds: [-1, -1, null, -1],
    chapterTitles: ['Main', null, null, null],
    slotSwt: [{ s: 'Acceleration', w: 'High', t: 4 }, { s: 'Static', w: 'Medium', t: 3 }, null, { s: 'Deceleration', w: 'Low', t: 1 }],
    storyMarkers: [{ id: 'm-1', label: 'Day 2', color: '#6366f1', position: 1 }],
    actMarkers: [1, 3],
    ...extra,
  });
}

const noDensities = (board: Board) => normaliseDensities(board.slotIds.map(() => ({ senseWords: 0, senses: [0, 0, 0, 0, 0] as const })));

function model(board: Board, expanded: number[] = [], pressure: number[] = [0, 1, 1, 1]) {
  const groups = groupsOfLabels(board.chapterTitles, board.slotIds.length);
  return waveModel({ board, groups, active: groups[0] ?? null, expanded: new Set(expanded), densities: noDensities(board), pressure, describe: describeCard });
}

describe('the waveform of a small board', () => {
  it('puts every value at its golden point', () => {
    const m = model(smallBoard());
    expect(m.columns.map((c) => c.x)).toEqual([100, 328, 528, 728]);
    expect(m.speed).toEqual([{ x: 100, y: 13 }, { x: 328, y: 53 }, { x: 728, y: 93 }]);
    expect(m.weight).toEqual([{ x: 100, y: 16 }, { x: 328, y: 56 }, { x: 728, y: 96 }]);
    expect(m.tension).toEqual([{ x: 100, y: 19 }, { x: 328, y: 59 }, { x: 728, y: 99 }]);
    expect(m.pressure).toEqual([{ x: 328, y: 10 }, { x: 728, y: 10 }]);
    expect(m.empty).toEqual([{ x: 528, y: 53 }]);
    expect(m.width).toBe(828);
    expect(m.acts).toEqual([{ x: 228, marker: 0 }, { x: 628, marker: 1 }]);
    expect(m.actNames).toEqual([{ x: 114, name: 'Beginning' }, { x: 428, name: 'Middle' }, { x: 728, name: 'End' }]);
  });

  it('puts tension 4 and 5 both at the top', () => {
    expect([tensionY(1), tensionY(2), tensionY(3), tensionY(4), tensionY(5)]).toEqual([99, 99, 59, 19, 19]);
  });

  it('inserts an inline stack after its slot and shifts what follows', () => {
    const board = smallBoard({ slotStacks: [[-7, -6], null, null, null] });
    const m = model(board, [0]);
    expect(m.columns.map((c) => [c.x, c.slot, c.stack])).toEqual([[100, 0, null], [300, 0, 0], [500, 0, 1], [752, 1, null], [952, 2, null], [1152, 3, null]]);
  });

  it('draws sense lines only where a sense has values', () => {
    const board = smallBoard();
    const groups = groupsOfLabels(board.chapterTitles, 4);
    const densities = normaliseDensities([
      { senseWords: 40, senses: [4, 0, 0, 0, 0] },
      { senseWords: 40, senses: [2, 1, 0, 0, 0] },
      { senseWords: 0, senses: [0, 0, 0, 0, 0] },
      { senseWords: 10, senses: [5, 0, 0, 0, 0] },
    ]);
    const m = waveModel({ board, groups, active: groups[0] ?? null, expanded: new Set(), densities, pressure: [], describe: describeCard });
    expect(m.senses.sight).toEqual([{ x: 100, y: 16 }, { x: 328, y: 56 }]);
    expect(m.senses.sound).toEqual([{ x: 100, y: 99 }, { x: 328, y: 19 }]);
    expect(m.senses.taste).toEqual([]);
  });

  it('draws an empty wave as wide as the longest track when no track is active', () => {
    const board = smallBoard();
    const groups = groupsOfLabels(board.chapterTitles, 4);
    const m = waveModel({ board, groups, active: null, expanded: new Set(), densities: noDensities(board), pressure: [], describe: describeCard });
    expect([m.columns.length, m.width]).toEqual([0, 800]);
  });

  it('gives the heat-map its values, a blank for a card without one and for an empty slot', () => {
    const m = model(smallBoard({ slotSwt: [{ s: 'Static', t: 5 }, null, null, null] }));
    expect(m.columns.map(heatOf)).toEqual([
      { s: 0.5, w: 'none', t: 1 },
      { s: 'none', w: 'none', t: 'none' },
      { s: 'empty', w: 'empty', t: 'empty' },
      { s: 'none', w: 'none', t: 'none' },
    ]);
  });
});

describe('curves and act markers', () => {
  it('bends each curve with control points 0.45 of the gap from either end', () => {
    expect(smoothPath([{ x: 0, y: 10 }, { x: 100, y: 20 }])).toBe('M0 10 C45 10 55 20 100 20');
  });

  it('moves a dragged marker to the nearest boundary, never to 0, past the last slot or onto another', () => {
    const m = model(smallBoard());
    expect(dropActMarker(m, [1, 3], 0, 520)).toEqual([2, 3]);
    expect(dropActMarker(m, [1, 3], 0, 640)).toBeNull();
    expect(dropActMarker(m, [1, 3], 0, 10)).toBeNull();
    expect(dropActMarker(m, [1, 3], 1, 5000)).toBeNull();
  });

  it('steps a marker one slot by key, within the same bounds', () => {
    const m = model(smallBoard());
    const cases: [number[], number, 1 | -1, number[] | null][] = [
      [[1, 3], 0, 1, [2, 3]],
      [[2, 3], 0, 1, null],
      [[1, 3], 0, -1, null],
      [[1, 3], 1, 1, null],
      [[1, 3], 1, -1, [1, 2]],
    ];
    for (const [markers, index, step, expected] of cases) expect(stepActMarker(m, markers, index, step)).toEqual(expected);
  });
});
