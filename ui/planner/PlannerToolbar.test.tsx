import { act } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { settle } from '../frame/testing/fakeHost';
import { mountTestRoot, type TestRoot } from '../frame/testing/testRoot';
import type { Contribution } from './feature';
import { newBoard } from './model/board';
import { newProject } from './model/project';
import { PlannerToolbar } from './PlannerToolbar';
import { createPlannerStore, projectLoaded, type PlannerStore } from './store/plannerStore';
import { registryWith } from './testing/actions';

const Icon = () => <svg aria-hidden="true" />;
const item = (id: string, order: number) => ({ id, order, Component: () => <button type="button">{id}</button> });
const nothing = (): void => undefined;

let view: TestRoot | null = null;
afterEach(() => view?.dispose());

function draw(contributions: Contribution[], store: PlannerStore = createPlannerStore()) {
  const ran: string[] = [];
  const actions = registryWith([{ id: 'open-notes', perform: () => void ran.push('open-notes') }]);
  view = mountTestRoot();
  view.render(<PlannerToolbar store={store} actions={actions} contributions={contributions} />);
  const labels = () => [...(view as TestRoot).container.querySelectorAll('button')].map((b) => b.getAttribute('aria-label') ?? b.textContent);
  return { ran, labels, container: view.container };
}

describe('the planner toolbar', () => {
  it('draws the items of every installed feature by their order, whatever the order of the features', () => {
    const { labels } = draw([
      { toolbarItems: [item('boards', 30)], stop: nothing },
      { toolbarItems: [item('menu', 10), item('file', 20)], stop: nothing },
    ]);
    expect(labels()).toEqual(['menu', 'file', 'boards']);
  });

  it('draws a round button only for a panel that asks for one, and nothing at all with no feature', () => {
    const notes = { id: 'notes', View: () => null, button: { label: 'Notes', title: 'Open the notes', Icon, action: 'open-notes' } };
    const { labels } = draw([{ panels: [notes, { id: 'silent', View: () => null }], stop: nothing }]);
    expect(labels()).toEqual(['Notes: Open or create a project first']);
    view?.dispose();
    expect(draw([{ stop: nothing }]).container.innerHTML).toBe('');
  });

  it('runs the panel’s action only once a project is open', async () => {
    const store = createPlannerStore();
    const notes = { id: 'notes', View: () => null, button: { label: 'Notes', title: 'Open the notes', Icon, action: 'open-notes' } };
    const { ran, container } = draw([{ panels: [notes], stop: nothing }], store);
    const button = () => container.querySelector('button') as HTMLButtonElement;
    act(() => button().click());
    await settle();
    expect(ran).toEqual([]);
    act(() => store.update((s) => projectLoaded(s, newProject(newBoard()))));
    expect(button().getAttribute('aria-label')).toBe('Notes: Open the notes');
    act(() => button().click());
    await settle();
    expect(ran).toEqual(['open-notes']);
  });
});
