import { describe, expect, it } from 'vitest';
import { newBoard } from '../model/board';
import { activeBoard, emptyRecords, newProject } from '../model/project';
import type { ArcRecord, Board, Project } from '../model/types';
import { initialPlannerState, projectLoaded } from '../store/plannerStore';
import { undo } from '../store/undo';
import { expectAligned } from '../testing/aligned';
import * as cmd from './commands';
import { boardView } from './viewState';
import { drop, type DragSource, type DropTarget } from './drops';

/**
 * Track 1: A, B (stack B1 B2), empty, D (stack D1), E; Track 2: F, G, empty;
 * the orphan lane: H, I. Story records start at D, its entry, B's entries.
 */
function fixture(): Project {
  const b = newBoard({ id: 'b1', slots: 10 });
  const n = <T,>(values: Record<number, T>): (T | null)[] => Array.from({ length: 10 }, (_, i) => values[i] ?? null);
  const board: Board = {
    ...b,
    slotIds: [-1, 5, null, -1, -1, -1, -1, null, -1, -1],
    titles: ['A', 'B', null, 'D', 'E', 'F', 'G', null, 'H', 'I'],
    notes: n({ 0: 'a text', 3: 'd text' }),
    chapterTitles: n({ 0: 'Track 1', 5: 'Track 2', 8: 'Orphan Scenes' }),
    beatDescs: n({ 2: 'A beat to fill' }),
    slotModes: Array.from({ length: 10 }, (_, i) => (i === 3 ? 'research' : 'writing')),
    slotWordCounts: n({ 3: 500 }),
    slotActTags: n({ 3: 'Act 2' }),
    slotChapterTags: n({ 3: 'Ch 1' }),
    sceneChars: n({ 3: ['Ann'] }),
    slotSynopses: n({}),
    slotStacks: n({ 1: [-1, 7], 3: [-1] }),
    stackTitles: n({ 1: ['B1', 'B2'], 3: ['D1'] }),
    stackNotes: n({ 1: ['b1 text', null], 3: [null] }),
    stackStatuses: n({ 1: ['draft', null], 3: [null] }),
    stackModes: n({ 1: ['research', null], 3: [null] }),
    stackChars: n({ 1: [['Bo'], null], 3: [null] }),
    stickyNotes: [
      { id: 'n1', text: '', color: 'yellow', category: null, chars: [], done: false, createdAt: 1, slotIndex: 3 },
      { id: 'n2', text: '', color: 'yellow', category: null, chars: [], done: false, createdAt: 1, slotIndex: 1, stackPos: 1 },
      { id: 'loose', text: 'Storm at sea', color: 'blue', category: null, chars: [], done: false, createdAt: 1 },
    ],
    storyMarkers: [{ id: 'm1', label: 'Day 2', color: 'red', position: 1 }],
  };
  const records = emptyRecords();
  const q = (id: string, v: Record<string, unknown>): ArcRecord => ({ id, text: id, stackIdx: null, stages: [], ...v });
  records.storyQuestions = [q('q1', { raisedAt: 3, answeredAt: 6, stages: [3, 4] }), q('q2', { raisedAt: 3, stackIdx: 0 }), q('q3', { raisedAt: 1, stackIdx: 1 })];
  records.plantPayoffs = [{ id: 'p1', plantedAt: 3, stackIdx: null, payoffAt: 3, appearances: [] }];
  records.knowledgeItems = [{ id: 'k1', raisedAt: 1, stackIdx: 0, resolvedAt: null, stages: [] }];
  return newProject(board, records);
}

const ctx = { markerColour: 'teal', newMarkerId: () => 'm-new' };

function titleAt(b: Board, slot: unknown, stack: unknown): string | null {
  if (typeof slot !== 'number') return null;
  return (typeof stack === 'number' ? b.stackTitles?.[slot]?.[stack] : b.titles[slot]) ?? null;
}

