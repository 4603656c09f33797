// The Arcs overlay over a real planner store: opened again it shows the page it
// already built (hidden in between), with its filters fresh and the writer's
// edits made meanwhile.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { createStore, type Store } from '../../frame/store';
import { buttonByText, mountTestRoot, type TestRoot } from '../../frame/testing/testRoot';
import { normaliseBoard } from '../model/board';
import { newProject } from '../model/project';
import { edit } from '../store/edit';
import { createPlannerStore, initialPlannerState, projectLoaded, type PlannerStore } from '../store/plannerStore';
import { ArcsOverlay, type OverlayServices } from './ArcsOverlay';

let page: TestRoot;
let store: PlannerStore;
let open: Store<boolean>;

const board = normaliseBoard({ id: 'b1', slotIds: [-1, -1, -1], titles: ['Heist', 'Vault', 'Escape'] });
const services: OverlayServices = { close: () => open.update(() => false), setNote: () => undefined, buildStep: () => undefined, editArc: () => undefined };
const overlay = (): HTMLElement | null => page.container.querySelector('[data-testid="arcs-overlay"]');
const rowNames = (): string[] => [...page.container.querySelectorAll('.av-row-name')].map((n) => n.textContent ?? '');
const toggle = (label: string): HTMLButtonElement => buttonByText(page.container.querySelector('.av-filters')!, label);

beforeEach(() => {
  page = mountTestRoot();
  const p = newProject(board);
  const plant = { id: 'pp-1', name: 'The gun', type: 'object', status: 'open', plantedAt: 0, appearances: [], payoffAt: 2 };
  const question = { id: 'sq-1', text: 'Will they get out?', type: 'central', status: 'open', raisedAt: 1, stages: [], answeredAt: null };
  store = createPlannerStore(projectLoaded(initialPlannerState, { ...p, records: { ...p.records, plantPayoffs: [plant], storyQuestions: [question] } }));
  open = createStore(false);
  page.render(<ArcsOverlay store={store} open={open} services={services} />);
});
afterEach(() => page.dispose());

describe('the Arcs overlay', () => {
  it('is built at its first opening only, then hidden and shown again with fresh filters and the latest records', () => {
    expect(overlay()).toBeNull();
    act(() => open.update(() => true));
    const first = overlay();
    expect(first?.hidden).toBe(false);
    expect(rowNames()).toEqual(['Will they get out?', 'The gun']);
    act(() => toggle('Story Questions').click());
    expect(rowNames()).toEqual(['The gun']);

    act(() => open.update(() => false));
    expect(overlay()).toBe(first);
    expect(first?.hidden).toBe(true);
    // An edit while it is closed does not redraw it...
    act(() => store.update((s) => edit(s, (p) => ({ ...p, records: { ...p.records, plantPayoffs: [{ ...p.records.plantPayoffs[0]!, name: 'The rifle' }] } }))));
    expect(page.container.textContent).not.toContain('The rifle');

    // ...it shows once the overlay opens again, in the same page, every kind back on.
    act(() => open.update(() => true));
    expect(overlay()).toBe(first);
    expect(first?.hidden).toBe(false);
    expect(rowNames()).toEqual(['Will they get out?', 'The rifle']);
    expect(toggle('Story Questions').getAttribute('aria-pressed')).toBe('true');
  });

  it('goes with the project', () => {
    act(() => open.update(() => true));
    act(() => store.update((s) => ({ ...s, project: null })));
    expect(overlay()).toBeNull();
  });
});
