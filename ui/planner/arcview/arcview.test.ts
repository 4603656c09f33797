// The chains of arc views, the Arcs overlay's cells and filters, and arc notes
// written by (id, slot) to the live record.
import { describe, expect, it } from 'vitest';
import { normaliseBoard } from '../model/board';
import { newProject } from '../model/project';
import type { ArcRecord, Project } from '../model/types';
import { KNOWLEDGE_ITEM, PLANT, STORY_QUESTION, type ArcKind } from '../arcs/kinds';
import { arcCardScene, cellsOf, chainOf, curvePoint, freshFilter, missingSteps, namedBoards, overlayRows, sceneText, setArcNote, withArcNote } from './model';
import { descriptorCache } from '../model/cards';
import { parseArcRef } from './install';
import { PLANT_REFS, remapRecord } from '../model/references';
import type { Remap } from '../model/edits';

const question = (over: Record<string, unknown>): ArcRecord => ({ id: 'q', text: 'Q', type: 'central', status: 'open', raisedAt: null, answeredAt: null, stages: [], ...over });
const plant = (over: Record<string, unknown>): ArcRecord => ({ id: 'p', name: 'Gun', type: 'symbol', status: 'open', plantedAt: null, appearances: [], payoffAt: null, ...over });
const knowledge = (over: Record<string, unknown>): ArcRecord => ({ id: 'k', name: 'Secret', type: 'reveal', status: 'open', raisedAt: null, stages: [], resolvedAt: null, ...over });

describe('the chain of an element', () => {
  it.each<[string, ArcKind, ArcRecord, [number, string][]]>([
    ['a question keeps story order: raised first even after an earlier stage', STORY_QUESTION, question({ raisedAt: 3, stages: [1, 3, 5], answeredAt: 7 }), [[3, 'start'], [1, 'step'], [5, 'step'], [7, 'close']]],
    ['a question raised and answered in one slot gives two entries', STORY_QUESTION, question({ raisedAt: 2, answeredAt: 2 }), [[2, 'start'], [2, 'close']]],
    ['a plant is sorted by slot', PLANT, plant({ plantedAt: 3, appearances: [5, 1], payoffAt: 7 }), [[1, 'step'], [3, 'start'], [5, 'step'], [7, 'close']]],
    ['a plant planted and paid off in one slot is one "planted" entry', PLANT, plant({ plantedAt: 2, payoffAt: 2 }), [[2, 'start']]],
    ['knowledge like plants', KNOWLEDGE_ITEM, knowledge({ raisedAt: 4, stages: [4, 2], resolvedAt: 2 }), [[2, 'close'], [4, 'start']]],
  ])('%s', (_name, kind, element, expected) => {
    expect(chainOf(kind, element).map((e) => [e.slot, e.role])).toEqual(expected);
  });
});