/** The scene each reference names, by its title. */
function anchors(p: Project): Record<string, string | null> {
  const b = activeBoard(p);
  const rec = (list: ArcRecord[], id: string) => list.find((r) => r.id === id) as ArcRecord;
  const note = (id: string) => b.stickyNotes?.find((x) => x.id === id);
  const q1 = rec(p.records.storyQuestions, 'q1');
  const q2 = rec(p.records.storyQuestions, 'q2');
  const q3 = rec(p.records.storyQuestions, 'q3');
  const p1 = rec(p.records.plantPayoffs, 'p1');
  const k1 = rec(p.records.knowledgeItems, 'k1');
  return {
    q1: titleAt(b, q1['raisedAt'], q1['stackIdx']),
    q1answer: titleAt(b, q1['answeredAt'], null),
    q1stages: (q1['stages'] as number[]).map((s) => titleAt(b, s, null)).join(','),
    q2: titleAt(b, q2['raisedAt'], q2['stackIdx']),
    q3: titleAt(b, q3['raisedAt'], q3['stackIdx']),
    p1: titleAt(b, p1['plantedAt'], p1['stackIdx']),
    p1payoff: titleAt(b, p1['payoffAt'], null),
    k1: titleAt(b, k1['raisedAt'], k1['stackIdx']),
    n1: titleAt(b, note('n1')?.slotIndex, note('n1')?.stackPos),
    n2: titleAt(b, note('n2')?.slotIndex, note('n2')?.stackPos),
  };
}

const START = anchors(fixture());
const titles = (b: Board) => b.titles.map((t, i) => (b.slotIds[i] == null ? (t ?? '_') : t));
const labels = (b: Board) => (b.chapterTitles ?? []).map((l, i) => (l ? `${i}:${l}` : null)).filter(Boolean);

interface Case {
  name: string;
  source: DragSource;
  target: DropTarget;
  /** The board's slot titles afterwards ('_' an empty cell); absent: unchanged. */
  titles?: string[];
  labels?: string[];
  /** References that moved to other scenes (all others stay on theirs). */
  moved?: Partial<Record<keyof typeof START, string | null>>;
  check?(b: Board, p: Project): void;
  nothing?: boolean;
}

const slot = (s: number): DragSource => ({ kind: 'slot', slot: s });
const entry = (s: number, j: number): DragSource => ({ kind: 'stack', slot: s, entry: j });
const onto = (s: number, stackPos?: number): DropTarget => ({ kind: 'slot', slot: s, ...(stackPos === undefined ? {} : { stackPos }) });
const gap = (at: number, end = false): DropTarget => ({ kind: 'gap', at, end });

