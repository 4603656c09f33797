// The panel over a real planner store: every edit lands in the project through
// the edit entry point (an undo step each), and the views follow the list.
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { normaliseBoard } from '../model/board';
import { newProject } from '../model/project';
import type { ArcRecord } from '../model/types';
import { undo } from '../store/undo';
import { createPlannerStore, initialPlannerState, projectLoaded, type PlannerStore } from '../store/plannerStore';
import { StoryQuestionsPanel } from './StoryQuestionsPanel';
import { createQuestionsView } from './viewState';

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let container: HTMLElement;
let root: Root;
let store: PlannerStore;

const board = normaliseBoard({ id: 'b1', slotIds: [-1, -1, null, -1], titles: ['Heist', null, null, 'Escape'], sceneChars: [['Mara'], null, null, null] });
const questions = (): ArcRecord[] => store.getState().project?.records.storyQuestions ?? [];
const button = (text: string): HTMLButtonElement => [...container.querySelectorAll('button')].find((b) => b.textContent === text) as HTMLButtonElement;
const select = (label: string): HTMLSelectElement => container.querySelector(`select[aria-label="${label}"]`) as HTMLSelectElement;
function choose(el: HTMLSelectElement | HTMLTextAreaElement, value: string): void {
  const proto = el instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLTextAreaElement.prototype;
  act(() => {
    Object.getOwnPropertyDescriptor(proto, 'value')?.set?.call(el, value);
    el.dispatchEvent(new Event(el instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
  });
}

beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
  const p = newProject(board);
  store = createPlannerStore(projectLoaded(initialPlannerState, p));
  const view = createQuestionsView();
  act(() => root.render(<StoryQuestionsPanel store={store} view={view} services={{ close: () => undefined, viewArcs: () => undefined }} />));
});
afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

describe('the Story Questions panel', () => {
  it('adds, edits and removes a question, each an undo step; the pickers offer carded scenes only', () => {
    expect(container.textContent).toContain('“Will Hamlet avenge his father?”');
    act(() => button('+ Add Story Question Event').click());
    expect(questions()).toHaveLength(1);
    const text = container.querySelector('textarea[aria-label="Question"]') as HTMLTextAreaElement;
    expect(document.activeElement).toBe(text);
    choose(text, 'Will the heist succeed?');
    const raised = select('Raised in');
    expect([...raised.options].map((o) => o.textContent)).toEqual(['—', 'Heist', 'Scene 02', 'Escape']);
    choose(raised, 's3');
    choose(select('Add a scene to Developed'), 's0');
    expect(questions()[0]).toMatchObject({ text: 'Will the heist succeed?', raisedAt: 3, stages: [0], plannerIds: ['b1'] });
    // The step picker leaves out what the arc already uses.
    expect([...select('Add a scene to Developed').options].map((o) => o.textContent)).toEqual(['+ add scene…', 'Scene 02']);
    expect(store.getState().unsaved).toBe(true);

    act(() => button('Remove').click());
    expect(questions()).toEqual([]);
    expect(container.textContent).toContain('Track the dramatic questions');
    act(() => store.update(undo));
    expect(questions()).toHaveLength(1);
    expect(container.textContent).toContain('Will the heist succeed?');
  });

  it('filters by status and shows the empty-filter text; the status glyph cycles', () => {
    act(() => button('+ Add Story Question Event').click());
    act(() => button('Confirm').click());
    const glyph = container.querySelector('.arc-status-button') as HTMLButtonElement;
    act(() => glyph.click());
    expect(questions()[0]?.['status']).toBe('answered');
    act(() => button('Dropped').click());
    expect(container.textContent).toContain('No items match this filter.');
    act(() => button('Answered').click());
    expect(container.querySelector('.arc-badge')).toBeNull();
    expect(container.textContent).toContain('Untitled');
  });
});