describe('the cells of the Arcs overlay', () => {
  it.each<[string, ArcKind, ArcRecord, [number, string | null, string | null][]]>([
    ['question sorted by slot; start label in the type colour, close in green', STORY_QUESTION, question({ raisedAt: 3, stages: [1], answeredAt: 7 }), [[1, null, null], [3, 'Raised', '#f59e0b'], [7, 'Answered', '#22c55e']]],
    ['a plant in one slot as start and close shows the start', PLANT, plant({ plantedAt: 2, payoffAt: 2, appearances: [2] }), [[2, 'Planted', '#f43f5e']]],
    ['knowledge labels', KNOWLEDGE_ITEM, knowledge({ raisedAt: 0, resolvedAt: 4 }), [[0, 'Introduced', '#3b82f6'], [4, 'Resolved', '#22c55e']]],
    ['nothing linked, no cells', PLANT, plant({}), []],
  ])('%s', (_name, kind, element, expected) => {
    expect(cellsOf(kind, element).map((c) => [c.slot, c.label?.text ?? null, c.label?.color ?? null])).toEqual(expected);
  });

  it.each<[ArcRecord, string[]]>([
    [plant({ plantedAt: 1, payoffAt: 4 }), []],
    [plant({ plantedAt: 1 }), ['step', 'close']],
    [plant({}), ['start', 'step', 'close']],
  ])('"Build a step" offers %#', (element, roles) => {
    expect(missingSteps(PLANT, element)).toEqual(roles);
  });

  it('lists every element of the project by kind, filtered by search, status, kind and character', () => {
    const base = newProject(normaliseBoard({ id: 'b1', slotIds: [-1] }));
    const project: Project = {
      ...base,
      records: {
        ...base.records,
        storyQuestions: [question({ id: 'q1', text: 'Who?', status: 'dropped', plannerIds: ['elsewhere'] })],
        plantPayoffs: [plant({ id: 'p1', name: 'The gun', charNames: ['Ann'] }), plant({ id: 'p2', name: '', status: 'paid-off' })],
        knowledgeItems: [knowledge({ id: 'k1' })],
      },
    };
    const ids = (f: Partial<ReturnType<typeof freshFilter>>) => overlayRows(project, { ...freshFilter(), ...f }).map((r) => r.element.id);
    expect(ids({})).toEqual(['q1', 'p1', 'p2', 'k1']);
    expect(ids({ status: 'closed' })).toEqual(['q1', 'p2']);
    expect(ids({ status: 'open' })).toEqual(['p1', 'k1']);
    expect(ids({ search: 'untitled' })).toEqual(['p2']);
    expect(ids({ kinds: new Set(['knowledgeItems'] as const) })).toEqual(['k1']);
    expect(ids({ characters: ['Ann'] })).toEqual(['p1']);
  });
});

describe('arc notes', () => {
  it('move with their scenes; keys landing on one scene keep both texts, notes saying nothing go, an emptied object goes', () => {
    // Slot 1 is removed: 2 moves to 1, 3 to 2.
    const remap = { scene: (r: number) => (r === 1 ? null : r > 1 ? r - 1 : r) } as Remap;
    const moved = remapRecord(plant({ arcNotes: { 1: { note: 'gone' }, 2: { note: 'a', color: '#dc2626' }, '02': { note: 'b', color: null }, 3: { note: ' ', color: null } } }), PLANT_REFS, remap);
    expect(moved['arcNotes']).toEqual({ 1: { note: 'a\nb', color: '#dc2626' } });
    const emptied = remapRecord(plant({ arcNotes: { 1: { note: 'x' }, 2: { note: '', color: null } } }), PLANT_REFS, remap);
    expect('arcNotes' in emptied).toBe(false);
    const still = plant({ arcNotes: { 0: { note: 'kept' } } });
    expect(remapRecord(still, PLANT_REFS, remap)).toBe(still);
  });

  it('a note typed and then emptied goes unless a colour is set; an emptied object goes', () => {
    const typed = withArcNote(plant({}), 3, { note: 'key', color: null });
    expect(typed['arcNotes']).toEqual({ 3: { note: 'key', color: null } });
    expect('arcNotes' in withArcNote(typed, 3, { note: '  ', color: null })).toBe(false);
    expect(withArcNote(typed, 3, { note: '', color: '#dc2626' })['arcNotes']).toEqual({ 3: { note: '', color: '#dc2626' } });
  });

  it('are written by (id, slot) to the live record, keeping what changed since a view opened', () => {
    const base = newProject(normaliseBoard({ id: 'b1', slotIds: [-1] }));
    const opened = plant({ id: 'p1', arcNotes: { 1: { note: 'old', color: null } } });
    // After the view opened, the plant was renamed and paid off elsewhere.
    const live: Project = { ...base, records: { ...base.records, plantPayoffs: [{ ...opened, name: 'Renamed', payoffAt: 4 }] } };
    const next = setArcNote(live, PLANT, opened.id, 2, { note: 'new', color: null });
    expect(next.records.plantPayoffs[0]).toMatchObject({ name: 'Renamed', payoffAt: 4, arcNotes: { 1: { note: 'old' }, 2: { note: 'new' } } });
  });
});

