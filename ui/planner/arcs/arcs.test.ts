// The shared arc-element pieces: board visibility, the placeholder step, the
// slot picker, the side-panel rule and the character upkeep.
import { describe, expect, it } from 'vitest';
import { normaliseBoard } from '../model/board';
import { activeBoard, newProject } from '../model/project';
import type { ArcRecord, Board, Project } from '../model/types';
import { deleteCharacterFromArcs, renameCharacterInArcs } from './characters';
import { buildStep, editorSlots, toggleEnd, toggleStackStart, mergeChanges } from './elements';
import { KNOWLEDGE_ITEM, PLANT, STORY_QUESTION } from './kinds';
import { placeholderText } from './placeholder';
import { slotChoices } from './slotChoices';
import { closePanel, minimumWidth, openPanel, togglePanel } from './sidePanels';
import { boardNames, visibleOnBoard } from './visibility';
import { createPlannerStore, initialPlannerState, projectLoaded } from '../store/plannerStore';
import { installQuestions } from '../questions/install';
import { installPlants } from '../plants/install';
import { sidePanels } from './sidePanels';

const board = (over: Record<string, unknown>): Board => normaliseBoard({ id: 'b1', ...over });
const projectOf = (b: Board, records: Partial<Project['records']> = {}, others: Board[] = []): Project => {
  const p = newProject(b);
  return { ...p, planners: [b, ...others], records: { ...p.records, ...records } };
};
const q = (over: Record<string, unknown>): ArcRecord => ({ id: 'sq-1', text: 'Will she?', type: 'central', status: 'open', raisedAt: null, answeredAt: null, stages: [], notes: '', ...over });

describe('board visibility', () => {
  const b = board({ slotIds: [-1, -1], titles: ['Anna', 'The ball'], slotPovChars: [null, 'Vronsky'] });
  const names = boardNames(b);
  it.each([
    ['no plannerIds', {}, true],
    ['empty plannerIds', { plannerIds: [] }, true],
    ['this board', { plannerIds: ['b1'] }, true],
    ['another board only', { plannerIds: ['b2'] }, false],
    ['another board, a slot title among its characters', { plannerIds: ['b2'], charNames: ['Anna'] }, true],
    ['another board, a point-of-view character', { plannerIds: ['b2'], charNames: ['Vronsky'] }, true],
    ['another board, a name that differs in case only', { plannerIds: ['b2'], charNames: ['anna'] }, false],
    ['another board, null characters', { plannerIds: ['b2'], charNames: null }, false],
  ])('%s', (_name, over, shown) => {
    expect(visibleOnBoard(q(over), 'b1', names)).toBe(shown);
  });
});

