// Plants and payoffs: defaults by origin, what scene and stack cards show and
// count, the panel's boxes, and the edits through the edit entry point.
import { describe, expect, it } from 'vitest';
import { normaliseBoard } from '../model/board';
import { newProject } from '../model/project';
import type { ArcRecord, Board, Project } from '../model/types';
import { undo } from '../store/undo';
import { createPlannerStore, initialPlannerState, projectLoaded, type PlannerState } from '../store/plannerStore';
import { submitQuickAdd } from '../arcs/quickAdd';
import * as cmd from './commands';
import { countLabel, newPlant, panelBoxes, pickerSections, needsFilter, NO_FILTER, roleOn, scenePlants, stackPlants, type Origin } from './model';
import { installPlants } from './install';

const p = (id: string, over: Record<string, unknown> = {}): ArcRecord => ({ id, name: id, type: 'object', status: 'open', plantedAt: null, appearances: [], payoffAt: null, notes: '', ...over });
const board: Board = normaliseBoard({ id: 'b1', slotIds: [-1, -1, -1, -1], titles: ['Gun', 'Anna', 'Station', null], slotPovChars: [null, null, 'Kitty', null] });
const loaded = (records: ArcRecord[]): PlannerState => {
  const project = newProject(board);
  return projectLoaded(initialPlannerState, { ...project, records: { ...project.records, plantPayoffs: records } });
};
const list = (s: PlannerState): ArcRecord[] => (s.project as Project).records.plantPayoffs;

describe('a new plant', () => {
  it.each<[Origin, Record<string, unknown>]>([
    ['panel', { id: expect.stringMatching(/^[0-9a-f]{8}-[0-9a-f]{4}-/), name: '', type: 'object', plantedAt: null, plannerIds: ['b1'] }],
    ['scene-card', { id: expect.stringMatching(/^pp-\d+-[0-9a-z]+$/), name: 'Gun', type: 'symbol', plantedAt: 2, stackIdx: null, plannerIds: ['b1'] }],
    ['stack-card', { name: 'Gun', type: 'symbol', plantedAt: 2, stackIdx: 1, plannerIds: ['b1'] }],
    ['photo-card', { name: 'Gun', type: 'symbol', plantedAt: 2, stackIdx: 1 }],
    ['quick-add', { id: expect.stringMatching(/^qa-/), name: 'Gun', type: 'object', plantedAt: null, stackIdx: null, charNames: null }],
    ['document', { name: 'Gun', type: 'symbol', plantedAt: null, stackIdx: null, plannerIds: ['b1'] }],
  ])('from the %s', (origin, expected) => {
    const made = newPlant(origin, { name: 'Gun', type: 'symbol', slot: 2, stack: 1, boardId: 'b1' });
    expect(made).toMatchObject({ status: 'open', payoffAt: null, appearances: [], notes: '', ...expected });
    if (origin === 'panel') expect('stackIdx' in made).toBe(false);
    if (origin === 'quick-add') expect('plannerIds' in made).toBe(false);
  });
});

describe('plants on the cards', () => {
  const plants = [
    p('appears', { type: 'event', appearances: [0] }),
    p('same-scene', { type: 'phrase', plantedAt: 0, payoffAt: 0, status: 'paid-off' }),
    p('by-name', { type: 'character', charNames: ['Gun'] }),
    p('on-entry-0', { plantedAt: 0, stackIdx: 1 }),
    p('other-slot-entry', { plantedAt: 2, stackIdx: 1 }),
    p('elsewhere', { plantedAt: 1 }),
  ];
  it('a scene card lists its plants once, by type, with their roles, and counts only those naming the slot', () => {
    const { shown, count } = scenePlants(plants, board, 0);
    expect(shown.map((x) => [x.id, roleOn(x, 0)])).toEqual([
      ['same-scene', 'Planted'],
      ['by-name', 'Appears'],
      ['appears', 'Appears'],
    ]);
    expect(count).toBe(2);
    expect([0, 1, 2].map(countLabel)).toEqual(['+ Plant', '1 Plant', '2 Plants']);
  });

  it('a stack card counts the plants it shows, not those of the same entry number on other slots', () => {
    expect(stackPlants(plants, 0, 1).map((x) => x.id)).toEqual(['on-entry-0']);
    expect(stackPlants(plants, 2, 1).map((x) => x.id)).toEqual(['other-slot-entry']);
    expect(stackPlants(plants, 1, 1)).toEqual([]);
  });

  it('the picker: linked and other (not dropped) plants, filtered by name; the filter field from four plants on', () => {
    const pool = [p('Linked gun', { plantedAt: 0 }), p('Letter'), p('Gone', { status: 'dropped' })];
    expect(pickerSections(pool, board, 0, '')).toEqual({ linked: [pool[0]], others: [pool[1]] });
    expect(pickerSections(pool, board, 0, 'LET')).toEqual({ linked: [], others: [pool[1]] });
    expect(needsFilter(pool)).toBe(false);
    expect(needsFilter([...pool, p('four')])).toBe(true);
  });

  it('unsetting the plant toggle on a stack card clears the slot and the anchor, so the scene card shows it again', () => {
    const s = cmd.togglePlantedAtEntry(loaded([p('g', { plantedAt: 0, stackIdx: 1, payoffAt: 2 })]), 'g', 0, 1);
    expect(list(s)[0]).toMatchObject({ plantedAt: null, stackIdx: null });
    expect(scenePlants(list(s), board, 2).shown.map((x) => x.id)).toEqual(['g']);
  });
});