describe('the arc view', () => {
  it('reads scene text without markup and without running or loading any of it', () => {
    const globals = globalThis as { hit?: boolean };
    const html = '<p>One &amp; <b>two</b></p><img src=x onerror="globalThis.hit=true"><script>globalThis.hit=true</script>';
    expect(sceneText(html)).toBe('One & two');
    expect(globals.hit).toBeUndefined();
  });

  it('a board without a guide curve draws points on the middle line', () => {
    expect(curvePoint({ guideCurve: null }, 3, 2)).toEqual({ x: 524, y: 28 });
    expect(curvePoint({ guideCurve: [1] }, 0, 0)).toEqual({ x: 100, y: 5 });
  });

  it('shows each scene as the board does: fill colour with readable text, coloured characters, the technique card\'s meters', () => {
    descriptorCache.put({ id: 4242, name: 'Ticking Clock', techniqueNumber: '7', categoryName: 'Suspense', lensColor: null, pacingDelta: 'Acceleration', cognitiveLoad: 'Low', powerSuspense: 4, definition: '' });
    const b = normaliseBoard({
      id: 'b1',
      slotIds: [4242, -1, 4242, -1],
      titles: ['Chase', null, 'Again', 'Plain'],
      sceneColors: ['fill:#0f172a', 'fill:#fef9c3', null, 'accent:#dc2626'],
      sceneChars: [['Ann', 'Bo', 'Ann', 'Cy', 'Di', 'Ed'], null, null, null],
      slotSwt: [null, null, { s: null, w: 'High', t: 2 }, null],
    });
    const ann = arcCardScene(b, 0, { Ann: '#ffffff' });
    expect(ann.characters.map((c) => c.name)).toEqual(['Ann', 'Bo', 'Cy', 'Di']);
    expect(ann.characters[0]).toEqual({ name: 'Ann', colour: '#ffffff', text: '#000000' });
    expect(ann.technique).toEqual({ name: 'Ticking Clock', category: 'Suspense', bars: { speed: 3, demand: 1, tension: 3 } });
    expect(ann.fill).toEqual({ colour: '#0f172a', dark: true });
    expect(arcCardScene(b, 1, {})).toMatchObject({ title: 'Scene 2', fill: { colour: '#fef9c3', dark: false }, technique: null, characters: [] });
    // The slot's own speed, weight and tension override the card's, as on the board.
    expect(arcCardScene(b, 2, {}).technique?.bars).toEqual({ speed: 3, demand: 3, tension: 1 });
    expect(arcCardScene(b, 3, {}).fill).toBeNull();
  });

  it('names the boards of questions and plants in a project of several boards', () => {
    const boards = [{ id: 'b1', name: 'Draft' }, { id: 'b2', name: 'Rewrite' }];
    expect(namedBoards(PLANT, { id: 'p', plannerIds: ['b2'] }, boards)).toEqual(['Rewrite']);
    expect(namedBoards(STORY_QUESTION, { id: 'q' }, boards)).toEqual([]);
    expect(namedBoards(KNOWLEDGE_ITEM, { id: 'k', plannerIds: ['b1'] }, boards)).toEqual([]);
    expect(namedBoards(PLANT, { id: 'p', plannerIds: ['b1'] }, boards.slice(0, 1))).toEqual([]);
  });

  it('reads "kind:id" references, ids with colons included', () => {
    expect(parseArcRef('plantPayoffs:a:b')).toEqual({ list: 'plantPayoffs', id: 'a:b' });
    expect(parseArcRef('toString:x')).toBeNull();
    expect(parseArcRef(undefined)).toBeNull();
  });
});