describe('the placeholder step', () => {
  const lanes = (p: Project) => activeBoard(p).chapterTitles;
  // Each case: the board's labels and cards, what the question points at, then where the scene lands.
  it.each([
    { name: 'no labels at all: a lane is appended', labels: [null, null], cards: [-1, -1], expected: { slot: 2, labels: [null, null, 'Orphan Scenes'], raised: 0 } },
    { name: 'a track at slot 0: the lane takes slot 0 and references move up', labels: ['Track 1', null], cards: [-1, -1], expected: { slot: 0, labels: ['Orphan Scenes', 'Track 1', null], raised: 1 } },
    { name: 'unlabelled scenes before the first track: the lane is appended, they stay unlabelled', labels: [null, 'Track 1'], cards: [-1, -1], expected: { slot: 2, labels: [null, 'Track 1', 'Orphan Scenes'], raised: 0 } },
    { name: 'the lane has a free slot: it is filled', labels: ['Track 1', 'Orphan Scenes', null], cards: [-1, -1, null], expected: { slot: 2, labels: ['Track 1', 'Orphan Scenes', null], raised: 0 } },
    { name: 'the lane is full: a slot is inserted after it', labels: ['Orphan Scenes', 'Track 1'], cards: [-1, -1], expected: { slot: 1, labels: ['Orphan Scenes', null, 'Track 1'], raised: 0 } },
  ])('$name', ({ labels, cards, expected }) => {
    const p = projectOf(board({ slotIds: cards, titles: cards.map((_, i) => `s${i}`), chapterTitles: labels }), { storyQuestions: [q({ raisedAt: 0, notes: 'Line one\n\nline two' })] });
    const next = buildStep(p, 'b1', STORY_QUESTION, 'sq-1', 'step')!.project;
    const b = activeBoard(next);
    expect(lanes(next)).toEqual(expected.labels);
    const made = next.records.storyQuestions[0] as ArcRecord;
    expect(made['stages']).toEqual([expected.slot]);
    expect(made['raisedAt']).toBe(expected.raised);
    expect(b.slotIds[expected.slot]).toBe(-1);
    expect(b.titles[expected.slot]).toBe('DEVELOPS: Will she?');
    expect(b.notes[expected.slot]).toBe('Line one\n\nline two\n\n[Story Question: Will she?]');
    expect(b.beatDescs?.[expected.slot]).toBe('Line one line two');
    expect(b.statuses[expected.slot]).toBe('draft');
    expect(b.sceneColors?.[expected.slot]).toBe('#f59e0b');
  });

  it('never reuses a free lane slot that something still points at, and resets a reused one', () => {
    const b = board({
      slotIds: [-1, null, null],
      titles: ['s0', null, null],
      chapterTitles: ['Orphan Scenes', null, null],
      slotSwt: [null, null, { s: 'Static' }],
      slotLocations: [null, null, 'Old place'],
    });
    const p = projectOf(b, { storyQuestions: [q({ answeredAt: 1 })] });
    const next = buildStep(p, 'b1', STORY_QUESTION, 'sq-1', 'start')!.project;
    const nb = activeBoard(next);
    expect(next.records.storyQuestions[0]?.['raisedAt']).toBe(2);
    expect(next.records.storyQuestions[0]?.['answeredAt']).toBe(1);
    expect(nb.slotLocations?.[2] ?? null).toBeNull();
    expect(nb.slotSwt?.[2] ?? null).toBeNull();
  });

  it('is refused for an element whose slots belong to other boards', () => {
    const p = projectOf(board({ slotIds: [-1], titles: ['Anna'] }), { storyQuestions: [q({ plannerIds: ['b2'], charNames: ['Anna'] })] });
    expect(buildStep(p, 'b1', STORY_QUESTION, 'sq-1', 'step')).toBeNull();
  });

  it.each([
    ['plain text stays plain', 'A <b and c', 'A <b and c\n\n[t]'],
    ['a closing tag is escaped into paragraphs', 'x</p>y', '<p>x&lt;/p&gt;y</p><p><br></p><p>[t]</p>'],
    ['a leading "<" is escaped', '<script>', '<p>&lt;script&gt;</p><p><br></p><p>[t]</p>'],
  ])('scene text: %s', (_n, premise, text) => {
    expect(placeholderText(premise, '[t]')).toBe(text);
  });

  it('uses the kind of the list it is given, whatever the id says', () => {
    const p = projectOf(board({ slotIds: [-1], titles: ['s0'] }), { plantPayoffs: [{ id: 'sq-looks-like-a-question', name: 'Gun', type: 'object', appearances: [] }] });
    const next = buildStep(p, 'b1', PLANT, 'sq-looks-like-a-question', 'close')!.project;
    expect(activeBoard(next).titles).toContain('PAYOFF: Gun');
    expect(next.records.plantPayoffs[0]?.['payoffAt']).toBe(1);
  });
});

describe('arc start changes', () => {
  it('a start set anywhere but a stack card leaves the stack entry', () => {
    const onStack = q({ raisedAt: 2, stackIdx: 1 });
    expect(mergeChanges(STORY_QUESTION, onStack, { raisedAt: 3 })['stackIdx']).toBeNull();
    expect(toggleEnd(STORY_QUESTION, onStack, 'start', 2)).toMatchObject({ raisedAt: 2, stackIdx: null });
    expect(toggleEnd(STORY_QUESTION, q({ raisedAt: 2, stackIdx: null }), 'start', 2)).toMatchObject({ raisedAt: null, stackIdx: null });
    expect(toggleStackStart(STORY_QUESTION, q({}), 2, 1)).toMatchObject({ raisedAt: 2, stackIdx: 1 });
    expect(toggleStackStart(STORY_QUESTION, onStack, 2, 1)).toMatchObject({ raisedAt: null, stackIdx: null });
    expect(mergeChanges(KNOWLEDGE_ITEM, { id: 'kn', raisedAt: 1, stackIdx: 0 }, { notes: 'x' })['stackIdx']).toBe(0);
  });
});

