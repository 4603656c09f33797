import { afterEach, describe, expect, it, vi } from 'vitest';
import { memoryAppData } from './appData';
import { PROJECT_LIST_KEY, QUOTA_EVENT, UNSAVED_KEY } from './keys';
import { memoryStore } from './kv';
import { newPhotoCache } from './photoCache';
import { createPlannerStore, editBoardRecord, projectLoaded, type PlannerStore } from './plannerStore';
import { newBoard } from '../model/board';
import { newProject, replaceBoard } from '../model/project';
import { ENTERED_KEY, startWorkingCopy, type WorkingCopySession } from './workingCopySession';

const list = JSON.stringify({ planners: [{ id: 'b1', name: 'Novel', slotIds: [4, null], titles: ['Start', null], chapterTitles: ['T', null] }], activeId: 'b1' });

function runStorage(entered: boolean) {
  const data = new Map<string, string>(entered ? [[ENTERED_KEY, '1']] : []);
  return { getItem: (k: string) => data.get(k) ?? null, setItem: (k: string, v: string) => void data.set(k, v) };
}

let session: WorkingCopySession | null = null;
afterEach(() => {
  session?.stop();
  session = null;
  vi.useRealTimers();
});

function start(initial: Record<string, string>, entered: boolean, files: Record<string, string> = {}, persistAfterPaint = false) {
  const store = memoryStore(initial);
  const appData = memoryAppData(files);
  const planner: PlannerStore = createPlannerStore();
  const resolve = vi.fn(async () => 1);
  session = startWorkingCopy(planner, { ports: { store, files: appData, photos: newPhotoCache() }, run: runStorage(entered), resolve, persistAfterPaint, notify: { now: (n) => void window.dispatchEvent(new Event(n)), later: () => undefined } });
  return { store, appData, planner, resolve, session };
}

describe('entering the planner', () => {
  it('shows no project on the first entry of a run, and the working copy on re-entry', async () => {
    const first = start({ [PROJECT_LIST_KEY]: list }, false);
    await first.session.ready;
    expect(first.planner.getState().project).toBeNull();
    first.session.stop();

    const again = start({ [PROJECT_LIST_KEY]: list }, true, { 'fw-slotnotes-v1-b1.json': '["<p>Once upon</p>", null]' });
    await again.session.ready;
    const project = again.planner.getState().project;
    expect(project?.planners[0]?.name).toBe('Novel');
    expect(project?.planners[0]?.notes[0]).toBe('<p>Once upon</p>');
    expect(again.resolve).toHaveBeenCalledWith([4]);
    expect(again.planner.getState().loading).toBe(false);
  });

  it('persists an edit made after the load, marking the project unsaved', async () => {
    const { planner, store, session } = start({ [PROJECT_LIST_KEY]: list }, true);
    await session.ready;
    planner.update((s) => editBoardRecord(s, 'b1', (b) => ({ ...b, titles: ['Opening', null] })));
    expect(planner.getState().unsaved).toBe(true);
    expect(JSON.parse(store.get(PROJECT_LIST_KEY) ?? '').planners[0].titles).toEqual(['Opening', null]);
    expect(store.get(UNSAVED_KEY)).toBe('1');
  });

  it.each([
    [true, true],
    [false, false],
  ])('a project left unsaved=%s comes back unsaved=%s and stays so while the board settles', async (leftUnsaved, unsaved) => {
    vi.useFakeTimers();
    const { planner, session } = start({ [PROJECT_LIST_KEY]: list, ...(leftUnsaved ? { [UNSAVED_KEY]: '1' } : {}) }, true);
    await vi.waitFor(() => expect(planner.getState().project).not.toBeNull());
    await session.ready;
    await vi.advanceTimersByTimeAsync(5000);
    expect(planner.getState().unsaved).toBe(unsaved);
  });

  it('keeps the unsaved flag of an edit made the moment the project is back', async () => {
    vi.useFakeTimers();
    const { planner, store, session } = start({ [PROJECT_LIST_KEY]: list }, true);
    await session.ready;
    planner.update((s) => editBoardRecord(s, 'b1', (b) => ({ ...b, titles: ['Quick', null] })));
    await vi.advanceTimersByTimeAsync(5000);
    expect(planner.getState().unsaved).toBe(true);
    expect(store.get(UNSAVED_KEY)).toBe('1');
  });
});

describe('a full store', () => {
  it('shows the notice until 8 s after the last quota event', async () => {
    vi.useFakeTimers();
    const { planner } = start({}, false);
    window.dispatchEvent(new Event(QUOTA_EVENT));
    expect(planner.getState().storageFull).toBe(true);
    await vi.advanceTimersByTimeAsync(5000);
    window.dispatchEvent(new Event(QUOTA_EVENT));
    await vi.advanceTimersByTimeAsync(7000);
    expect(planner.getState().storageFull).toBe(true);
    await vi.advanceTimersByTimeAsync(1000);
    expect(planner.getState().storageFull).toBe(false);
  });

  it('on a title edit: notice shown, change still in the file', async () => {
    const { planner, store, appData, session } = start({ [PROJECT_LIST_KEY]: list }, true);
    await session.ready;
    const set = store.set.bind(store);
    store.set = (key, value) => (key === PROJECT_LIST_KEY ? 'quota' : set(key, value));
    planner.update((s) => editBoardRecord(s, 'b1', (b) => ({ ...b, titles: ['Storm', null] })));
    await session.workingCopy.idle();
    expect(planner.getState().storageFull).toBe(true);
    expect(JSON.parse(appData.data.get('fw-planners-v1.json') ?? '').planners[0].titles[0]).toBe('Storm');
  });
});

describe('when changes are written', () => {
  const titlesStored = (store: ReturnType<typeof memoryStore>) => JSON.parse(store.get(PROJECT_LIST_KEY) ?? '').planners[0].titles;

  it('after the frame showing them, quick edits together; leaving the page writes at once', async () => {
    const { planner, store, session } = start({ [PROJECT_LIST_KEY]: list }, true, {}, true);
    await session.ready;
    planner.update((s) => editBoardRecord(s, 'b1', (b) => ({ ...b, titles: ['One', null] })));
    planner.update((s) => editBoardRecord(s, 'b1', (b) => ({ ...b, titles: ['One', 'Two'] })));
    expect(titlesStored(store)).toEqual(['Start', null]);
    await vi.waitFor(() => expect(titlesStored(store)).toEqual(['One', 'Two']));

    planner.update((s) => editBoardRecord(s, 'b1', (b) => ({ ...b, titles: ['Last', 'Two'] })));
    window.dispatchEvent(new Event('pagehide'));
    expect(titlesStored(store)).toEqual(['Last', 'Two']);
  });

  it('catches up, on adoption, with what changed after an opened project was written, leaving it saved', async () => {
    const { planner, store, session } = start({}, false);
    await session.ready;
    const opened = newProject(newBoard({ id: 'opened', slots: 2 }));
    session.release();
    session.restore((s) => projectLoaded(s, opened));
    // The board's own rule adds an empty cell before the opened project is written and adopted.
    const settled = replaceBoard(opened, { ...opened.planners[0]!, slotIds: [null, null, null], titles: [null, null, null] });
    planner.update((s) => ({ ...s, project: settled }));
    session.workingCopy.writeAll(opened);
    session.adopt();
    expect(JSON.parse(store.get(PROJECT_LIST_KEY) ?? '').planners[0].slotIds).toHaveLength(3);
    expect(planner.getState().unsaved).toBe(false);
  });
});
