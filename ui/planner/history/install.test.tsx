import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { deferred, settle } from '../../frame/testing/fakeHost';
import { registryWith } from '../testing/actions';
import { normaliseBoard } from '../model/board';
import { newProject } from '../model/project';
import { memoryAppData } from '../store/appData';
import { SNAPSHOTS_KEY } from '../store/keys';
import { memoryStore } from '../store/kv';
import { newPhotoCache } from '../store/photoCache';
import { createPlannerStore, editProject, projectLoaded, structuralEdit } from '../store/plannerStore';
import { startWorkingCopy } from '../store/workingCopySession';
import { applyProjectFiles, loadWorkingCopy, readProjectFiles } from '../store/load';
import { addBoard, deleteBoard } from '../model/boards';
import type { Project } from '../model/types';
import { projectForFile } from '../files/projectFile';
import { plannerHarness } from '../testing/harness';
import { HistoryPanels } from './HistoryPanels';
import { historyView, setHistoryView } from './historyState';
import { installHistory, type HistoryServices } from './install';
import { RESTORE_MISSING, type SnapshotEntry } from './snapshots';

const entry: SnapshotEntry = { id: 'snap-5-abcd', name: 'Act II', createdAt: 5, plannerNames: ['Then'], totalScenes: 1, namespace: 'b' };
const other: SnapshotEntry = { ...entry, id: 'snap-6-abcd', name: 'Another book', namespace: 'elsewhere' };
const data = { plannersData: JSON.stringify({ planners: [{ id: 'b', name: 'Then', slotIds: [3], titles: ['Back'] }], activeId: 'b' }), storyQuestionsData: '[]', charProfilesData: '{}', charNotesData: '{}', locProfilesData: '{}' };

function setup(withData: boolean) {
  const kv = memoryStore({ [SNAPSHOTS_KEY]: JSON.stringify([entry, other]) });
  const files = memoryAppData(withData ? { 'fw-snapshot-snap-5-abcd.json': JSON.stringify(data), 'fw-snapshot-snap-6-abcd.json': JSON.stringify(data) } : {});
  const store = createPlannerStore();
  const runStorage = { getItem: () => null, setItem: () => undefined };
  const session = startWorkingCopy(store, { ports: { store: kv, files, photos: newPhotoCache() }, run: runStorage, resolve: async () => 0, notify: { now: () => undefined, later: () => undefined } });
  const answer = deferred<boolean>();
  const confirm = vi.fn(() => answer.promise);
  const services = installHistory(store, { ports: { store: kv, files }, session, confirm });
  const commands = registryWith(services.actions, store.getState);
  return { kv, files, store, session, answer, confirm, commands, services };
}

let stops: (() => void)[] = [];
afterEach(() => {
  for (const stop of stops) stop();
  stops = [];
});

