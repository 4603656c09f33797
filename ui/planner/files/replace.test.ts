import { afterEach, describe, expect, it } from 'vitest';
import { newBoard } from '../model/board';
import { recordUndoStep } from '../store/undo';
import { loadWorkingCopy } from '../store/load';
import { newPhotoCache } from '../store/photoCache';
import { editBoardRecord } from '../store/plannerStore';
import { plannerHarness, type PlannerHarness } from '../testing/harness';
import { plannerReplacePorts, projectOf, replaceProject } from './replace';

let h: PlannerHarness;
afterEach(() => h.stop());

/** The harness with an open project "old" (scene text, a story question, a file) already in the working copy. */
async function withOldProject(): Promise<PlannerHarness> {
  h = plannerHarness();
  const old = projectOf([newBoard({ id: 'old', name: 'Old' })], null, { storyQuestions: [{ id: 'sq-old' }] });
  await replaceProject(plannerReplacePorts(h), null, old, { deleteOld: true, file: { path: '/old.vlpf', collaborator: { name: 'Bea' }, baseSnapshot: {} } });
  h.planner.update((s) => editBoardRecord(recordUndoStep(s), 'old', (b) => ({ ...b, notes: ['<p>old text</p>', ...b.notes.slice(1)] })));
  await h.session.workingCopy.idle();
  return h;
}

const reloaded = async () => (await loadWorkingCopy({ store: h.kv, files: h.appData, photos: newPhotoCache() }))?.project;

describe('replacing the project', () => {
  it('leaves only the new project in the working copy, on screen saved, with the file it came from and no undo steps of the old one', async () => {
    await withOldProject();
    h.kv.set('fw-project-closed', '1');
    const next = projectOf([newBoard({ id: 'n1', name: 'New' }), newBoard({ id: 'n2', name: 'Side' })], 'n2', { storyQuestions: [{ id: 'sq-new' }] });
    await replaceProject(plannerReplacePorts(h), h.planner.getState().project, next, { deleteOld: true, file: { path: '/new.vlpf' } });

    const state = h.planner.getState();
    expect(state.project?.planners.map((b) => b.name)).toEqual(['New', 'Side']);
    expect(state.project?.activeId).toBe('n2');
    expect([state.unsaved, state.undo.length]).toEqual([false, 0]);
    expect(h.files.getState()).toMatchObject({ path: '/new.vlpf', name: 'new.vlpf', collaborator: null, baseSnapshot: null });
    expect(h.kv.keys().filter((k) => k.includes('old'))).toEqual([]);
    expect(await h.appData.read('fw-slotnotes-v1-old.json')).toBeUndefined();
    expect((await reloaded())?.records.storyQuestions).toEqual([{ id: 'sq-new' }]);
  });

  it('writes every later edit of the new project, and a reload brings it back', async () => {
    await withOldProject();
    await replaceProject(plannerReplacePorts(h), h.planner.getState().project, projectOf([newBoard({ id: 'n1', name: 'New' })]), { deleteOld: true });
    h.planner.update((s) => editBoardRecord(s, 'n1', (b) => ({ ...b, name: 'Renamed' })));
    expect(h.planner.getState().unsaved).toBe(true);
    expect((await reloaded())?.planners[0]?.name).toBe('Renamed');
  });

  it('a restore that keeps the file and the old data keeps the path, collaboration data and revision files', async () => {
    await withOldProject();
    await h.appData.write('fw-history-v1-old-old.json', '[]');
    const again = projectOf([newBoard({ id: 'old', name: 'Back' })]);
    await replaceProject(plannerReplacePorts(h), h.planner.getState().project, again, { deleteOld: false, keepFile: true });
    expect(h.files.getState()).toMatchObject({ path: '/old.vlpf', collaborator: { name: 'Bea' } });
    expect(await h.appData.read('fw-history-v1-old-old.json')).toEqual([]);
    expect((await reloaded())?.planners[0]?.name).toBe('Back');
  });

  it('takes the project id from the first board and starts every record empty unless supplied', () => {
    h = plannerHarness();
    const project = projectOf([newBoard({ id: 'first' }), newBoard({ id: 'second' })], 'second', { chapterActMap: { One: 'Act 1' } });
    expect(project.projectId).toBe('first');
    expect(project.activeId).toBe('second');
    expect(project.records.chapterActMap).toEqual({ One: 'Act 1' });
    expect(project.records.storyQuestions).toEqual([]);
    expect(projectOf([newBoard({ id: 'x' })], 'nope').activeId).toBe('x');
  });
});