describe('the element editor\'s slot rows', () => {
  it.each([
    ['question', STORY_QUESTION, { raisedAt: 4, answeredAt: 9, stages: [7, 2] }, { start: 4, close: 9, steps: [2, 7], used: [4, 9, 2, 7] }],
    ['plant', PLANT, { plantedAt: 1, payoffAt: null, appearances: [5, 3] }, { start: 1, close: null, steps: [3, 5], used: [1, 3, 5] }],
    // A knowledge item's start and close may be steps too: its step picker still offers them.
    ['knowledge item', KNOWLEDGE_ITEM, { raisedAt: 0, resolvedAt: 6, stages: [2] }, { start: 0, close: 6, steps: [2], used: [2] }],
    ['element with stray values', STORY_QUESTION, { raisedAt: -1, answeredAt: 'x', stages: [1.5, 3] }, { start: null, close: null, steps: [3], used: [3] }],
  ])('a %s reads its own fields', (_name, kind, fields, expected) => {
    const slots = editorSlots(kind, { id: 'e', ...fields });
    expect({ ...slots, used: [...slots.used] }).toEqual(expected);
  });
});

describe('the slot picker', () => {
  it('lists carded slots with their stack entries, skips empty ones and stops at the limit', () => {
    const b = board({ slotIds: [-1, null, -1], titles: [null, 'gone', 'Ball'], slotStacks: [[-1, -1], null, null], stackTitles: [['Side', null], null, null] });
    expect(slotChoices(b).map((c) => [c.slot, c.label])).toEqual([[0, 'Scene 01'], [0, '↳ Side'], [0, '↳ Stack 3'], [2, 'Ball']]);
    expect(slotChoices(b, new Set([0])).map((c) => c.label)).toEqual(['Ball']);
    const many = board({ slotIds: Array.from({ length: 300 }, () => -1) });
    expect(slotChoices(many)).toHaveLength(200);
  });
});

describe('side panels', () => {
  it('tell the page how many stand over the board, which keeps its width', () => {
    const page = document.createElement('div');
    const store = createPlannerStore(projectLoaded(initialPlannerState, newProject(board({ slotIds: [-1] }))));
    const questions = installQuestions(store, { enforceMinWidth: () => undefined, root: page });
    const plants = installPlants(store, { enforceMinWidth: () => undefined });
    try {
      questions.openPanel();
      expect(page.dataset['sidePanels']).toBe('1');
      plants.openPanel();
      expect(page.dataset['sidePanels']).toBe('2');
      questions.closePanel();
      plants.closePanel();
      expect('sidePanels' in page.dataset).toBe(false);
      expect(page.getAttribute('style')).toBeNull();
    } finally {
      questions.stop();
      plants.stop();
      sidePanels.update(() => []);
    }
  });

  it('keeps at most two open, oldest closed first, and widens the window with them', () => {
    let order = openPanel([], 'questions');
    order = openPanel(order, 'plants');
    order = openPanel(order, 'knowledge');
    expect(order).toEqual(['plants', 'knowledge']);
    expect(openPanel(order, 'plants')).toEqual(['knowledge', 'plants']);
    expect(togglePanel(order, 'knowledge')).toEqual(['plants']);
    expect(closePanel(order, 'absent')).toBe(order);
    expect([0, 1, 2, 3].map(minimumWidth)).toEqual([900, 1000, 1400, 1600]);
  });
});

describe('characters of the arcs', () => {
  it('renames and deletes by exact name in all three lists', () => {
    const records = newProject().records;
    const withNames = { ...records, storyQuestions: [q({ charNames: ['Ann', 'ann'] })], plantPayoffs: [{ id: 'pp', charNames: ['Ann'] }], knowledgeItems: [{ id: 'kn', charNames: null }] };
    const renamed = renameCharacterInArcs(withNames, 'Ann', 'Anna');
    expect(renamed.storyQuestions[0]?.['charNames']).toEqual(['Anna', 'ann']);
    expect(renamed.plantPayoffs[0]?.['charNames']).toEqual(['Anna']);
    expect(renamed.knowledgeItems).toBe(withNames.knowledgeItems);
    expect(deleteCharacterFromArcs(withNames, 'ann').storyQuestions[0]?.['charNames']).toEqual(['Ann']);
  });
});
