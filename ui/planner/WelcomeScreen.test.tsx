import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { settle } from '../frame/testing/fakeHost';
import { createContributionStore } from './loadFeatures';
import { PlannerPage } from './PlannerPage';
import { createPlannerStore, documentOpened, type PlannerStore } from './store/plannerStore';
import { registryWith } from './testing/actions';

declare global {
  // React reads this to know updates are wrapped in act().
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let container: HTMLElement;
let root: Root;
let store: PlannerStore;
let ran: string[];

beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
  store = createPlannerStore();
  ran = [];
  // Every action the screen may run, as the features register them.
  const ids = ['file-new', 'new-project', 'file-open', 'file-import', 'import-scrivener'];
  const actions = registryWith(ids.map((id) => ({ id, perform: () => void ran.push(id) })));
  act(() => root.render(<PlannerPage store={store} actions={actions} contributions={createContributionStore()} />));
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

function button(label: string): HTMLButtonElement {
  const found = [...container.querySelectorAll('button')].find((b) => b.textContent === label);
  if (!found) throw new Error(`No button "${label}"`);
  return found;
}

describe('welcome screen', () => {
  it.each([
    [['New Project'], 'new-project'],
    [['Open'], 'file-open'],
    [['Import', 'MultiMarkdown / OPML…'], 'file-import'],
    [['Import', 'Scrivener Project…'], 'import-scrivener'],
  ])('%j runs the action %s', async (labels, id) => {
    for (const label of labels) act(() => button(label).click());
    await act(settle);
    expect(ran).toEqual([id]);
    // A chosen import closes the choices.
    expect(container.querySelector('[role="menu"]')).toBeNull();
  });

  it('shows the delivered document once the store has it', () => {
    expect(container.querySelector('#planner-root [data-testid="no-project"]')).not.toBeNull();
    expect(container.querySelector('[data-testid="opened-document"]')).toBeNull();

    act(() => store.update((state) => documentOpened(state, '/home/ann/Café Noir.vlpf')));

    expect(container.querySelector('[data-testid="opened-document"]')?.textContent).toBe('Opened “Café Noir.vlpf”');
  });
});
