import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { normaliseBoard } from '../model/board';
import { reorderBoards, deleteBoard } from '../model/boards';
import { moveSlotToBoard, newProject } from '../model/project';
import type { Board, Project, ProjectRecords } from '../model/types';
import { memoryAppData } from './appData';
import { PROJECT_KEYS, PROJECT_LIST_FILE, PROJECT_LIST_KEY, QUOTA_EVENT, ARC_UPDATED_EVENT, RECORD_HOMES } from './keys';
import { memoryStore, type KeyValueStore } from './kv';
import { applyProjectFiles, loadWorkingCopy, readProjectFiles, type WorkingCopyPorts } from './load';
import { newPhotoCache } from './photoCache';
import { cardUsageIndex, type Notify } from './projectList';
import { WorkingCopy } from './workingCopy';

const photo = { dataUrl: 'data:image/jpeg;base64,AAA', cropX: 0, cropY: 0, scale: 1, subtitle: null };

function setup(initial: Record<string, string> = {}, fileData: Record<string, string> = {}) {
  const store = memoryStore(initial);
  const files = memoryAppData(fileData);
  const ports: WorkingCopyPorts = { store, files, photos: newPhotoCache() };
  const events: string[] = [];
  const notify: Notify = { now: (name) => void events.push(name), later: (name) => void events.push(`later:${name}`) };
  return { store, files, ports, events, notify, copy: new WorkingCopy(ports, notify) };
}

/** A restart: a fresh page on the same store and files. */
async function reload(ports: Pick<WorkingCopyPorts, 'store' | 'files'>): Promise<Project> {
  const fresh = { ...ports, photos: newPhotoCache() };
  const loaded = await loadWorkingCopy(fresh);
  if (!loaded) throw new Error('no project');
  return applyProjectFiles(loaded.project, await readProjectFiles(fresh, loaded.project), false);
}

function twoBoards(): Project {
  const a = normaliseBoard({ id: 'board-a', name: 'A', slotIds: [1, 2], titles: ['a1', 'a2'], chapterTitles: ['T', null] });
  const b = normaliseBoard({ id: 'board-b', name: 'B', slotIds: [3], titles: ['b1'], chapterTitles: ['T'] });
  return { ...newProject(a), planners: [a, b] };
}

const withBoard = (p: Project, id: string, change: (b: Board) => Board): Project => ({
  ...p,
  planners: p.planners.map((b) => (b.id === id ? change(b) : b)),
});

describe('persisting the project list', () => {
  it('leaves the files of lists that hold nothing alone when a structural edit shifts them, and writes them once they hold something', () => {
    const { files, copy } = setup();
    const before = withBoard(twoBoards(), 'board-a', (b) => ({ ...b, notes: ['<p>One</p>', null], slotPhotos: [null, null] }));
    const inserted = withBoard(before, 'board-a', (b) => ({ ...b, notes: [null, '<p>One</p>', null], slotPhotos: [null, null, null], stackPhotos: [null, null, null] }));
    copy.persist(before, inserted);
    expect(files.data.has('fw-slotnotes-v1-board-a.json')).toBe(true);
    expect(files.data.has('fw-slotphotos-v1-board-a.json')).toBe(false);
    expect(files.data.has('fw-stackphotos-v1-board-a.json')).toBe(false);
    copy.persist(inserted, withBoard(inserted, 'board-a', (b) => ({ ...b, slotPhotos: [null, photo, null] })));
    expect(JSON.parse(files.data.get('fw-slotphotos-v1-board-a.json') ?? '')).toEqual([null, photo, null]);
  });

  it('writes the list without texts and photos to the store and its file, then announces it', async () => {
    const { store, files, copy, events } = setup();
    const before = twoBoards();
    const after = withBoard(before, 'board-a', (b) => ({ ...b, titles: ['x', 'a2'], notes: ['<p>Prose</p>', null], slotPhotos: [photo, null] }));
    copy.persist(before, after);
    await copy.idle();
    const stored = JSON.parse(store.get(PROJECT_LIST_KEY) ?? '');
    expect(stored.activeId).toBe('board-a');
    expect(stored.planners[0]).toMatchObject({ titles: ['x', 'a2'], notes: [null, null], slotPhotos: null, stackPhotos: null });
    expect(files.data.get(PROJECT_LIST_FILE)).toBe(store.get(PROJECT_LIST_KEY));
    expect(JSON.parse(files.data.get('fw-slotnotes-v1-board-a.json') ?? '')).toEqual(['<p>Prose</p>', null]);
    expect(JSON.parse(files.data.get('fw-slotphotos-v1-board-a.json') ?? '')).toEqual([photo, null]);
    expect(files.data.has('fw-slotnotes-v1-board-b.json')).toBe(false);
    expect(events).toEqual([`later:${ARC_UPDATED_EVENT}`]);
  });

  it('when the store is full, says so, still writes the file, and the next load takes the file', async () => {
    const { store, files, ports, copy, events } = setup();
    const before = twoBoards();
    copy.persist(before, withBoard(before, 'board-a', (b) => ({ ...b, name: 'First' })));
    const full: KeyValueStore = { ...store, set: (key, value) => (key === PROJECT_LIST_KEY ? 'quota' : store.set(key, value)) };
    const fullCopy = new WorkingCopy({ ...ports, store: full }, { now: (n) => void events.push(n), later: () => undefined });
    const edited = withBoard(before, 'board-a', (b) => ({ ...b, name: 'Second' }));
    fullCopy.persist(before, edited);
    await fullCopy.idle();
    expect(events).toContain(QUOTA_EVENT);
    expect(JSON.parse(files.data.get(PROJECT_LIST_FILE) ?? '').planners[0].name).toBe('Second');
    expect((await reload(ports)).planners[0]?.name).toBe('Second');
  });

  it('moves a slot to another board and keeps both boards\u2019 files current', async () => {
    const { files, copy } = setup();
    const before = withBoard(twoBoards(), 'board-a', (b) => ({ ...b, notes: ['moved text', 'stays'] }));
    copy.persist(twoBoards(), before);
    copy.persist(before, moveSlotToBoard(before, 'board-a', 0, 'board-b'));
    await copy.idle();
    expect(JSON.parse(files.data.get('fw-slotnotes-v1-board-a.json') ?? '')).toEqual([null, 'stays']);
    expect(JSON.parse(files.data.get('fw-slotnotes-v1-board-b.json') ?? '')).toEqual([null, 'moved text']);
  });
});

