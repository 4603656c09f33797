import { describe, expect, it } from 'vitest';
import {
  addBoard,
  canImport,
  chaptersOf,
  depthChoices,
  initialRouting,
  previewFor,
  removeBoard,
  renameBoard,
  leftOut,
  leftOutMessage,
  routingForEngine,
  setDepth,
  setMode,
  setTarget,
  toggleChapter,
  type RoutingState,
} from './routing';
import { chaptersAtDepth, previewOf } from './scrivener';
import { novelBinder, novelRead } from './testdata/novelBinder';

const DRAFT = 0;
const RESEARCH = 1;
const CAST = 2;
const TRASH = 3;

const targets = (state: RoutingState) => state.routes.map((r) => r.target);

describe('initial routing', () => {
  it('takes the targets by role from the engine: manuscript to "Manuscript", excluded groups skipped, the rest to "Other"', () => {
    const state = initialRouting(novelRead);
    expect(state.boards).toEqual([
      { id: 'manuscript', name: 'Manuscript' },
      { id: 'other', name: 'Other' },
    ]);
    expect(targets(state)).toEqual(['manuscript', null, 'other', null]);
    expect(state.mode).toBe('auto');
    expect(state.routes[DRAFT]?.depth).toBe(2);
    expect(chaptersOf(state, DRAFT)).toEqual(['CH1', 'CH2']);
    expect(canImport(state)).toBe(true);
  });
});

describe('chapter depth', () => {
  it('offers every level of the group, takes only those, and previews with the engine\'s counts', () => {
    let state = initialRouting(novelRead);
    expect(depthChoices(state, DRAFT)).toEqual([1, 2, 3]);
    expect(previewFor(state, DRAFT)).toEqual({ chapters: 2, scenes: 4 });

    state = setDepth(state, DRAFT, 1);
    expect(chaptersOf(state, DRAFT)).toEqual(['PART1']);
    expect(previewFor(state, DRAFT)).toEqual({ chapters: 1, scenes: 5 });
    expect(setDepth(state, DRAFT, 4)).toBe(state);
  });

  it('counts a group the way the engine does at every depth', () => {
    const draft = novelBinder[DRAFT]!;
    for (const preview of novelRead.groups[DRAFT]!.previews) {
      expect(previewOf(draft, new Set(chaptersAtDepth(draft, preview.depth))), `depth ${preview.depth}`).toEqual({
        chapters: preview.chapters,
        scenes: preview.scenes,
      });
    }
  });
});

describe('manual chapters', () => {
  it('starts from the automatic chapters, ticks and unticks folders, and previews the ticks', () => {
    let state = setMode(initialRouting(novelRead), 'manual');
    expect(chaptersOf(state, DRAFT)).toEqual(['CH1', 'CH2']);

    state = toggleChapter(state, DRAFT, 'CH2');
    expect(chaptersOf(state, DRAFT)).toEqual(['CH1']);
    // Chapter 2 is only passed through: its one document is a scene of its own.
    expect(previewFor(state, DRAFT)).toEqual({ chapters: 1, scenes: 4 });

    // A ticked folder above the others takes every document below it, and the
    // folder with text of its own (Chapter 1) as a scene of its stack.
    state = toggleChapter(state, DRAFT, 'PART1');
    expect(previewFor(state, DRAFT)).toEqual({ chapters: 1, scenes: 5 });
    expect(routingForEngine(state).groups[0]).toEqual({ group: DRAFT, target: 'manuscript', chapters: ['CH1', 'PART1'] });

    // Back in automatic mode the depth decides again; the ticks are kept for later.
    const auto = setMode(state, 'auto');
    expect(chaptersOf(auto, DRAFT)).toEqual(['CH1', 'CH2']);
    expect(chaptersOf(setMode(auto, 'manual'), DRAFT)).toEqual(['CH1', 'PART1']);
  });

  it.each([
    ['a document', DRAFT, 'SCENE-A'],
    ['the group itself', DRAFT, 'DRAFT'],
    ["another group's folder", CAST, 'CH1'],
    ['an unknown id', DRAFT, 'NOPE'],
  ])('ignores ticking %s', (_, group, uuid) => {
    const state = setMode(initialRouting(novelRead), 'manual');
    expect(toggleChapter(state, group, uuid)).toBe(state);
  });
});