const GAP_RULES: Case[] = [
  { name: 'a card into the gap just before itself does nothing', source: slot(4), target: gap(4), nothing: true },
  { name: 'a card into the gap just after itself does nothing', source: slot(4), target: gap(5, true), nothing: true },
  { name: 'a card into a gap after an empty cell swaps with it', source: slot(1), target: gap(3), titles: ['A', '_', 'B', 'D', 'E', 'F', 'G', '_', 'H', 'I'] },
  {
    name: 'a card into the gap before a track stays in that track, as its first card',
    source: slot(3),
    target: gap(5),
    titles: ['A', 'B', '_', 'E', 'D', 'F', 'G', '_', 'H', 'I'],
    labels: ['0:Track 1', '4:Track 2', '8:Orphan Scenes'],
  },
  {
    name: 'a card from later in the board into the gap before a track joins it first',
    source: slot(6),
    target: gap(5),
    titles: ['A', 'B', '_', 'D', 'E', 'G', 'F', '_', 'H', 'I'],
    labels: ['0:Track 1', '5:Track 2', '8:Orphan Scenes'],
  },
  {
    name: 'a card into the gap after a row’s last card ends that track',
    source: slot(6),
    target: gap(5, true),
    titles: ['A', 'B', '_', 'D', 'E', 'G', 'F', '_', 'H', 'I'],
    labels: ['0:Track 1', '6:Track 2', '8:Orphan Scenes'],
  },
  {
    name: 'a palette tile into a gap makes a new slot, the track label staying with the gap',
    source: { kind: 'favourite', card: 12, swt: { s: 'Static' } },
    target: gap(5),
    titles: ['A', 'B', '_', 'D', 'E', null as unknown as string, 'F', 'G', '_', 'H', 'I'],
    labels: ['0:Track 1', '5:Track 2', '9:Orphan Scenes'],
    check: (b) => {
      expect(b.slotIds[5]).toBe(12);
      expect(b.slotSwt?.[5]).toEqual({ s: 'Static' });
    },
  },
  {
    name: 'a sticky note into a gap becomes a blank scene card titled with its text, and leaves the notes',
    source: { kind: 'note', noteId: 'loose' },
    target: gap(2),
    titles: ['A', 'B', 'Storm at sea', '_', 'D', 'E', 'F', 'G', '_', 'H', 'I'],
    check: (b) => {
      expect(b.slotIds[2]).toBe(-1);
      expect(b.stickyNotes?.map((x) => x.id)).toEqual(['n1', 'n2']);
    },
  },
  {
    name: 'a stack entry into a gap becomes a slot with its values, its text still text',
    source: entry(1, 0),
    target: gap(0),
    titles: ['B1', 'A', 'B', '_', 'D', 'E', 'F', 'G', '_', 'H', 'I'],
    labels: ['0:Track 1', '6:Track 2', '9:Orphan Scenes'],
    check: (b) => {
      expect(b.notes[0]).toBe('b1 text');
      expect(b.slotSynopses?.[0] ?? null).toBeNull();
      expect(b.slotModes[0]).toBe('research');
      expect(b.statuses[0]).toBe('draft');
      expect(b.sceneChars?.[0]).toEqual(['Bo']);
      expect(b.stackTitles?.[2]).toEqual(['B2']);
    },
  },
  {
    name: 'a new marker dropped into a gap stands before that slot',
    source: { kind: 'marker', markerId: null },
    target: gap(6),
    check: (b) => expect(b.storyMarkers).toContainEqual({ id: 'm-new', label: 'Day 1', color: 'teal', position: 6 }),
  },
];

