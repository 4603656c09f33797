import { describe, expect, it } from 'vitest';
import { normaliseBoard } from '../model/board';
import { newProject } from '../model/project';
import { editBoard } from '../store/edit';
import { createPlannerStore, initialPlannerState, projectLoaded } from '../store/plannerStore';
import { analysisView, updateAnalysisView, setAllSenses, toggleHeatmap, toggleSense, toggleWave, initialAnalysisView, setTicked, tickedOf, toggleTicked } from './analysisState';
import { setView } from '../board/viewState';
import * as board from '../board/commands';
import { editStructure } from '../store/edit';
import type { PlannerState } from '../store/plannerStore';
import { installAnalysis } from './install';
import { buildQuestionStep } from '../questions/commands';
import { emptyRecords } from '../model/project';

function setUp() {
  const board = normaliseBoard({ id: 'b1', slotIds: [-1, -1], notes: ['one two', null] });
  const store = createPlannerStore(projectLoaded(initialPlannerState, newProject(board)));
  const queued: (() => void)[] = [];
  const services = installAnalysis(store, { later: (task) => (queued.push(task), () => queued.splice(queued.indexOf(task), 1)) });
  const run = (id: string) => services.actions.find((a) => a.id === id)?.perform({} as never, undefined);
  return { store, services, queued, run };
}

describe('the analysis behind the writer’s typing', () => {
  it('is made when the panel opens, and follows a change of the text a moment later, not inside it', () => {
    const { store, services, queued, run } = setUp();
    expect(analysisView(store.getState()).analysis).toBeNull();
    run('view-wc');
    expect(analysisView(store.getState()).panelOpen).toBe(true);
    expect(analysisView(store.getState()).analysis?.total).toBe(2);
    store.update((s) => editBoard(s, 'b1', (b) => ({ ...b, notes: ['one two three', null] })));
    store.update((s) => editBoard(s, 'b1', (b) => ({ ...b, notes: ['one two three four', null] })));
    // The keystrokes are done; the figures have not been touched yet, and one run is waiting.
    expect(analysisView(store.getState()).analysis?.total).toBe(2);
    expect(queued).toHaveLength(1);
    queued.shift()?.();
    expect(analysisView(store.getState()).analysis?.total).toBe(4);
    services.stop();
  });

  it('does nothing while neither the panel nor the waveform is shown', () => {
    const { store, services, queued } = setUp();
    store.update((s) => editBoard(s, 'b1', (b) => ({ ...b, notes: ['x', null] })));
    expect(queued).toHaveLength(0);
    expect(analysisView(store.getState()).analysis).toBeNull();
    // Showing the waveform analyses at once.
    store.update((s) => setView(s, { waveform: true }));
    expect(analysisView(store.getState()).analysis?.total).toBe(1);
    services.stop();
  });
});

describe('the wave toggles', () => {
  it('turn waves and senses on and off; a wave turned on while the heat-map shows replaces it', () => {
    let v = toggleWave(initialAnalysisView, 'speed');
    expect(v.waves.speed).toBe(false);
    v = toggleHeatmap(v);
    v = toggleWave(v, 'weight');
    expect([v.waves.heatmap, v.waves.weight]).toEqual([false, true]);
    v = toggleSense(toggleHeatmap(v), 'taste');
    expect([v.waves.heatmap, v.waves.senses.taste]).toEqual([false, true]);
    expect(Object.values(setAllSenses(v, true).waves.senses)).toEqual([true, true, true, true, true]);
    expect(Object.values(setAllSenses(v, false).waves.senses)).toEqual([false, false, false, false, false]);
  });

  it('keep ticked scenes per board', () => {
    let v = toggleTicked(initialAnalysisView, 'b1', 3);
    v = toggleTicked(v, 'b1', 1);
    expect(tickedOf(v, 'b1')).toEqual([1, 3]);
    expect(tickedOf(v, 'b2')).toEqual([]);
    expect(tickedOf(toggleTicked(v, 'b1', 3), 'b1')).toEqual([1]);
    expect(tickedOf(setTicked(v, 'b1', []), 'b1')).toEqual([]);
  });
});

describe('the Word Count panel among the side panels', () => {
  it('takes its place in their order, and is closed when two others push it out', async () => {
    const { sidePanels, openPanel } = await import('../arcs/sidePanels');
    const { store, services, run } = setUp();
    try {
      run('view-wc');
      expect(sidePanels.getState()).toContain('word-count');
      sidePanels.update((o) => openPanel(openPanel(o, 'story-questions'), 'plant-payoff'));
      expect(sidePanels.getState()).toEqual(['story-questions', 'plant-payoff']);
      expect(analysisView(store.getState()).panelOpen).toBe(false);
      run('view-wc');
      expect(sidePanels.getState()).toEqual(['plant-payoff', 'word-count']);
      run('view-wc');
      expect(sidePanels.getState()).toEqual(['plant-payoff']);
    } finally {
      services.stop();
      sidePanels.update(() => []);
    }
  });
});

