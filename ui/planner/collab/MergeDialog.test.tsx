import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { buttonByText, mountTestRoot, type TestRoot } from '../../frame/testing/testRoot';
import { newBoard } from '../model/board';
import { plannerHarness, type PlannerHarness } from '../testing/harness';
import { createCollabCommands, type CollabCommands } from './commands';
import { MergeDialog } from './MergeDialog';
import type { ChangeItem } from './mergeView';

const ITEMS: ChangeItem[] = [
  { id: '0', kind: 'char-new', label: 'New character: Hale', badge: 'ADD', target: 'Hale' },
  { id: '1', kind: 'board-new', label: 'New board: "Harbour"', badge: 'ADD', detail: '3 scenes', affected: ['b2'] },
  { id: '2', kind: 'slot-changed', label: '"Salt": 1 scene edited', badge: 'UPDATE', affected: ['12'] },
  { id: '3', kind: 'slot-changed', label: '"Salt": 2 scenes edited', badge: 'UPDATE', affected: ['0', '1'], conflict: true },
];

let h: PlannerHarness;
let collab: CollabCommands;
let container: HTMLElement;
let view: TestRoot;

beforeEach(async () => {
  h = plannerHarness();
  collab = createCollabCommands({
    planner: h.planner,
    session: h.session,
    files: h.files,
    kv: h.kv,
    appData: h.appData,
    host: {
      chooseSavePath: async () => null,
      chooseMergeFile: async () => '/home/ann/Salt_Maya.vlpf',
      saveCollaboration: async () => null,
      compare: async () => ({ collaborator: { name: 'Maya', sessionNotes: 'Rewrote the opening.' }, items: ITEMS }),
      apply: async (_p, project) => ({ project: { ...project, planners: [...(project['planners'] as unknown[]), newBoard({ name: 'Harbour' })] } }),
    },
  });
  await h.commands.newBlank();
  view = mountTestRoot();
  container = view.container;
  view.render(<MergeDialog commands={collab} />);
});

afterEach(() => {
  view.dispose();
  h.stop();
});

const text = () => container.textContent ?? '';
const button = (label: string): HTMLButtonElement => buttonByText(container, label);
const box = (kind: string, conflict = false): HTMLInputElement =>
  container.querySelector(`[data-kind="${kind}"]${conflict ? '[data-conflict]' : ':not([data-conflict])'} input`) as HTMLInputElement;

describe('Merge Story dialog', () => {
  it('shows the collaborator, the legend and the groups; conflicts stay unticked and are named; "Select all" says what it replaces', async () => {
    act(() => collab.openMerge());
    expect(text()).toContain('Choose a collaboration .vlpf file to compare against your current project.');
    await act(async () => button('Choose File...').click());

    expect(text()).toContain('Changes by Maya');
    expect(text()).toContain('Note from Maya');
    expect(text()).toContain('Rewrote the opening.');
    for (const legend of ['New data added', 'Specific scenes patched', 'Your version replaced']) expect(text()).toContain(legend);
    expect([...container.querySelectorAll('h4')].map((e) => e.textContent)).toEqual(['Characters', 'Scene Boards']);
    expect(text()).toContain("These boards didn't exist in your project — they will be added in full.");
    expect(text()).toContain('1 scene patched — everything else in this board stays unchanged. Scene: 13');
    expect(text()).toContain('ADD and UPDATE never delete your existing data.');

    const conflict = box('slot-changed', true);
    expect(conflict.checked).toBe(false);
    expect(conflict.closest('li')?.textContent).toContain('Conflict');
    expect(button('Merge').disabled).toBe(true);

    act(() => box('char-new').click());
    expect(button('Merge (1)').disabled).toBe(false);
    expect(text()).not.toContain('will be replaced by your collaborator');

    act(() => button('Select all').click());
    expect(conflict.checked).toBe(true);
    expect(button('Merge (4)')).toBeTruthy();
    expect(text()).toContain("2 ticked scenes you changed after their copy was made will be replaced by your collaborator's version.");

    act(() => button('None').click());
    expect(button('Merge').disabled).toBe(true);
  });

  it('merging closes the dialog and leaves the project unsaved', async () => {
    act(() => collab.openMerge());
    await act(async () => button('Choose File...').click());
    act(() => box('board-new').click());
    await act(async () => button('Merge (1)').click());
    expect(container.querySelector('[data-testid="merge-dialog"]')).toBeNull();
    expect(h.planner.getState().project?.planners.map((b) => b.name)).toEqual(['Board', 'Harbour']);
    expect(h.planner.getState().unsaved).toBe(true);
  });
});
