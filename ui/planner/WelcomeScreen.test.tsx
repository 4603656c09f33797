import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { createStore } from '../frame/store';
import { PlannerPage } from './PlannerPage';
import { NEW_PROJECT_EVENT } from './files/events';
import { IMPORT_SCRIVENER_EVENT } from './import/events';
import { closedEditor } from './shortcuts/shortcutEditor';
import { createPlannerStore, documentOpened, type PlannerStore } from './store/plannerStore';

declare global {
  // React reads this to know updates are wrapped in act().
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let container: HTMLElement;
let root: Root;
let store: PlannerStore;

beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
  store = createPlannerStore();
  act(() => root.render(<PlannerPage store={store} shortcuts={createStore(closedEditor)} />));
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
    [['New Project'], NEW_PROJECT_EVENT],
    [['Open'], 'host-file-open'],
    [['Import', 'MultiMarkdown / OPML…'], 'host-file-import'],
    [['Import', 'Scrivener Project…'], IMPORT_SCRIVENER_EVENT],
  ])('%j sends %s', (labels, eventName) => {
    const seen: string[] = [];
    const record = (event: Event) => seen.push(event.type);
    const names = ['host-file-new', NEW_PROJECT_EVENT, 'host-file-open', 'host-file-import', IMPORT_SCRIVENER_EVENT];
    for (const name of names) window.addEventListener(name, record);

    for (const label of labels) act(() => button(label).click());

    for (const name of names) window.removeEventListener(name, record);
    expect(seen).toEqual([eventName]);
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