describe('the ticked scenes of the custom selection', () => {
  // Five scenes, the second and fourth ticked; each edit is the writer's command (or the structural entry point).
  const cases: [string, (s: PlannerState) => PlannerState, number[]][] = [
    ['a beat inserted before a ticked scene', (s) => board.addBeat(board.setHovered(s, 1), 'before'), [2, 4]],
    ['a scene duplicated before both', (s) => board.duplicate(s, 0), [2, 4]],
    ['a ticked scene moved one place back', (s) => board.moveSlotBy(s, 3, -1), [1, 2]],
    ['a scene moved from after to before them', (s) => editStructure(s, { kind: 'move', from: 4, to: 0 }), [2, 4]],
    ['a ticked scene moved to the front', (s) => editStructure(s, { kind: 'move', from: 3, to: 0 }), [0, 2]],
    ['a ticked slot removed', (s) => editStructure(s, { kind: 'remove', at: 1 }), [2]],
  ];
  it.each(cases)('follow their scenes through %s', (_name, change, expected) => {
    const b = normaliseBoard({ id: 'b1', slotIds: [1, 2, 3, 4, 5], titles: ['A', 'B', 'C', 'D', 'E'] });
    const store = createPlannerStore(projectLoaded(initialPlannerState, newProject(b)));
    const services = installAnalysis(store);
    store.update((s) => updateAnalysisView(s, (v) => setTicked(v, 'b1', [1, 3])));
    const titlesBefore = [1, 3].map((i) => store.getState().project?.planners[0]?.titles?.[i]);
    store.update(change);
    const ticked = tickedOf(analysisView(store.getState()), 'b1');
    expect(ticked).toEqual(expected);
    // The ticks sit on the same scenes they sat on (a removed one is gone).
    const titlesAfter = ticked.map((i) => store.getState().project?.planners[0]?.titles?.[i]);
    expect([...titlesAfter].sort()).toEqual(titlesBefore.filter((t) => titlesAfter.includes(t)).sort());
    services.stop();
  });

  // Commands that decide where they insert report it, so ticks follow them too.
  const placing: [string, (number | null)[], (string | null)[], (s: PlannerState) => PlannerState, string[]][] = [
    ['the orphan lane made at slot 0 of a board with tracks', [1, 2, 3, 4, 5], ['One', null, null, null, null], board.toggleOrphanLane, ['B', 'D']],
    ['a question\'s placeholder scene in a new lane at slot 0', [1, 2, 3, 4, 5], ['One', null, null, null, null], (s) => buildQuestionStep(s, 'sq-1', 'step'), ['B', 'D']],
    ['a placeholder scene reusing a free lane slot before them', [1, 2, 3, 4, null, 6], ['Orphan Scenes', null, null, null, 'Two', null], (s) => buildQuestionStep(s, 'sq-1', 'step'), ['B', 'D']],
    ['a card placed from the palette on a full board', [1, 2, 3, 4, 5], [null, null, null, null, null], (s) => board.placeCardCommand(s, 7), ['B', 'D']],
  ];
  it.each(placing)('follow their scenes through %s', (_name, slotIds, chapterTitles, change, expected) => {
    const titles = slotIds.map((c, i) => (c === null ? null : 'ABCDEF'[i] ?? null));
    const b = normaliseBoard({ id: 'b1', slotIds, titles, chapterTitles });
    const question = { id: 'sq-1', text: 'Will she?', type: 'central', status: 'open', raisedAt: 0, answeredAt: null, stages: [], notes: '' };
    const store = createPlannerStore(projectLoaded(initialPlannerState, newProject(b, { ...emptyRecords(), storyQuestions: [question] })));
    const services = installAnalysis(store);
    store.update((s) => updateAnalysisView(s, (v) => setTicked(v, 'b1', [1, 3])));
    const before = store.getState().project;
    store.update(change);
    expect(store.getState().project).not.toBe(before);
    const after = store.getState().project?.planners[0];
    expect(tickedOf(analysisView(store.getState()), 'b1').map((i) => after?.titles?.[i])).toEqual(expected);
    services.stop();
  });

  it('follow their scenes when the empty-cell rule inserts a cell in a track before them', () => {
    // The first track has no empty cell: settling the board gives it one, before the second track's scenes.
    const b = normaliseBoard({ id: 'b1', slotIds: [1, 2, 3, 4, null], titles: ['A', 'B', 'C', 'D', null], chapterTitles: ['One', null, 'Two', null, null] });
    const store = createPlannerStore(projectLoaded(initialPlannerState, newProject(b)));
    const services = installAnalysis(store);
    store.update((s) => updateAnalysisView(s, (v) => setTicked(v, 'b1', [1, 3])));
    store.update(board.settleBoard);
    const after = store.getState().project?.planners[0];
    expect(after?.slotIds).toHaveLength(6);
    const ticked = tickedOf(analysisView(store.getState()), 'b1');
    expect(ticked.map((i) => after?.titles?.[i])).toEqual(['B', 'D']);
    services.stop();
  });

  it('of another board stay where they are when this board changes', () => {
    const b = normaliseBoard({ id: 'b1', slotIds: [1, 2, 3] });
    const store = createPlannerStore(projectLoaded(initialPlannerState, newProject(b)));
    const services = installAnalysis(store);
    store.update((s) => updateAnalysisView(s, (v) => setTicked(v, 'other', [0, 1])));
    store.update((s) => editStructure(s, { kind: 'insert', at: 0 }));
    expect(tickedOf(analysisView(store.getState()), 'other')).toEqual([0, 1]);
    services.stop();
  });
});
