import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { deferred, settle } from '../../frame/testing/fakeHost';
import { registryWith } from '../testing/actions';
import { normaliseBoard } from '../model/board';
import { newProject } from '../model/project';
import { memoryAppData } from '../store/appData';
import { PROJECT_LIST_KEY, SNAPSHOTS_KEY } from '../store/keys';
import { memoryStore } from '../store/kv';
import { newPhotoCache } from '../store/photoCache';
import { createPlannerStore, projectLoaded } from '../store/plannerStore';
import { ENTERED_KEY, startWorkingCopy } from '../store/workingCopySession';
import { HistoryPanels } from './HistoryPanels';
import { installHistory, type HistoryServices } from './install';
import { RESTORE_MISSING, type SnapshotEntry } from './snapshots';

const entry: SnapshotEntry = { id: 'snap-5-abcd', name: 'Act II', createdAt: 5, plannerNames: ['Then'], totalScenes: 1, namespace: 'old' };
const restoredList = JSON.stringify({ planners: [{ id: 'old', name: 'Then', slotIds: [3], titles: ['Back'], chapterTitles: ['T'] }], activeId: 'old' });
const data = { plannersData: restoredList, storyQuestionsData: '[]', charProfilesData: '{}', charNotesData: '{"Ann":"kept"}', locProfilesData: '{}' };

function setup(withData: boolean) {
  const kv = memoryStore({ [SNAPSHOTS_KEY]: JSON.stringify([entry]) });
  const files = memoryAppData(withData ? { 'fw-snapshot-snap-5-abcd.json': JSON.stringify(data) } : {});
  const store = createPlannerStore();
  const run = new Map<string, string>([[ENTERED_KEY, '1']]);
  const runStorage = { getItem: (k: string) => run.get(k) ?? null, setItem: (k: string, v: string) => void run.set(k, v) };
  const session = startWorkingCopy(store, { ports: { store: kv, files, photos: newPhotoCache() }, run: runStorage, resolve: async () => 0, notify: { now: () => undefined, later: () => undefined } });
  const answer = deferred<boolean>();
  const confirm = vi.fn(() => answer.promise);
  const reload = vi.fn();
  const services = installHistory(store, { ports: { store: kv, files }, session, run: runStorage, confirm, reload });
  const commands = registryWith(services.actions, store.getState);
  return { kv, files, store, session, answer, confirm, reload, commands, services, runStorage };
}

let stops: (() => void)[] = [];
afterEach(() => {
  for (const stop of stops) stop();
  stops = [];
});

describe('restoring an arc snapshot', () => {
  it('waits for the answer, then writes the snapshot and reloads into the restored working copy', async () => {
    const t = setup(true);
    stops.push(t.services.stop, t.session.stop);
    await t.session.ready;
    t.store.update((s) => projectLoaded(s, newProject(normaliseBoard({ id: 'now', name: 'Now', slotIds: [1] }))));
    const restoring = t.services.restoreSnapshot(entry);
    await settle();
    expect(t.confirm).toHaveBeenCalledWith('Restore "Act II"? Your current arc will be replaced. This cannot be undone.');
    expect(JSON.parse(t.kv.get(PROJECT_LIST_KEY) ?? '{}').planners[0].id).toBe('now');
    t.answer.resolve(true);
    await restoring;
    expect(t.reload).toHaveBeenCalledOnce();
    expect(t.kv.get('fw-char-notes-v1-old')).toBe('{"Ann":"kept"}');

    // The page leaving must not write the replaced project back.
    t.kv.remove('fw-char-notes-v1-now');
    window.dispatchEvent(new Event('pagehide'));
    expect(t.kv.get('fw-char-notes-v1-now')).toBeNull();

    // The reload: a new page on the same store loads the restored arc.
    const reloaded = createPlannerStore();
    const next = startWorkingCopy(reloaded, { ports: { store: t.kv, files: t.files, photos: newPhotoCache() }, run: t.runStorage, resolve: async () => 0, notify: { now: () => undefined, later: () => undefined } });
    stops.push(next.stop);
    await next.ready;
    expect(reloaded.getState().project?.planners[0]?.titles[0]).toBe('Back');
    expect(reloaded.getState().project?.records.charNotes).toEqual({ Ann: 'kept' });
  });

  it('does nothing when the answer is no', async () => {
    const t = setup(true);
    stops.push(t.services.stop, t.session.stop);
    t.answer.resolve(false);
    await t.services.restoreSnapshot(entry);
    expect(t.reload).not.toHaveBeenCalled();
    expect(t.kv.get(PROJECT_LIST_KEY)).toBeNull();
  });

  it('refuses with a message when the data file is missing, and the working copy keeps saving', async () => {
    const t = setup(false);
    stops.push(t.services.stop, t.session.stop);
    await t.session.ready;
    t.store.update((s) => projectLoaded(s, newProject(normaliseBoard({ id: 'now', name: 'Now', slotIds: [1] }))));
    t.session.adopt();
    t.answer.resolve(true);
    await t.services.restoreSnapshot(entry);
    expect(t.reload).not.toHaveBeenCalled();
    expect(t.store.getState().history.message).toBe(RESTORE_MISSING);
    expect(t.store.getState().project?.planners[0]?.name).toBe('Now');
    window.dispatchEvent(new Event('pagehide'));
    expect(t.kv.get('fw-char-notes-v1-now')).toBe('{}');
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
    t.store.update((s) => ({ ...s, history: { ...s.history, revisions: { projectId: 'b', boardId: 'b', entries } } }));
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
    expect(view.querySelector('.history-item-name')?.textContent).toBe('Act II');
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