const SLOT_RULES: Case[] = [
  { name: 'a card dropped on itself does nothing', source: slot(3), target: onto(3), nothing: true },
  {
    name: 'a card onto another card merges: its scenes join the stack with every value, and its starts follow',
    source: slot(3),
    target: onto(1),
    titles: ['A', 'B', '_', '_', 'E', 'F', 'G', '_', 'H', 'I'],
    // Story records anchored at D and D1 went with them; the payoff and stages stay on the emptied slot.
    moved: { p1payoff: null, q1stages: ',E' },
    check: (b) => {
      expect(b.slotStacks[1]).toEqual([-1, 7, -1, -1]);
      expect(b.stackTitles?.[1]).toEqual(['B1', 'B2', 'D', 'D1']);
      expect(b.stackNotes?.[1]?.[2]).toBe('d text');
      expect(b.stackModes?.[1]?.[2]).toBe('research');
      expect(b.stackWordCounts?.[1]?.[2]).toBe(500);
      expect(b.stackActTags?.[1]?.[2]).toBe('Act 2');
      expect(b.stackChapterTags?.[1]?.[2]).toBe('Ch 1');
      expect(b.stackChars?.[1]?.[2]).toEqual(['Ann']);
      expect(b.slotStacks[3]).toBeNull();
      expect(b.slotModes[3]).toBe('writing');
    },
  },
  {
    name: 'a card of the orphan lane merged away leaves the lane one slot shorter',
    source: slot(9),
    target: onto(0),
    titles: ['A', 'B', '_', 'D', 'E', 'F', 'G', '_', 'H'],
    check: (b) => expect(b.stackTitles?.[0]).toEqual(['I']),
  },
  {
    name: 'an empty cell onto an empty cell swaps them',
    source: slot(2),
    target: onto(7),
    check: (b) => {
      expect(b.beatDescs?.[7]).toBe('A beat to fill');
      expect(b.beatDescs?.[2]).toBeNull();
    },
  },
  { name: 'a card onto an empty cell swaps with it', source: slot(4), target: onto(7), titles: ['A', 'B', '_', 'D', '_', 'F', 'G', 'E', 'H', 'I'] },
  {
    name: 'a track’s first card onto an empty cell moves, its label staying in place',
    source: slot(5),
    target: onto(2),
    titles: ['A', 'B', 'F', '_', 'D', 'E', 'G', '_', 'H', 'I'],
    labels: ['0:Track 1', '5:Track 2', '8:Orphan Scenes'],
  },
  {
    name: 'the orphan lane’s label card onto an empty cell swaps and folds the lane',
    source: slot(8),
    target: onto(7),
    titles: ['A', 'B', '_', 'D', 'E', 'F', 'G', 'H', '_', 'I'],
    check: (_b, p) => expect(drop(fixture(), 'b1', slot(8), onto(7), ctx).collapseLane).toBe(p.planners.length === 1),
  },
  {
    name: 'a stack entry onto an empty cell becomes its card, text kept as text, its references with it',
    source: entry(1, 1),
    target: onto(2),
    titles: ['A', 'B', 'B2', 'D', 'E', 'F', 'G', '_', 'H', 'I'],
    check: (b, p) => {
      expect(b.slotIds[2]).toBe(7);
      expect(b.slotStacks[1]).toEqual([-1]);
      expect(p.records.storyQuestions.find((q) => q.id === 'q3')).toMatchObject({ raisedAt: 2, stackIdx: null });
      expect(b.stickyNotes?.find((x) => x.id === 'n2')).not.toHaveProperty('stackPos');
    },
  },
  {
    name: 'a stack entry onto a card joins its stack at the end',
    source: entry(1, 0),
    target: onto(4),
    check: (b) => {
      expect(b.stackTitles?.[4]).toEqual(['B1']);
      expect(b.stackModes?.[4]).toEqual(['research']);
      expect(b.stackTitles?.[1]).toEqual(['B2']);
    },
  },
  {
    name: 'a stack entry onto another stack joins it at the hovered place',
    source: entry(3, 0),
    target: onto(1, 1),
    check: (b) => {
      expect(b.stackTitles?.[1]).toEqual(['B1', 'D1', 'B2']);
      expect(b.slotStacks[3]).toBeNull();
      expect(b.stackTitles?.[3]).toBeNull();
    },
  },
  {
    name: 'a stack entry dropped later in its own stack takes the place before the hovered one',
    source: entry(1, 0),
    target: onto(1, 2),
    check: (b) => expect(b.stackTitles?.[1]).toEqual(['B2', 'B1']),
  },
  { name: 'a stack entry dropped just after itself stays', source: entry(1, 0), target: onto(1, 1), nothing: true },
  {
    name: 'a palette tile onto an empty cell takes its beat description as text',
    source: { kind: 'favourite', card: 12, swt: { w: 'High' } },
    target: onto(2),
    check: (b) => {
      expect(b.slotIds[2]).toBe(12);
      expect(b.notes[2]).toBe('A beat to fill');
      expect(b.beatDescs?.[2]).toBeNull();
      expect(b.slotSwt?.[2]).toEqual({ w: 'High' });
    },
  },
  {
    name: 'a card search result onto a card joins its stack with empty values',
    source: { kind: 'search', card: 12 },
    target: onto(0),
    check: (b) => {
      expect(b.slotStacks[0]).toEqual([12]);
      expect(b.stackTitles?.[0]?.[0] ?? null).toBeNull();
    },
  },
  {
    name: 'a marker dropped on a stack entry stands before it',
    source: { kind: 'marker', markerId: 'm1' },
    target: onto(3, 0),
    check: (b) => expect(b.storyMarkers).toEqual([{ id: 'm1', label: 'Day 2', color: 'red', position: 3, stackPos: 0 }]),
  },
];