describe('target boards', () => {
  it('names added boards by their position, renames them, and skips the groups of a removed board', () => {
    let state = addBoard(initialRouting(novelRead));
    expect(state.boards.map((b) => b.name)).toEqual(['Manuscript', 'Other', 'Board 3']);
    const third = state.boards[2]!.id;
    state = setTarget(state, CAST, third);
    state = renameBoard(state, third, 'Cast');
    expect(routingForEngine(state).targets[2]).toEqual({ id: third, name: 'Cast' });

    state = removeBoard(state, third);
    expect(targets(state)).toEqual(['manuscript', null, null, null]);
    state = addBoard(state);
    expect(state.boards[2]).toMatchObject({ name: 'Board 3' });
    expect(state.boards[2]!.id).not.toBe(third);
  });

  it('routes only to boards that exist, and keeps the last board', () => {
    const state = initialRouting(novelRead);
    expect(setTarget(state, RESEARCH, 'gone')).toBe(state);
    const one = removeBoard(state, 'other');
    expect(removeBoard(one, 'manuscript')).toBe(one);
  });
});

describe('"Import" and the routing the engine builds from', () => {
  it('is enabled while some group goes to a board', () => {
    let state = initialRouting(novelRead);
    state = setTarget(state, DRAFT, null);
    expect(canImport(state)).toBe(true);
    state = setTarget(state, CAST, null);
    expect(canImport(state)).toBe(false);
    expect(canImport(setTarget(state, TRASH, 'other'))).toBe(true);
  });

  it('leaves skipped groups out and sends the chapters of the chosen depth', () => {
    const state = setTarget(setDepth(initialRouting(novelRead), DRAFT, 1), RESEARCH, 'other');
    expect(routingForEngine(state)).toEqual({
      targets: [
        { id: 'manuscript', name: 'Manuscript' },
        { id: 'other', name: 'Other' },
      ],
      groups: [
        { group: DRAFT, target: 'manuscript', chapters: ['PART1'] },
        { group: RESEARCH, target: 'other', chapters: [] },
        { group: CAST, target: 'other', chapters: [] },
      ],
    });
  });
});

describe('what an import leaves out', () => {
  it('names every skipped group with its documents and words, and every unreadable text of a routed group', () => {
    let state = initialRouting(novelRead);
    // The engine words the same routing of the same package the same way (scrivener_test.cpp).
    expect(leftOutMessage(leftOut(state))).toBe(
      '3 documents, 0 words will not be imported: Research (1 document, 0 words), Trash (1 document, 0 words), \u201CInterlude & Coda\u201D (its text is not in RTF).',
    );
    state = setTarget(state, DRAFT, null);
    expect(leftOut(state)).toEqual({
      documents: 6,
      words: 12,
      parts: ['Draft (4 documents, 12 words)', 'Research (1 document, 0 words)', 'Trash (1 document, 0 words)'],
    });
    const everything = [DRAFT, RESEARCH, CAST, TRASH].reduce((s, g) => setTarget(s, g, 'other'), state);
    expect(leftOutMessage(leftOut(everything))).toBe('1 document, 0 words will not be imported: \u201CInterlude & Coda\u201D (its text is not in RTF).');
    // Removing a board skips what went to it, and says so.
    expect(leftOut(removeBoard(everything, 'other')).documents).toBe(8);
  });

  it('groups thousands as the engine does', () => {
    const big = { ...novelRead, groups: novelRead.groups.map((g) => ({ ...g, words: g.group === RESEARCH ? 1234567 : g.words, unreadable: [] })) };
    expect(leftOutMessage(leftOut(initialRouting(big)))).toBe(
      '2 documents, 1,234,567 words will not be imported: Research (1 document, 1,234,567 words), Trash (1 document, 0 words).',
    );
  });
});