describe('leaving and re-entering the planner', () => {
  /** A value of the record's own shape that no default or other record shares. */
  const distinctive = (field: string, value: unknown): unknown =>
    Array.isArray(value) ? (field === 'trackOrder' ? ['T'] : [`${field} entry`]) : { [`${field} key`]: `${field} value` };

  it('brings back every project record as it was, whichever home it has', async () => {
    const base = twoBoards();
    // Snapshots are listed by the snapshot commands; the record is this project's entries of that list.
    const mine = { id: 'snap-1', name: 'Mine', namespace: base.projectId };
    const { ports, copy } = setup({ 'fw-snapshots-v1': JSON.stringify([mine, { id: 'snap-2', name: 'Theirs', namespace: 'elsewhere' }]) });
    const records = Object.fromEntries(
      Object.entries(base.records).map(([field, value]) => [field, field === 'snapshots' ? [mine] : distinctive(field, value)]),
    ) as unknown as ProjectRecords;
    const edited = { ...base, records };
    copy.writeAll(base);
    copy.persist(base, edited);
    copy.leave(edited);
    await copy.idle();
    const back = await reload(ports);
    for (const field of Object.keys(RECORD_HOMES) as (keyof ProjectRecords)[]) {
      expect({ field, value: back.records[field] }).toEqual({ field, value: records[field] });
    }
    expect(back.records).toEqual(records);
  });

  it('names a home for every record, and each record said to have a key has one', () => {
    expect(Object.keys(RECORD_HOMES).sort()).toEqual(Object.keys(newProject().records).sort());
    const keyed = PROJECT_KEYS.map((k) => k.record).sort();
    expect(keyed).toEqual(Object.entries(RECORD_HOMES).filter(([, home]) => home === 'project-key').map(([field]) => field).sort());
  });
});