describe.each([
  ['drops into gaps', GAP_RULES],
  ['drops onto slots', SLOT_RULES],
])('%s', (_group, cases) => {
  it.each(cases.map((c) => [c.name, c] as const))('%s', (_name, c) => {
    const before = fixture();
    const result = drop(before, 'b1', c.source, c.target, ctx);
    if (c.nothing) {
      expect(result.project).toBe(before);
      return;
    }
    expect(result.project).not.toBe(before);
    const b = activeBoard(result.project);
    expectAligned(b);
    if (c.titles) expect(titles(b)).toEqual(c.titles);
    if (c.labels) expect(labels(b)).toEqual(c.labels);
    expect(anchors(result.project)).toEqual({ ...START, ...c.moved });
    c.check?.(b, result.project);
  });
});

describe('the fixture', () => {
  it('names every reference’s scene', () => {
    expect(START).toEqual({ q1: 'D', q1answer: 'G', q1stages: 'D,E', q2: 'D1', q3: 'B2', p1: 'D', p1payoff: 'D', k1: 'B1', n1: 'D', n2: 'B2' });
  });
});

describe('a drop as the writer makes it', () => {
  const loaded = () => cmd.settleBoard(projectLoaded(initialPlannerState, fixture()));

  it('is one undo step that marks the project unsaved, and selects the scene where it landed', () => {
    const start = loaded();
    const dropped = cmd.dropCommand(start, slot(3), onto(1));
    expect(dropped.unsaved).toBe(true);
    expect(dropped.undo).toHaveLength(start.undo.length + 1);
    expect(dropped.selected).toBe(1);
    const back = undo(dropped);
    expect(activeBoard(back.project!).stackTitles?.[1]).toEqual(['B1', 'B2']);
    expect(back.project!.records.storyQuestions).toEqual(start.project!.records.storyQuestions);
  });

  it('records nothing when the drop changes nothing', () => {
    const start = loaded();
    expect(cmd.dropCommand(start, slot(4), gap(4))).toBe(start);
  });

  it('moves the inline stacks with their slots, and opens a new marker for editing', () => {
    const start = cmd.toggleExpanded(loaded(), 1);
    expect(boardView(cmd.dropCommand(start, slot(1), gap(3))).expanded).toEqual([2]);
    const marked = cmd.dropCommand(start, { kind: 'marker', markerId: null }, onto(4));
    const marker = activeBoard(marked.project!).storyMarkers.find((m) => m.id === boardView(marked).markerEditing);
    expect(marker).toMatchObject({ label: 'Day 1', color: '#6366f1', position: 4 });
  });
});

describe('story markers from the Starter Beats bar and their strips', () => {
  it('adds a marker at the end open for editing, renames and removes it, each an undo step', () => {
    const start = cmd.settleBoard(projectLoaded(initialPlannerState, fixture()));
    const added = cmd.addMarkerAtEnd(start);
    const id = boardView(added).markerEditing as string;
    const n = activeBoard(added.project!).slotIds.length;
    expect(activeBoard(added.project!).storyMarkers.find((m) => m.id === id)).toMatchObject({ label: 'Day 1', color: '#6366f1', position: n });
    const renamed = cmd.setMarkerLabel(added, id, 'Night');
    expect(boardView(renamed).markerEditing).toBeNull();
    expect(activeBoard(renamed.project!).storyMarkers.find((m) => m.id === id)?.label).toBe('Night');
    const removed = cmd.removeMarker(renamed, id);
    expect(activeBoard(removed.project!).storyMarkers.map((m) => m.id)).toEqual(['m1']);
    expect(removed.undo).toHaveLength(start.undo.length + 3);
    expect(removed.unsaved).toBe(true);
  });
});