describe('the panel', () => {
  it('groups character plants under each of their names, or "Unassigned"', () => {
    const boxes = panelBoxes([p('a'), p('b', { type: 'character', charNames: ['Ann', 'Bo'] }), p('c', { type: 'character' }), p('d', { status: 'paid-off' })], NO_FILTER);
    expect(boxes.map((b) => [b.status, b.count])).toEqual([
      ['open', 3],
      ['paid-off', 1],
    ]);
    expect(boxes[0]!.byCharacter.map((g) => [g.name, g.elements.map((x) => x.id)])).toEqual([
      ['Ann', ['b']],
      ['Bo', ['b']],
      ['Unassigned', ['c']],
    ]);
  });
});

describe('edits of plants', () => {
  it('"Remove" asks nothing, marks the project unsaved and is undone in one step', () => {
    const before = loaded([p('a'), p('b')]);
    const removed = cmd.removePlant(before, 'a');
    expect(list(removed).map((x) => x.id)).toEqual(['b']);
    expect(removed.unsaved).toBe(true);
    expect(list(undo(removed)).map((x) => x.id)).toEqual(['a', 'b']);
  });

  it('the quick-add dialog adds an "object" plant and opens the panel; "host-view-pp" toggles it', () => {
    const store = createPlannerStore(loaded([]));
    const services = installPlants(store, { enforceMinWidth: () => undefined });
    try {
      expect(submitQuickAdd('pp', '  The gun ')).toBe(true);
      expect(list(store.getState())[0]).toMatchObject({ name: 'The gun', type: 'object', charNames: null });
      expect(services.actions.map((a) => a.hostEvent).filter(Boolean)).toEqual(['host-view-pp', 'host-add-pp']);
    } finally {
      services.stop();
    }
  });
});

describe('plants from photo cards', () => {
  // Slot 1 holds a photo card, slot 0 a scene; slot 2 has a photo card as its first stack entry.
  const photos: Board = normaliseBoard({ id: 'b1', slotIds: [-1, -10, -1], titles: ['Gun', 'Locket', null], slotStacks: [null, null, [-10]] });
  const withPhotos = (): PlannerState => {
    const project = newProject(photos);
    return projectLoaded(initialPlannerState, project);
  };
  it.each<[string, { slot: number; stack: number | null; subtitle: string | null; name: string }, Record<string, unknown> | null]>([
    ['typed "Object" and named', { slot: 1, stack: null, subtitle: 'Object', name: ' Locket ' }, { name: 'Locket', type: 'object', plantedAt: 1, stackIdx: null, plannerIds: ['b1'] }],
    ['typed "Symbol" as a stack entry', { slot: 2, stack: 0, subtitle: 'Symbol', name: 'Raven' }, { name: 'Raven', type: 'symbol', plantedAt: 2, stackIdx: 0 }],
    ['typed "Location"', { slot: 1, stack: null, subtitle: 'Location', name: 'Locket' }, null],
    ['typed "Character"', { slot: 1, stack: null, subtitle: 'Character', name: 'Locket' }, null],
    ['without a name', { slot: 1, stack: null, subtitle: 'Object', name: '   ' }, null],
    ['on a slot without a photo card', { slot: 0, stack: null, subtitle: 'Object', name: 'Gun' }, null],
    ['with an inherited name as its type', { slot: 1, stack: null, subtitle: 'toString', name: 'Locket' }, null],
  ])('a photo card %s', (_case, photo, expected) => {
    const store = createPlannerStore(withPhotos());
    const services = installPlants(store, { enforceMinWidth: () => undefined });
    try {
      const action = services.actions.find((a) => a.id === 'plant-from-photo');
      void action?.perform({} as never, JSON.stringify(photo));
      const made = list(store.getState());
      if (expected === null) {
        expect(made).toEqual([]);
        expect(store.getState().unsaved).toBe(false);
      } else {
        expect(made).toEqual([expect.objectContaining({ id: expect.stringMatching(/^pp-/), status: 'open', ...expected })]);
        expect(list(undo(store.getState()))).toEqual([]);
      }
    } finally {
      services.stop();
    }
  });

  it('ignores a malformed request', () => {
    const store = createPlannerStore(withPhotos());
    const services = installPlants(store, { enforceMinWidth: () => undefined });
    try {
      const action = services.actions.find((a) => a.id === 'plant-from-photo');
      for (const detail of [undefined, '', '{', '[]', '{"slot":-1,"stack":null,"subtitle":"Object","name":"x"}', '{"slot":1,"subtitle":"Object"}']) void action?.perform({} as never, detail);
      expect(list(store.getState())).toEqual([]);
    } finally {
      services.stop();
    }
  });
});
