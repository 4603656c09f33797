import { describe, expect, it } from 'vitest';
import { newBoard } from '../model/board';
import { activeBoard, newProject } from '../model/project';
import { SLOT_LISTS, STACK_LISTS, type Board } from '../model/types';
import { undo } from '../store/undo';
import { initialPlannerState, projectLoaded, selectSlot, type PlannerState } from '../store/plannerStore';
import { expectAligned } from '../testing/aligned';
import * as cmd from './commands';
import { boardView } from './viewState';

/** Slot 1 holds card 5 with a stack of two entries, every per-entry list filled. */
function loaded(): PlannerState {
  const b = newBoard({ id: 'b1', slots: 4 });
  const stacked: Board = {
    ...b,
    slotIds: [-1, 5, null, -1],
    chapterTitles: ['Track 1', null, null, 'Orphan Scenes'],
    titles: [null, 'Main', null, null],
    notes: [null, '<span data-beat-id="b-main"></span><p>main text</p>', null, null],
    statuses: [null, 'done', null, null],
    sceneChars: [null, ['Ann'], null, null],
    slotLocations: [null, 'Harbour', null, null],
    slotModes: ['writing', 'writing', 'writing', 'writing'],
    slotStacks: [null, [-1, 7], null, null],
    stackTitles: [null, ['First', 'Second'], null, null],
    stackNotes: [null, ['one', '<span data-beat-id="b-two"></span>two'], null, null],
    stackStatuses: [null, ['draft', 'progress'], null, null],
    stackChars: [null, [['Bo'], null], null, null],
    stackLocations: [null, ['Mill', 'Tower'], null, null],
    stackPovChars: [null, [null, 'Cy'], null, null],
    stackWordCounts: [null, [100, 200], null, null],
    stackModes: [null, ['research', null], null, null],
    stackActTags: [null, ['Act 1', 'Act 2'], null, null],
    stackChapterTags: [null, [null, 'Ch 2'], null, null],
    stackChapterExclude: [null, [true, null], null, null],
    stackDateValues: [null, ['d1', 'd2'], null, null],
    stickyNotes: [{ id: 'n1', text: '', color: 'yellow', category: null, chars: [], done: false, createdAt: 1, slotIndex: 1, stackPos: 1 }],
  };
  return cmd.settleBoard(projectLoaded(initialPlannerState, newProject(stacked)));
}
const board = (s: PlannerState): Board => activeBoard(s.project!);

/** Every value the second entry carries, read by its place. */
const secondEntry = (b: Board, j: number) => STACK_LISTS.map((k) => (b[k] as (unknown[] | null)[] | null)?.[1]?.[j] ?? null);

