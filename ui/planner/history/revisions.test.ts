import { afterEach, describe, expect, it, vi } from 'vitest';
import { normaliseBoard } from '../model/board';
import { newProject } from '../model/project';
import { SLOT_LISTS, STACK_LISTS, type Board } from '../model/types';
import { memoryAppData } from '../store/appData';
import { memoryStore } from '../store/kv';
import { createPlannerStore, editBoardRecord, initialPlannerState, projectLoaded, setUnsaved } from '../store/plannerStore';
import { restoreRevision } from './panelState';
import { historyView, setHistoryView } from './historyState';
import { readBoardHistory, startRevisionRecorder } from './revisionRecorder';
import { appendEntry, formatAge, historyData, labelFor, restoreEntry, type HistoryData } from './revisions';
import { undo } from '../store/undo';

const board = (extra: Record<string, unknown> = {}): Board =>
  normaliseBoard({ id: 'b1', slotIds: [1, 2, null], titles: ['A', 'B', null], chapterTitles: ['T', null, null], ...extra });
const data = (extra: Record<string, unknown> = {}): HistoryData => historyData(board(extra));

describe('history labels', () => {
  it.each([
    ['no entry', undefined, data(), 'Initial snapshot'],
    ['more slots', data(), data({ slotIds: [1, 2, null, 5] }), 'Added stack'],
    ['fewer slots', data(), data({ slotIds: [1, 2], titles: ['A', 'B'], chapterTitles: ['T', null] }), 'Removed stack'],
    ['cards moved', data(), data({ slotIds: [2, 1, null] }), 'Moved stack'],
    ['act markers', data(), data({ actMarkers: [2] }), 'Changed act structure'],
    ['characters before colours', data(), data({ sceneChars: [['Ann'], null, null], sceneColors: ['#f00', null, null] }), 'Updated characters'],
    ['colours', data(), data({ sceneColors: ['#f00', null, null] }), 'Changed colour'],
    ['locations', data(), data({ slotLocations: ['Inn', null, null] }), 'Updated location'],
    ['chapter tags', data(), data({ slotChapterTags: ['c1', null, null] }), 'Updated chapters'],
    ['titles', data(), data({ titles: ['A!', 'B', null] }), 'Edited title'],
    ['scene texts', data(), data({ notes: ['<p>x</p>', null, null] }), 'Edited notes'],
    ['anything else', data(), data({ chapterOrder: ['c1'] }), 'Updated arc'],
  ])('%s', (_, last, next, label) => {
    expect(labelFor(last, next)).toBe(label);
  });

  it('keeps the last twenty entries: the 21st drops the oldest', () => {
    let entries = appendEntry([], data(), 1);
    for (let i = 2; i <= 21; i++) entries = appendEntry(entries, data({ titles: [`T${i}`, null, null] }), i);
    expect(entries).toHaveLength(20);
    expect(entries[0]?.ts).toBe(2);
    expect(entries[19]?.ts).toBe(21);
  });
});

describe('restoring an entry', () => {
  it('takes the entry\'s arc and fits every other list to its slot count', () => {
    const entry = appendEntry([], data(), 1)[0]!;
    const wider = normaliseBoard({
      id: 'b1',
      name: 'Novel',
      slotIds: [9, 9, 9, 9, 9],
      slotSynopses: ['s0', 's1', 's2', 's3', 's4'],
      slotStacks: [null, null, null, null, [3]],
      chapterTitles: ['T', null, null, null, null],
      plannerNotes: 'kept',
    });
    const restored = restoreEntry(wider, { ...entry, guideCurve: [1, 2] });
    expect(restored.slotIds).toEqual([1, 2, null]);
    expect(restored.slotSynopses).toEqual(['s0', 's1', 's2']);
    expect(restored.plannerNotes).toBe('kept');
    expect(restored.name).toBe('Novel');
    expect(restored.guideCurve).toEqual([1, 2]);
    const lengths = [...SLOT_LISTS, ...STACK_LISTS].map((k) => (restored[k] as unknown[] | null)?.length).filter((n) => n !== undefined);
    expect(new Set(lengths)).toEqual(new Set([3]));
  });

  it('records an undo step first and closes the panel', () => {
    const original = board();
    const entry = { ...appendEntry([], data({ titles: ['Old', null, null] }), 5)[0]! };
    let state = projectLoaded(initialPlannerState, newProject(original));
    state = setHistoryView(state, { panel: 'history', revisions: { projectId: 'b1', boardId: 'b1', entries: [entry] } });
    const restored = restoreRevision(state, 5);
    expect(restored.project?.planners[0]?.titles[0]).toBe('Old');
    expect(historyView(restored).panel).toBeNull();
    expect(restored.unsaved).toBe(true);
    expect(undo(restored).project?.planners[0]?.titles).toEqual(original.titles);
  });
});