describe('loading the working copy', () => {
  it('reads nothing while the last project is closed', async () => {
    const { store, ports } = setup({ 'fw-project-closed': '1', [PROJECT_LIST_KEY]: JSON.stringify({ planners: [{ id: 'x', slotIds: [] }] }) });
    const get = vi.spyOn(store, 'get');
    expect(await loadWorkingCopy(ports)).toBeNull();
    expect(get.mock.calls.map(([key]) => key)).toEqual(['fw-project-closed']);
  });

  it('turns the legacy single board into "Board" with acts from its three slots, shown as twelve', async () => {
    const { ports } = setup({ 'fw-planner-v3': '[12, null, 7]' });
    const loaded = await loadWorkingCopy(ports);
    const board = loaded?.project.planners[0] as Board;
    expect(loaded?.project.planners).toHaveLength(1);
    expect(board.name).toBe('Board');
    expect(board.actMarkers).toEqual([1, 2]);
    expect(board.slotIds).toEqual([12, null, 7, ...Array(9).fill(null)]);
  });

  it('cleans up only once the project is known, keeping its records and the protected keys', async () => {
    const list = JSON.stringify({ planners: [{ id: 'p1', slotIds: [1] }, { id: 'p2', slotIds: [] }], activeId: 'p2' });
    const { store, ports } = setup(
      {
        'kn_v1_p1': '[{"id":"kn-1"}]',
        'fw-char-notes-v1-p1': '{"Anna":"brave"}',
        'kn_v1_old': '[]',
        'fw-slotphotos-v1-old': '[]',
        'history_v1_p1_p2': '[]',
        'history_v1_p1_gone': '[]',
        'fw-favourites': '[1]',
        'fw-custom-templates-v1': '[]',
        'vl-theme': 'dark',
      },
      // The store lost its project list (a full store): the file holds it.
      { [PROJECT_LIST_FILE]: list },
    );
    const loaded = await loadWorkingCopy(ports);
    expect(loaded?.project.projectId).toBe('p1');
    expect(loaded?.project.activeId).toBe('p2');
    expect(loaded?.project.records.knowledgeItems).toEqual([{ id: 'kn-1' }]);
    expect(loaded?.project.records.charNotes).toEqual({ Anna: 'brave' });
    expect([...store.data.keys()].sort()).toEqual(
      ['fw-char-notes-v1-p1', 'fw-custom-templates-v1', 'fw-favourites', 'history_v1_p1_p2', 'kn_v1_p1', 'vl-theme'].sort(),
    );
  });

  it('gives unreadable values their defaults', async () => {
    const { ports } = setup({
      [PROJECT_LIST_KEY]: '{"planners":[{"id":"p1","slotIds":[1]}]}',
      'pp_v1_p1': '{not json',
      'fw-cmm-v1-p1': '[]',
      'fw-char-order-v1-p1': '"alpha"',
    });
    const records = (await loadWorkingCopy(ports))?.project.records;
    expect(records?.plantPayoffs).toEqual([]);
    expect(records?.cmmState).toEqual({ groups: [], links: [] });
    expect(records?.charOrder).toEqual({ mode: 'alpha', zones: { main: [], secondary: [], extras: [] } });
  });

  it('refuses board ids that could name another file', async () => {
    const { ports, files } = setup({ [PROJECT_LIST_KEY]: JSON.stringify({ planners: [{ id: '../../.bashrc', slotIds: [1] }], activeId: '../../.bashrc' }) });
    const read = vi.spyOn(files, 'read');
    const project = await reload(ports);
    const board = project.planners[0] as Board;
    expect(board.id).toMatch(/^[0-9a-f-]{36}$/);
    expect(project.activeId).toBe(board.id);
    expect(read.mock.calls.every(([name]) => !name.includes('..') && !name.includes('/'))).toBe(true);
  });
});

describe('switching boards', () => {
  it('keeps both boards\u2019 texts and photos across a restart', async () => {
    const { ports, copy } = setup();
    let p = twoBoards();
    copy.writeAll(p);
    const steps: ((p: Project) => Project)[] = [
      (p) => withBoard(p, 'board-a', (b) => ({ ...b, notes: ['text A', null], slotPhotos: [photo, null] })),
      (p) => ({ ...p, activeId: 'board-b' }),
      (p) => withBoard(p, 'board-b', (b) => ({ ...b, notes: ['text B'], stackPhotos: [null] })),
      (p) => ({ ...p, activeId: 'board-a' }),
    ];
    for (const step of steps) {
      const next = step(p);
      copy.persist(p, next);
      p = next;
    }
    await copy.idle();
    const restored = await reload(ports);
    expect(restored.planners.map((b) => b.notes[0])).toEqual(['text A', 'text B']);
    expect(restored.planners[0]?.slotPhotos?.[0]).toEqual(photo);
    expect(ports.store.get('fw-recents-v1')).toBe('["board-a","board-b"]');
  });
});

describe('project id changes', () => {
  it('moves the per-project records when another board becomes first, leaving nothing behind', async () => {
    const { ports, copy, store, files } = setup();
    let p = twoBoards();
    p = { ...p, records: { ...p.records, knowledgeItems: [{ id: 'kn-1' }], charPhotos: { Anna: 'data:x' } } };
    copy.writeAll(p);
    await copy.idle();
    files.data.set('fw-history-v1-board-a-board-b.json', '[1]');
    const reordered = reorderBoards(p, 1, 0);
    copy.persist(p, reordered);
    await copy.idle();
    expect(store.get('kn_v1_board-a')).toBeNull();
    expect(store.get('kn_v1_board-b')).toBe('[{"id":"kn-1"}]');
    expect(files.data.has('fw-history-v1-board-b-board-b.json')).toBe(true);
    expect([...files.data.keys()].filter((n) => n.includes('-board-a.json') && !n.startsWith('fw-slot') && !n.startsWith('fw-stack') && !n.startsWith('fw-track'))).toEqual([]);
    const restored = await reload(ports);
    expect(restored.projectId).toBe('board-b');
    expect(restored.records.knowledgeItems).toEqual([{ id: 'kn-1' }]);
    expect(restored.records.charPhotos).toEqual({ Anna: 'data:x' });

    // Deleting the (new) first board moves them again and removes its files.
    const deleted = deleteBoard(reordered, 'board-b');
    copy.persist(reordered, deleted);
    await copy.idle();
    expect(store.get('kn_v1_board-a')).toBe('[{"id":"kn-1"}]');
    expect([...files.data.keys()].some((n) => n.includes('board-b'))).toBe(false);
  });
});

