// The dashboard's list messages over the real same-origin channel: each
// replaces its own list as one undoable edit; anything else changes nothing.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { normaliseBoard } from '../model/board';
import { newProject } from '../model/project';
import { undo } from '../store/undo';
import { createPlannerStore, initialPlannerState, projectLoaded, type PlannerStore } from '../store/plannerStore';
import { installKnowledge } from '../knowledge/install';
import { installPlants } from '../plants/install';
import { installQuestions } from '../questions/install';
import { DASHBOARD_CHANNEL } from './dashboard';
import { sidePanels } from './sidePanels';

let store: PlannerStore;
let stops: (() => void)[];
let dashboard: BroadcastChannel;

const records = () => store.getState().project!.records;
/** Posts from the dashboard's side and waits until the planner's side has had it. */
async function send(message: unknown): Promise<void> {
  dashboard.postMessage(message);
  await new Promise((r) => setTimeout(r, 50));
}

beforeEach(() => {
  const p = newProject(normaliseBoard({ id: 'b1', slotIds: [-1] }));
  store = createPlannerStore(projectLoaded(initialPlannerState, { ...p, records: { ...p.records, plantPayoffs: [{ id: 'old', name: 'Old plant' }] } }));
  const options = { enforceMinWidth: () => undefined, root: null };
  stops = [installQuestions(store, options).stop, installPlants(store, options).stop, installKnowledge(store, options).stop];
  dashboard = new BroadcastChannel(DASHBOARD_CHANNEL);
});
afterEach(() => {
  dashboard.close();
  for (const stop of stops) stop();
  sidePanels.update(() => []);
});

describe('the dashboard\'s messages', () => {
  it.each([
    ['sq-update', 'storyQuestions'],
    ['pp-update', 'plantPayoffs'],
    ['kn-update', 'knowledgeItems'],
  ] as const)('"%s" replaces the %s as one undoable edit', async (type, list) => {
    const before = records();
    await send({ type, payload: [{ id: 'n1', name: 'From the dashboard' }, 'junk', null, { name: 'no id' }] });
    expect(records()[list]).toEqual([{ id: 'n1', name: 'From the dashboard' }]);
    expect(store.getState().unsaved).toBe(true);
    expect(undo(store.getState()).project!.records[list]).toEqual(before[list]);
  });

  it('ignores what is not a list message', async () => {
    const before = records();
    for (const message of ['sq-update', null, { type: 'pp-update' }, { type: 'pp-update', payload: { id: 'x' } }, { type: 'state', payload: [] }, { type: 'toString', payload: [] }]) await send(message);
    expect(records()).toBe(before);
    expect(store.getState().unsaved).toBe(false);
  });
});