describe('restoring an arc snapshot', () => {
  /** A planner with the real file commands, a project "b" of three scenes with their texts, opened from a file. */
  async function restoring() {
    const h = plannerHarness();
    const confirm = vi.fn(async () => true);
    const services = installHistory(h.planner, {
      ports: { store: h.kv, files: h.appData },
      session: h.session,
      confirm,
      replace: (next) => h.commands.replaceWith(next, { deleteOld: false, keepFile: true }),
    });
    stops.push(services.stop, h.stop);
    const board = normaliseBoard({ id: 'b', name: 'Novel', slotIds: [1, 2, 3], titles: ['A', 'B', 'C'], notes: ['<p>text of A</p>', '<p>text of B</p>', '<p>text of C</p>'] });
    await h.commands.replaceWith(newProject(board), { file: { path: '/home/ann/Novel.vlpf' } });
    return { ...h, services, confirm };
  }
  const titlesAndTexts = (project: Project | null) => {
    const b = project?.planners[0];
    return b?.titles.map((t, i) => [t, b.notes[i]]).filter(([t]) => t !== null);
  };
  const deleteFirstScene = (h: Awaited<ReturnType<typeof restoring>>) => h.planner.update((s) => structuralEdit(s, { kind: 'remove', at: 0 }));

  it('brings back each scene with its own text, asks about unsaved changes first, keeps the file and leaves the arc unsaved', async () => {
    const h = await restoring();
    await h.services.capture('Three scenes');
    const [snap] = historyView(h.planner.getState()).snapshots;
    deleteFirstScene(h);
    h.host.answers.push('discard');
    await h.services.restoreSnapshot(snap!);
    expect(h.host.asked).toEqual(['replace']);
    const restored = [['A', '<p>text of A</p>'], ['B', '<p>text of B</p>'], ['C', '<p>text of C</p>']];
    expect(titlesAndTexts(h.planner.getState().project)).toEqual(restored);
    expect(h.planner.getState().unsaved).toBe(true);
    expect(h.files.getState().path).toBe('/home/ann/Novel.vlpf');
    // The working copy holds the restored arc: the next visit of the planner shows it.
    await h.session.workingCopy.idle();
    const again = await loadWorkingCopy({ store: h.kv, files: h.appData, photos: newPhotoCache() });
    const withFiles = applyProjectFiles(again!.project, await readProjectFiles({ store: h.kv, files: h.appData, photos: newPhotoCache() }, again!.project), false);
    expect(titlesAndTexts(withFiles)).toEqual(restored);
  });

  it('an older snapshot without texts gives each scene the text of the same scene, never of the one now in its place', async () => {
    const h = await restoring();
    await h.services.capture('Three scenes');
    const [snap] = historyView(h.planner.getState()).snapshots;
    const name = `fw-snapshot-${snap!.id}.json`;
    const { sceneTexts: _dropped, ...older } = (await h.appData.read(name)) as Record<string, unknown>;
    await h.appData.write(name, JSON.stringify(older));
    deleteFirstScene(h);
    h.host.answers.push('discard');
    await h.services.restoreSnapshot(snap!);
    expect(titlesAndTexts(h.planner.getState().project)).toEqual([['A', null], ['B', '<p>text of B</p>'], ['C', '<p>text of C</p>']]);
  });

  it('cancelling the unsaved-changes question leaves the project as it was', async () => {
    const h = await restoring();
    await h.services.capture('Three scenes');
    const [snap] = historyView(h.planner.getState()).snapshots;
    deleteFirstScene(h);
    h.host.answers.push('cancel');
    await h.services.restoreSnapshot(snap!);
    expect(titlesAndTexts(h.planner.getState().project)).toEqual([['B', '<p>text of B</p>'], ['C', '<p>text of C</p>']]);
  });

  it('keeps the snapshots when the first board is deleted or moved, and Save carries them', async () => {
    const h = await restoring();
    h.planner.update((s) => editProject(s, (p) => addBoard(p)));
    await h.services.capture('Two boards');
    const second = h.planner.getState().project!.planners[1]!.id;
    h.planner.update((s) => editProject(s, (p) => deleteBoard(p, 'b')));
    await h.session.workingCopy.idle();
    expect(h.planner.getState().project?.projectId).toBe(second);
    expect(historyView(h.planner.getState()).snapshots.map((e) => e.name)).toEqual(['Two boards']);
    const saved = await projectForFile(h.planner.getState().project!, h.kv, h.appData);
    expect((saved['snapshots'] as { name: string }[]).map((e) => e.name)).toEqual(['Two boards']);
  });

  it('is refused with a message when the data file is missing, and the project stays', async () => {
    const t = setup(false);
    stops.push(t.services.stop, t.session.stop);
    t.store.update((s) => projectLoaded(s, newProject(normaliseBoard({ id: 'b', name: 'Now', slotIds: [1] }))));
    t.answer.resolve(true);
    await t.services.restoreSnapshot(entry);
    expect(historyView(t.store.getState()).message).toBe(RESTORE_MISSING);
    expect(t.store.getState().project?.planners[0]?.name).toBe('Now');
  });

  it('does nothing when the answer is no', async () => {
    const t = setup(true);
    stops.push(t.services.stop, t.session.stop);
    t.store.update((s) => projectLoaded(s, newProject(normaliseBoard({ id: 'b', name: 'Now', slotIds: [1] }))));
    t.answer.resolve(false);
    await t.services.restoreSnapshot(entry);
    expect(t.store.getState().project?.planners[0]?.name).toBe('Now');
  });
});

