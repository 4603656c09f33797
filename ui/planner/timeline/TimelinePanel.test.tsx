import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { buttonByText, mountTestRoot, type TestRoot } from '../../frame/testing/testRoot';
import { newBoard } from '../model/board';
import { BUILT_IN } from '../model/cards';
import { activeBoard, newProject } from '../model/project';
import { createPlannerStore, initialPlannerState, projectLoaded, type PlannerStore } from '../store/plannerStore';
import { canUndo, undo } from '../store/undo';
import { ZONE_PALETTE, zonesOf } from './model';
import { TimelinePanel } from './TimelinePanel';
import { TIMELINE_VIEW } from './viewState';

let root: TestRoot;
let store: PlannerStore;

beforeEach(() => {
  root = mountTestRoot();
  const board = { ...newBoard({ slots: 3 }), slotIds: [BUILT_IN.blank, BUILT_IN.blank, null], titles: ['Harbour', null, null], slotDateValues: ['1921-03-05', null, null] };
  store = createPlannerStore(projectLoaded(initialPlannerState, newProject(board)));
  store.addView(TIMELINE_VIEW);
  root.render(<TimelinePanel store={store} close={() => undefined} />);
});
afterEach(() => root.dispose());

const panel = () => root.container;
const click = (label: string) => act(() => buttonByText(panel(), label).click());
const type = (input: HTMLInputElement, text: string, key?: string) =>
  act(() => {
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    setter.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
    if (key) input.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
  });

describe('the Story Timeline panel', () => {
  it('adds, recolours, renames and removes zones from the Zones tab, each an undo step; assigns a scene from its row', () => {
    expect(panel().textContent).toContain('No zones yet. Switch to the Zones tab to add date zones, then assign beats here.');
    click('Zones');
    expect(panel().textContent).toContain('No date zones yet. Add one to start mapping your timeline.');
    click('+ Add zone');
    const field = panel().querySelector<HTMLInputElement>('input[placeholder="e.g. The Trial, Five Years Later"]')!;
    type(field, '  The Trial ', 'Enter');
    expect(zonesOf(store.getState().project!).map((z) => [z.name, z.color, z.sortKey])).toEqual([['The Trial', ZONE_PALETTE[0], 10]]);
    expect(canUndo(store.getState())).toBe(true);
    type(field, '', 'Escape');
    expect(panel().querySelector('input[placeholder]')).toBeNull();

    click('Change colour: The Trial');
    expect(zonesOf(store.getState().project!)[0]!.color).toBe(ZONE_PALETTE[1]);
    click('The Trial');
    const rename = panel().querySelector<HTMLInputElement>('input[aria-label="Rename The Trial"]')!;
    type(rename, 'Trial', 'Enter');
    expect(zonesOf(store.getState().project!)[0]!.name).toBe('Trial');

    click('Timeline');
    expect(panel().textContent).toContain('No beats assigned');
    click('Unassigned 2 ▼');
    act(() => panel().querySelector<HTMLButtonElement>('.tl-zone--unassigned .tl-row')!.click());
    act(() => buttonByText(panel().querySelector('.tl-menu')!, 'Trial').click());
    expect(activeBoard(store.getState().project!).slotDates?.slice(0, 3)).toEqual([zonesOf(store.getState().project!)[0]!.id, null, null]);
    expect(panel().querySelector('[data-zone="Trial"]')!.textContent).toContain('Saturday 5 March 1921');

    click('Zones');
    click('Remove zone: Trial');
    expect(zonesOf(store.getState().project!)).toEqual([]);
    expect(activeBoard(store.getState().project!).slotDates?.[0]).toBeNull();
    store.update(undo);
    expect(zonesOf(store.getState().project!).map((z) => z.name)).toEqual(['Trial']);
  });

  it('the sort toggle reads what it shows and says what it does', () => {
    const sort = () => panel().querySelector<HTMLButtonElement>('.tl-sort')!;
    expect([sort().textContent, sort().title]).toEqual(['↑ OLD', 'Newest first']);
    act(() => sort().click());
    expect([sort().textContent, sort().title]).toEqual(['↓ NEW', 'Oldest first']);
  });
});