describe('the stack panel commands', () => {
  it('reorders the slot card and its entries with every per-entry value, as one undo step', () => {
    const start = loaded();
    const before = secondEntry(board(start), 1);
    const moved = cmd.moveInSlot(start, 1, 2, 1);
    expectAligned(board(moved));
    expect(secondEntry(board(moved), 0)).toEqual(before);
    // The note pinned to the moved entry follows it.
    expect(board(moved).stickyNotes?.[0]?.stackPos).toBe(0);
    // The slot's card becoming an entry takes its values along; the entry becoming the card gives it its own.
    const toFront = cmd.moveInSlot(start, 1, 2, 0);
    expect(board(toFront).slotIds[1]).toBe(7);
    expect(board(toFront).titles[1]).toBe('Second');
    expect(board(toFront).slotPovChars?.[1]).toBe('Cy');
    expect(board(toFront).stackTitles?.[1]).toEqual(['Main', 'First']);
    expect(board(toFront).stackLocations?.[1]).toEqual(['Harbour', 'Mill']);
    expectAligned(board(toFront));
    expect(board(undo(moved))).toEqual(board(start));
  });

  it('removes an entry with all its values; removing the last closes the panel and collapses the inline stack', () => {
    let s = cmd.openStackPanel(cmd.toggleExpanded(loaded(), 1), 1);
    expect(boardView(s).stackPanel).toBe(1);
    s = cmd.removeEntryCommand(s, 1, 0);
    expectAligned(board(s));
    expect(board(s).stackTitles?.[1]).toEqual(['Second']);
    expect(board(s).stackDateValues?.[1]).toEqual(['d2']);
    expect(board(s).stickyNotes?.[0]?.stackPos).toBe(0);
    expect(boardView(s).stackPanel).toBe(1);
    expect(board(undo(s)).stackTitles?.[1]).toEqual(['First', 'Second']);
    s = cmd.removeEntryCommand(s, 1, 0);
    expectAligned(board(s));
    expect(board(s).slotStacks[1]).toBeNull();
    for (const key of STACK_LISTS) expect((board(s)[key] as unknown[] | null)?.[1] ?? null, key).toBeNull();
    expect(boardView(s).stackPanel).toBeNull();
    expect(boardView(s).expanded).toEqual([]);
  });

  it.each([
    ['the slot card', 0, 0, 'Main (copy)', ['Ann'], 'b-main'],
    ['an entry', 2, 2, 'Second (copy)', null, 'b-two'],
  ])('duplicates %s just after it with title, text (own beat id), characters and no status', (_name, p, at, title, chars, oldBeat) => {
    const s = cmd.duplicateEntryCommand(loaded(), 1, p);
    const b = board(s);
    expectAligned(b);
    expect(b.slotStacks[1]).toHaveLength(3);
    expect(b.stackTitles?.[1]?.[at]).toBe(title);
    expect(b.stackChars?.[1]?.[at] ?? null).toEqual(chars);
    expect(b.stackStatuses?.[1]?.[at]).toBeNull();
    const text = b.stackNotes?.[1]?.[at] ?? '';
    expect(text).toContain('data-beat-id');
    expect(text).not.toContain(oldBeat);
    expect(board(undo(s))).toEqual(board(loaded()));
  });

  it('writes one field of one card; the panel exclusion leaves the mode, the board toggle moves both', () => {
    const s = cmd.setEntryField(loaded(), 1, 2, 'title', 'Renamed');
    expect(board(s).stackTitles?.[1]).toEqual(['First', 'Renamed']);
    expect(board(undo(s)).stackTitles?.[1]).toEqual(['First', 'Second']);
    const excluded = cmd.setEntryExcluded(loaded(), 1, 1, true, false);
    expect(board(excluded).stackChapterExclude?.[1]).toEqual([true, true]);
    expect(board(excluded).stackModes?.[1]).toEqual(['research', null]);
    const back = cmd.setEntryExcluded(loaded(), 1, 0, false, true);
    expect(board(back).stackChapterExclude?.[1]).toEqual([null, null]);
    expect(board(back).stackModes?.[1]).toEqual(['writing', null]);
  });
});

describe('menu commands without a card under the pointer', () => {
  it.each([
    ['before', 1],
    ['after', 2],
  ] as const)('add beat %s falls back to the focused card', (where, at) => {
    const s = cmd.addBeat(selectSlot(loaded(), 1), where);
    expect(board(s).slotIds[at]).toBe(-1);
    expect(board(s).titles[where === 'before' ? 2 : 1]).toBe('Main');
  });

  it('add to stack falls back to the focused card', () => {
    const s = cmd.addBeatToStack(selectSlot(loaded(), 0));
    expect(board(s).slotStacks[0]).toEqual([-1]);
    expect(boardView(s).expanded).toContain(0);
  });

  it.each([
    ['03', 2],
    ['3', 2],
    ['03b', null],
    ['99', null],
    ['', null],
  ])('go to slot finds "%s"', (typed, slot) => {
    expect(cmd.slotOfNumber(['01', '02', '03', '01b'], typed)).toBe(slot);
    expect(cmd.slotOfNumber(['01', '02', '03', '01b'], '01B')).toBe(3);
  });
});
