// Knowledge items: defaults by origin, the cards, the panel's sections and
// badge, correction links, the step picker, and the pending name kept however
// the panel closes.
import { describe, expect, it } from 'vitest';
import { normaliseBoard } from '../model/board';
import { newProject } from '../model/project';
import type { ArcRecord, Board, Project } from '../model/types';
import { undo } from '../store/undo';
import { createPlannerStore, initialPlannerState, projectLoaded, type PlannerState } from '../store/plannerStore';
import { openPanel, sidePanels, closePanel } from '../arcs/sidePanels';
import * as cmd from './commands';
import { badgeCount, correctsValue, misdirections, newKnowledge, NO_FILTER, panelSections, roleOn, sceneKnowledge, stackKnowledge, stepChoices } from './model';
import { installKnowledge, PANEL_ID } from './install';

const k = (id: string, over: Record<string, unknown> = {}): ArcRecord => ({ id, name: id, type: 'reveal', status: 'open', raisedAt: null, stages: [], resolvedAt: null, notes: '', ...over });
const board: Board = normaliseBoard({ id: 'b1', slotIds: [-1, -1, null, -1], titles: ['One', 'Two', null, 'Four'] });
const loaded = (records: ArcRecord[]): PlannerState => {
  const project = newProject(board);
  return projectLoaded(initialPlannerState, { ...project, records: { ...project.records, knowledgeItems: records } });
};
const list = (s: PlannerState): ArcRecord[] => (s.project as Project).records.knowledgeItems;

describe('a new knowledge item', () => {
  it('from a selection in stack entry 2 of slot 5: introduced there, one step, the whole text as notes, no boards', () => {
    const long = `${'x'.repeat(70)}  `;
    const made = newKnowledge('selection', { name: `  ${long}`, type: 'confession', slot: 5, stack: 2 });
    expect(made).toMatchObject({ id: expect.stringMatching(/^kn-/), name: `${'x'.repeat(60)}…`, type: 'confession', raisedAt: 5, stackIdx: 2, stages: [5], notes: 'x'.repeat(70) });
    expect('plannerIds' in made).toBe(false);
    expect(stackKnowledge([made], 5, 2)).toEqual([made]);
    expect(sceneKnowledge([made], 5)).toEqual([]);
  });

  it('from the panel and quick-add', () => {
    expect(newKnowledge('panel', { boardId: 'b1' })).toMatchObject({ name: '', type: 'reveal', plannerIds: ['b1'] });
    expect(newKnowledge('quick-add', { name: 'The will' })).toMatchObject({ id: expect.stringMatching(/^qa-/), name: 'The will', charNames: null });
    expect(cmd.addKnowledge(loaded([]), 'selection', { name: '   ' }).id).toBeNull();
  });
});

describe('the cards and the panel', () => {
  it('a scene card lists items naming the slot in list order, with their role', () => {
    const items = [k('b', { stages: [0] }), k('a', { raisedAt: 0, resolvedAt: 0 }), k('c', { resolvedAt: 0 }), k('s', { raisedAt: 0, stackIdx: 0 })];
    expect(sceneKnowledge(items, 0).map((x) => [x.id, roleOn(x, 0)])).toEqual([
      ['b', 'Active'],
      ['a', 'Introduced'],
      ['c', 'Resolved'],
    ]);
  });

  it('sections by status; the badge counts open items that pass the filters', () => {
    const items = [k('o'), k('r', { status: 'resolved' }), k('d', { status: 'dropped' })];
    expect(panelSections(items, NO_FILTER).map((s) => s.status)).toEqual(['open', 'resolved', 'dropped']);
    expect(badgeCount(items, NO_FILTER)).toBe(1);
    expect(badgeCount(items, { ...NO_FILTER, status: 'resolved' })).toBe(0);
  });

  it('a correction links to misdirections other than itself; a dangling link reads as not linked', () => {
    const wrong = k('m', { type: 'misdirection', name: '' });
    const fix = k('c', { type: 'correction', corrects: 'm' });
    expect(misdirections([wrong, fix], fix)).toEqual([{ id: 'm', label: 'Untitled misdirection' }]);
    expect(correctsValue([wrong, fix], fix)).toBe('m');
    expect(correctsValue([fix], fix)).toBe('');
  });

  it('the step picker offers the start and close slots; steps stay sorted', () => {
    const item = k('x', { raisedAt: 0, resolvedAt: 3, stages: [1] });
    expect(stepChoices(board, item).map((c) => c.slot)).toEqual([0, 3]);
    let s = cmd.toggleKnowledgeStep(loaded([k('x', { stages: [7] })]), 'x', 3);
    expect(list(s)[0]!['stages']).toEqual([3, 7]);
    s = cmd.toggleKnowledgeStep(s, 'x', 7);
    expect(list(s)[0]!['stages']).toEqual([3]);
  });

  it('"Remove" asks nothing and is undone in one step', () => {
    const removed = cmd.removeKnowledge(loaded([k('a'), k('b')]), 'b');
    expect(list(removed).map((x) => x.id)).toEqual(['a']);
    expect(list(undo(removed)).map((x) => x.id)).toEqual(['a', 'b']);
  });
});

describe('the pending name', () => {
  it.each<[string, () => void]>([
    ['its own close', () => sidePanels.update((o) => closePanel(o, PANEL_ID))],
    ['two other panels pushing it out', () => sidePanels.update((o) => openPanel(openPanel(o, 'story-questions'), 'plant-payoff'))],
  ])('is written to the item when the panel closes by %s', (_how, closeIt) => {
    const store = createPlannerStore(loaded([k('a', { name: 'old' })]));
    const services = installKnowledge(store, { enforceMinWidth: () => undefined });
    try {
      services.showItem('a');
      services.view.update((v) => ({ ...v, pending: { id: 'a', text: 'The letter was forged' } }));
      expect(list(store.getState())[0]!['name']).toBe('old');
      closeIt();
      expect(list(store.getState())[0]!['name']).toBe('The letter was forged');
      expect(services.view.getState()).toMatchObject({ expanded: null, pending: null });
    } finally {
      services.stop();
      sidePanels.update(() => []);
    }
  });
});
