import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { deferred } from '../../frame/testing/fakeHost';
import { fileChosen } from '../files/fileState';
import { undo } from '../store/undo';
import { newBoard } from '../model/board';
import { editBoardRecord } from '../store/plannerStore';
import { plannerHarness, type PlannerHarness } from '../testing/harness';
import { createCollabCommands, NOT_COLLABORATION, UNREADABLE, type CollabCommands, type CollabHost } from './commands';
import type { ChangeItem } from './mergeView';

type Json = Record<string, unknown>;

interface FakeCollabHost extends CollabHost {
  savePaths: (string | null)[];
  suggested: string[];
  saved: { path: string; project: Json; name: string; notes: string | undefined }[];
  applied: { ids: string[]; project: Json }[];
  items: ChangeItem[];
}

let h: PlannerHarness;
let host: FakeCollabHost;
let collab: CollabCommands;

const ITEMS: ChangeItem[] = [
  { id: '0', kind: 'board-new', label: 'New board: "Harbour"', badge: 'ADD', detail: '3 scenes', affected: ['b2'] },
  { id: '1', kind: 'slot-changed', label: '"Board": 1 scene edited', badge: 'UPDATE', affected: ['0'], conflict: true },
];

beforeEach(async () => {
  h = plannerHarness();
  host = {
    savePaths: [],
    suggested: [],
    saved: [],
    applied: [],
    items: ITEMS,
    async chooseSavePath(name) {
      host.suggested.push(name);
      return host.savePaths.shift() ?? null;
    },
    chooseMergeFile: async () => '/home/ann/Salt_Maya_2026-03-02.vlpf',
    async saveCollaboration(path, project, name, notes) {
      host.saved.push({ path, project, name, notes });
      return { savedAt: '2026-03-02T10:00:00.000Z' };
    },
    compare: async () => ({ collaborator: { name: 'Maya', sessionNotes: 'Added the harbour.' }, items: host.items }),
    async apply(_path, project, ids) {
      host.applied.push({ ids, project });
      const harbour = newBoard({ name: 'Harbour', id: 'b2' });
      return { project: { ...project, planners: [...(project['planners'] as unknown[]), harbour], extraChars: ['Hale'] } };
    },
  };
  collab = createCollabCommands({ planner: h.planner, session: h.session, files: h.files, kv: h.kv, appData: h.appData, host, now: () => new Date('2026-03-02T10:00:00Z') });
  await h.commands.newBlank();
  const first = h.planner.getState().project!.planners[0]!.id;
  h.planner.update((s) => editBoardRecord(s, first, (b) => ({ ...b, name: 'Salt' })));
  h.files.update((s) => fileChosen(s, '/home/ann/Salt.vlpf'));
});

afterEach(() => h.stop());

describe('Save for Collaboration', () => {
  it('pre-fills the remembered name, stores the cleaned one and writes the copy without touching the open file', async () => {
    h.kv.set('fw-collab-name', 'Maya');
    collab.openSave();
    expect(collab.saveDialog.getState()).toMatchObject({ name: 'Maya', notes: '' });
    collab.editSave({ name: ' Ann/Lee ', notes: 'Act 2 rewritten.' });
    host.savePaths = ['/home/ann/out.vlpf'];
    await collab.save();
    expect(h.kv.get('fw-collab-name')).toBe('AnnLee');
    expect(host.suggested).toEqual(['Salt_AnnLee_2026-03-02.vlpf']);
    expect(host.saved).toHaveLength(1);
    expect(host.saved[0]).toMatchObject({ path: '/home/ann/out.vlpf', name: 'AnnLee', notes: 'Act 2 rewritten.' });
    // No opened collaboration file: the engine summarises the project itself.
    expect(host.saved[0]!.project).not.toHaveProperty('baseSnapshot');
    expect(collab.saveDialog.getState()).toBeNull();
    expect(h.files.getState()).toMatchObject({ name: 'Salt.vlpf', path: '/home/ann/Salt.vlpf' });
  });

  it('keeps the base of an opened collaboration file; blank notes are left out', async () => {
    const base = { plannerIds: ['x'], planners: {} };
    h.files.update((s) => ({ ...s, baseSnapshot: base }));
    collab.openSave();
    collab.editSave({ name: 'Maya', notes: '   ' });
    host.savePaths = ['/home/ann/out.vlpf'];
    await collab.save();
    expect(host.saved[0]!.project['baseSnapshot']).toEqual(base);
    expect(host.saved[0]!.notes).toBeUndefined();
  });

  it('does nothing with a blank name; a failed write shows its message and keeps the dialog', async () => {
    collab.openSave();
    collab.editSave({ name: '  ' });
    await collab.save();
    expect(host.suggested).toEqual([]);

    collab.editSave({ name: 'Maya' });
    host.savePaths = ['/home/ann/out.vlpf'];
    host.saveCollaboration = async () => {
      throw new Error('Permission denied');
    };
    await collab.save();
    expect(collab.saveDialog.getState()).toMatchObject({ name: 'Maya', saving: false, error: 'The file could not be saved: Permission denied' });
  });
});