describe('debounced writes', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('writes profiles 800 ms after the last change, and a closed project never gets a late write', async () => {
    const { store, copy } = setup();
    const p = twoBoards();
    const edit = (n: number): Project => ({ ...p, records: { ...p.records, charProfiles: { Anna: n } } });
    copy.persist(p, edit(1));
    vi.advanceTimersByTime(500);
    copy.persist(edit(1), edit(2));
    vi.advanceTimersByTime(500);
    expect(store.get('fw-char-profiles-v1-board-a')).toBeNull();
    vi.advanceTimersByTime(300);
    expect(store.get('fw-char-profiles-v1-board-a')).toBe('{"Anna":2}');

    copy.persist(edit(2), edit(3));
    await copy.deleteProject(edit(3));
    vi.advanceTimersByTime(1000);
    expect(store.get('fw-char-profiles-v1-board-a')).toBeNull();
  });

  it("removes the project's position-keyed scene versions with its data, and nothing else of the kind", async () => {
    const { store, copy } = setup();
    store.set('vl:snap:0:x', '[{"ts":1,"label":"Imported","html":"<p>old</p>"}]');
    store.set('vl:snap:3:1', '[]');
    store.set('vl:snapv2:beat-1', '[]');
    await copy.deleteProject(twoBoards());
    expect(store.get('vl:snap:0:x')).toBeNull();
    expect(store.get('vl:snap:3:1')).toBeNull();
    expect(store.get('vl:snapv2:beat-1')).toBe('[]');
  });

  it('flushes pending writes before the project is replaced', async () => {
    const { store, copy } = setup();
    const p = twoBoards();
    copy.persist(p, { ...p, records: { ...p.records, charBios: { Anna: { age: 30 } } } });
    const flushed: (string | null)[] = [];
    const remove = store.remove.bind(store);
    store.remove = (key) => {
      if (key === 'fw-char-bios-v1-board-a') flushed.push(store.get(key));
      remove(key);
    };
    await copy.replace(p, newProject(normaliseBoard({ id: 'next', slotIds: [] })));
    expect(flushed).toEqual(['{"Anna":{"age":30}}']);
  });
});

describe('closing the project', () => {
  it('removes its keys, files and project list, keeps the app-wide keys, and stays closed', async () => {
    const { store, files, copy, ports } = setup({ 'fw-favourites': '[3]', 'fw-custom-templates-v1': '[]', 'fw-snapshots-v1': '[]' });
    const p = withBoard(twoBoards(), 'board-a', (b) => ({ ...b, notes: ['secret', null] }));
    copy.writeAll({ ...p, records: { ...p.records, knowledgeItems: [{ id: 'kn-1' }] } });
    await copy.idle();
    expect(store.get('kn_v1_board-a')).not.toBeNull();
    await copy.close(p);
    expect([...store.data.keys()].sort()).toEqual(['fw-custom-templates-v1', 'fw-favourites', 'fw-project-closed', 'fw-recents-v1', 'fw-snapshots-v1']);
    expect(store.get('fw-project-closed')).toBe('1');
    expect([...files.data.keys()]).toEqual([]);
    expect(await loadWorkingCopy(ports)).toBeNull();
  });
});

describe('card usage index', () => {
  it('lists every slot and stack use of a card, and is empty for unreadable data', () => {
    const { store } = setup({
      [PROJECT_LIST_KEY]: JSON.stringify({
        planners: [{ id: 'b', name: 'Main', slotIds: [5, null, 6], titles: ['Open', null, null], slotStacks: [null, null, [5]] }],
      }),
    });
    expect(cardUsageIndex(store).get(5)).toEqual([
      { plannerId: 'b', plannerName: 'Main', slotIndex: 0, slotTitle: 'Open' },
      { plannerId: 'b', plannerName: 'Main', slotIndex: 2, slotTitle: null },
    ]);
    expect(cardUsageIndex(memoryStore({ [PROJECT_LIST_KEY]: '{oops' })).size).toBe(0);
  });
});