describe('ages', () => {
  const now = new Date(2025, 2, 14, 12, 0).getTime();
  it.each([
    [now - 59_000, 'Just now'],
    [now - 5 * 60_000, '5m ago'],
    [now - 3 * 3_600_000, '3h ago'],
    [new Date(2025, 2, 4, 9, 0).getTime(), 'Mar 4'],
  ])('%s -> %s', (ts, text) => expect(formatAge(ts, now)).toBe(text));
});

describe('recording', () => {
  afterEach(() => vi.useRealTimers());

  function setup(files: Record<string, string> = {}, keys: Record<string, string> = {}) {
    vi.useFakeTimers();
    const store = createPlannerStore();
    const ports = { store: memoryStore(keys), files: memoryAppData(files) };
    store.update((s) => projectLoaded(s, newProject(board())));
    const stop = startRevisionRecorder(store, ports, { now: () => 1000 });
    const type = (title: string): void =>
      store.update((s) => editBoardRecord(s, 'b1', (b) => ({ ...b, titles: [title, ...b.titles.slice(1)] })));
    const file = (): { label: string }[] => JSON.parse(ports.files.data.get('fw-history-v1-b1-b1.json') ?? '[]');
    return { store, ports, stop, type, file };
  }

  it('records one entry 1.5 s after typing stops, and none for the same arc again', async () => {
    const existing = JSON.stringify([{ ts: 1, label: 'Initial snapshot', ...data() }]);
    const { type, file, stop, store } = setup({ 'fw-history-v1-b1-b1.json': existing });
    await vi.advanceTimersByTimeAsync(0);
    for (const t of ['S', 'St', 'Sto', 'Stor', 'Storm']) {
      type(t);
      await vi.advanceTimersByTimeAsync(300);
    }
    expect(file()).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1500);
    expect(file().map((e) => e.label)).toEqual(['Initial snapshot', 'Edited title']);
    type('Storm!');
    type('Storm');
    await vi.advanceTimersByTimeAsync(1500);
    expect(file()).toHaveLength(2);
    expect(historyView(store.getState()).revisions?.entries).toHaveLength(2);
    stop();
  });

  it('records nothing for changes that are not the writer\'s (loading, settling)', async () => {
    const { store, file, stop } = setup();
    store.update((s) => setUnsaved(editBoardRecord(s, 'b1', (b) => ({ ...b, notes: ['<p>from file</p>', null, null] })), false));
    await vi.advanceTimersByTimeAsync(2000);
    expect(file()).toEqual([]);
    stop();
  });

  it('moves a legacy key into the board\'s file and removes the key', async () => {
    const legacy = JSON.stringify([{ ts: 7, label: 'Edited title', ...data() }]);
    const ports = { store: memoryStore({ history_v1_p_b: legacy }), files: memoryAppData() };
    const entries = await readBoardHistory(ports, 'p', 'b');
    expect(entries.map((e) => e.ts)).toEqual([7]);
    expect(JSON.parse(ports.files.data.get('fw-history-v1-p-b.json') ?? '[]')).toHaveLength(1);
    expect(ports.store.get('history_v1_p_b')).toBeNull();
  });

  it('reads an unreadable file as an empty history', async () => {
    const ports = { store: memoryStore(), files: memoryAppData({ 'fw-history-v1-p-b.json': '{oops' }) };
    expect(await readBoardHistory(ports, 'p', 'b')).toEqual([]);
  });
});
