import { act } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { mountTestRoot, type TestRoot } from '../../frame/testing/testRoot';
import { boardView } from '../board/viewState';
import { newBoard } from '../model/board';
import { newProject } from '../model/project';
import { createPlannerStore, projectLoaded } from '../store/plannerStore';
import { installProbe, probeOpen, toggleProbe } from './install';
import { ProbeDialog } from './ProbeDialog';

let view: TestRoot | null = null;
afterEach(() => view?.dispose());

function openProbe() {
  const board = newBoard({ slots: 5 });
  board.titles = ['Pier', null, 'Letter from the pier', null, 'The pier at night'];
  board.notes[1] = '<img src=x onerror="window.__ran = 1">The <b>pier</b> again';
  const store = createPlannerStore();
  const services = installProbe(store);
  act(() => store.update((s) => toggleProbe(projectLoaded(s, newProject(board)))));
  view = mountTestRoot();
  view.render(<ProbeDialog store={store} />);
  const input = view.container.querySelector<HTMLInputElement>('input[type="search"]')!;
  const type = (value: string): void =>
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, value);
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
  const press = (key: string): void => act(() => void input.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true })));
  const options = () => [...(view as TestRoot).container.querySelectorAll('[role="option"]')];
  return { store, services, type, press, options, container: view.container };
}

describe('the Probe search box', () => {
  it('shows the hint, then results with title matches first; arrows move, Enter shows the scene and closes', () => {
    const { store, type, press, options, container } = openProbe();
    expect(container.textContent).toContain('Type to search across all your scenes');
    type('pier');
    expect(options().map((o) => o.querySelector('.pr-title')?.textContent)).toEqual(['Pier', 'Letter from the pier', 'The pier at night', '(untitled)']);
    expect(options()[0]?.getAttribute('aria-selected')).toBe('true');
    press('ArrowDown');
    press('ArrowDown');
    press('ArrowUp');
    expect(options()[1]?.getAttribute('aria-selected')).toBe('true');
    press('Enter');
    expect(probeOpen(store.getState())).toBe(false);
    expect(boardView(store.getState()).reveal?.slot).toBe(2);
  });

  it('writes a text holding markup as text', () => {
    const { type, options, container } = openProbe();
    type('again');
    expect(options()).toHaveLength(1);
    expect(container.querySelector('img')).toBeNull();
    expect(options()[0]?.querySelector('.pr-snippet')?.textContent).toBe('The pier again');
    type('zzz');
    expect(container.textContent).toContain('No results for');
  });

  it('the menu command and Ctrl+K open and close it, and not without a project', () => {
    const store = createPlannerStore();
    const { actions } = installProbe(store);
    const action = actions[0]!;
    expect(action.hostEvent).toBe('host-probe-search');
    expect(action.keys).toEqual(['CmdOrCtrl+K']);
    expect(action.enabled?.(store.getState())).toBe(false);
    act(() => store.update((s) => projectLoaded(s, newProject(newBoard()))));
    act(() => store.update(toggleProbe));
    expect(probeOpen(store.getState())).toBe(true);
    act(() => store.update(toggleProbe));
    expect(probeOpen(store.getState())).toBe(false);
  });
});
