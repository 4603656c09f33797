// The Story Knowledge panel over a real planner store: the name is a pending
// text written when the field is left; other edits land at once; the step
// picker offers the item's own start and close slots.
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { normaliseBoard } from '../model/board';
import { newProject } from '../model/project';
import type { ArcRecord } from '../model/types';
import { createPlannerStore, initialPlannerState, projectLoaded, type PlannerStore } from '../store/plannerStore';
import { sidePanels } from '../arcs/sidePanels';
import { installKnowledge, type KnowledgeServices } from './install';
import { StoryKnowledgePanel } from './StoryKnowledgePanel';

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let container: HTMLElement;
let root: Root;
let store: PlannerStore;
let services: KnowledgeServices;

const board = normaliseBoard({ id: 'b1', slotIds: [-1, -1, null, -1], titles: ['Heist', 'Vault', null, 'Escape'] });
const items = (): ArcRecord[] => store.getState().project?.records.knowledgeItems ?? [];
const button = (text: string): HTMLButtonElement => [...container.querySelectorAll('button')].find((b) => b.textContent === text) as HTMLButtonElement;

function type(el: HTMLInputElement, value: string): void {
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')?.set?.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
  const p = newProject(board);
  store = createPlannerStore(projectLoaded(initialPlannerState, { ...p, records: { ...p.records, knowledgeItems: [{ id: 'k', name: 'old', type: 'reveal', status: 'open', raisedAt: 0, stages: [], resolvedAt: 3, notes: '', plannerIds: ['b1'] }] } }));
  services = installKnowledge(store, { enforceMinWidth: () => undefined });
  act(() => root.render(<StoryKnowledgePanel store={store} view={services.view} services={{ close: services.closePanel, viewArcs: () => undefined, commitName: services.commitName }} />));
});
afterEach(() => {
  act(() => root.unmount());
  services.stop();
  sidePanels.update(() => []);
  container.remove();
});

describe('the Story Knowledge panel', () => {
  it('keeps the typed name pending until the field is left, then writes it in one step', () => {
    act(() => services.showItem('k'));
    const field = container.querySelector('input[aria-label="Knowledge name"]') as HTMLInputElement;
    type(field, 'The will was forged');
    expect(items()[0]!['name']).toBe('old');
    act(() => field.dispatchEvent(new FocusEvent('focusout', { bubbles: true })));
    expect(items()[0]!['name']).toBe('The will was forged');
  });

  it('the "Active in" picker offers the start and close scenes; "Remove" asks nothing', () => {
    act(() => button('old').click());
    const options = [...(container.querySelector('select[aria-label="Add a scene to Active in"]') as HTMLSelectElement).options].map((o) => o.textContent);
    expect(options).toEqual(['+ add scene…', 'Heist', 'Vault', 'Escape']);
    // Every carded scene taken as a step: nothing left to offer, the picker is off.
    act(() => store.update((st) => ({ ...st, project: st.project && { ...st.project, records: { ...st.project.records, knowledgeItems: [{ ...items()[0]!, stages: [0, 1, 3] }] } } })));
    expect((container.querySelector('select[aria-label="Add a scene to Active in"]') as HTMLSelectElement).disabled).toBe(true);
    act(() => button('Remove').click());
    expect(items()).toEqual([]);
    expect(container.textContent).toContain('The poison in the ear.');
  });
});