describe('Merge Story', () => {
  it('reads the chosen file and lists its items with none ticked', async () => {
    collab.openMerge();
    const comparing = deferred<{ collaborator: unknown; items: ChangeItem[] }>();
    host.compare = () => comparing.promise;
    const reading = collab.chooseMergeFile();
    await new Promise((r) => setTimeout(r, 0));
    expect(collab.mergeDialog.getState()).toEqual({ step: 'reading' });
    comparing.resolve({ collaborator: { name: 'Maya', sessionNotes: 'Added the harbour.' }, items: ITEMS });
    await reading;
    expect(collab.mergeDialog.getState()).toMatchObject({
      step: 'review',
      collaborator: { name: 'Maya', sessionNotes: 'Added the harbour.' },
      ticked: [],
    });
  });

  it.each([
    [NOT_COLLABORATION, NOT_COLLABORATION],
    [UNREADABLE, UNREADABLE],
    ["'/etc/passwd' was not chosen by the user.", UNREADABLE],
  ])('a file the engine refuses with "%s" shows "%s" in the dialog', async (thrown, shown) => {
    host.compare = async () => {
      throw new Error(thrown);
    };
    collab.openMerge();
    await collab.chooseMergeFile();
    expect(collab.mergeDialog.getState()).toEqual({ step: 'choose', error: shown });
  });

  it('a file that matches the project says so', async () => {
    host.items = [];
    collab.openMerge();
    await collab.chooseMergeFile();
    expect(collab.mergeDialog.getState()).toEqual({ step: 'empty' });
  });

  it('merges the ticked items as one undoable, unsaved edit; the open file stays the same', async () => {
    const before = h.planner.getState().project!;
    const order = { mode: 'custom', zones: { main: ['Ann'], secondary: [], extras: [] } };
    h.planner.update((s) => ({ ...s, project: { ...s.project!, records: { ...s.project!.records, charOrder: order } } }));
    h.planner.update((s) => ({ ...s, unsaved: false }));
    collab.openMerge();
    await collab.chooseMergeFile();
    await collab.merge();
    expect(host.applied).toEqual([]);

    collab.selectAll();
    collab.toggle('1');
    await collab.merge();
    expect(host.applied.map((a) => a.ids)).toEqual([['0']]);
    const merged = h.planner.getState().project!;
    expect(merged.planners.map((b) => b.name)).toEqual(['Salt', 'Harbour']);
    expect(merged.activeId).toBe(before.activeId);
    expect(merged.records.extraChars).toEqual(['Hale']);
    expect(merged.records.charOrder).toEqual(order);
    expect(h.planner.getState().unsaved).toBe(true);
    expect(h.files.getState()).toMatchObject({ name: 'Salt.vlpf', path: '/home/ann/Salt.vlpf' });
    expect(collab.mergeDialog.getState()).toBeNull();
    await h.session.workingCopy.idle();
    expect(h.kv.get('fw-planners-v1')).toContain('Harbour');

    h.planner.update(undo);
    expect(h.planner.getState().project!.planners.map((b) => b.name)).toEqual(['Salt']);
  });

  it('a failed merge keeps the list and says why', async () => {
    host.apply = async () => {
      throw new Error('Could not read file.');
    };
    collab.openMerge();
    await collab.chooseMergeFile();
    collab.toggle('0');
    await collab.merge();
    expect(collab.mergeDialog.getState()).toMatchObject({ step: 'review', ticked: ['0'], applying: false, error: 'The merge could not be applied: Could not read file.' });
    expect(h.planner.getState().project!.planners).toHaveLength(1);
  });
});