describe('the panels', () => {
  let root: Root | null = null;
  afterEach(() => {
    act(() => root?.unmount());
    root = null;
    document.body.innerHTML = '';
  });

  function render(services: HistoryServices, store: ReturnType<typeof createPlannerStore>) {
    const container = document.createElement('div');
    document.body.append(container);
    root = createRoot(container);
    act(() => root?.render(<HistoryPanels store={store} services={services} />));
    return container;
  }

  it('"host-history" toggles the revision history, newest first, with "Restore"', async () => {
    const t = setup(true);
    stops.push(t.services.stop, t.session.stop);
    t.store.update((s) => projectLoaded(s, newProject(normaliseBoard({ id: 'b', slotIds: [1], titles: ['Now'] }))));
    const base = { slotIds: [1], notes: [null], statuses: [null], slotColors: null, slotChars: null, slotLocations: null, slotChapterTags: null, actMarkers: [], guideCurve: null, chapterOrder: [] };
    const entries = [
      { ...base, ts: Date.now() - 7_200_000, label: 'Initial snapshot', titles: ['First'] },
      { ...base, ts: Date.now() - 1000, label: 'Edited title', titles: ['Second'] },
    ];
    t.store.update((s) => setHistoryView(s, { revisions: { projectId: 'b', boardId: 'b', entries } }));
    const view = render(t.services, t.store);
    act(() => void t.commands.runHostEvent('host-history'));
    expect(view.querySelector('h2')?.textContent).toBe('Revision History');
    expect([...view.querySelectorAll('.history-item-name')].map((n) => n.textContent)).toEqual(['Edited title', 'Initial snapshot']);
    expect([...view.querySelectorAll('time')].map((n) => n.textContent)).toEqual(['Just now', '2h ago']);
    act(() => (view.querySelectorAll<HTMLButtonElement>('.history-item .history-button')[1] as HTMLButtonElement).click());
    expect(t.store.getState().project?.planners[0]?.titles[0]).toBe('First');
    expect(view.querySelector('#history-panel')).toBeNull();
    act(() => void t.commands.runHostEvent('host-history'));
    act(() => void t.commands.runHostEvent('host-history'));
    expect(view.querySelector('#history-panel')).toBeNull();
  });

  it('saves a snapshot on Enter with the trimmed name; Save is disabled while the name is empty', async () => {
    const t = setup(true);
    stops.push(t.services.stop, t.session.stop);
    t.store.update((s) => projectLoaded(s, newProject(normaliseBoard({ id: 'b', slotIds: [1] }))));
    const view = render(t.services, t.store);
    act(() => void t.commands.runHostEvent('host-snapshots'));
    expect(view.querySelector('h2')?.textContent).toBe('Arc Snapshots');
    // Only this project's snapshots: another project's arc is never offered.
    expect([...view.querySelectorAll('.history-item-name')].map((n) => n.textContent)).toEqual(['Act II']);
    const save = view.querySelector<HTMLButtonElement>('button[type="submit"]') as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    const input = view.querySelector<HTMLInputElement>('#snapshot-name') as HTMLInputElement;
    expect(input.placeholder).toBe('e.g. After Act II restructure…');
    await act(async () => {
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')?.set;
      setter?.call(input, '  Midpoint  ');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(save.disabled).toBe(false);
    await act(async () => {
      input.form?.requestSubmit();
      await settle();
    });
    expect([...view.querySelectorAll('.history-item-name')].map((n) => n.textContent)).toEqual(['Midpoint', 'Act II']);
    expect(input.value).toBe('');
  });
});
