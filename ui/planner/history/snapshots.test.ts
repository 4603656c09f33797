import { describe, expect, it } from 'vitest';
import { normaliseBoard } from '../model/board';
import { addBoard } from '../model/boards';
import { newProject } from '../model/project';
import { memoryAppData } from '../store/appData';
import { PROJECT_CLOSED_KEY, PROJECT_LIST_KEY, SNAPSHOTS_KEY } from '../store/keys';
import { memoryStore } from '../store/kv';
import {
  captureSnapshot,
  convertInlineSnapshots,
  deleteSnapshot,
  readSnapshotList,
  RESTORE_MISSING,
  restoreQuestion,
  snapshotMeta,
  writeSnapshotBack,
  type SnapshotEntry,
} from './snapshots';

const project = addBoard(newProject(normaliseBoard({ id: 'p1', name: 'Novel', slotIds: [4, null, 7], slotStacks: [[1], null, null] })));

function ports(keys: Record<string, string> = {}, files: Record<string, string> = {}) {
  return { store: memoryStore(keys), files: memoryAppData(files) };
}

describe('capturing a snapshot', () => {
  it('writes the five values to the data file, then lists the entry first', async () => {
    const p = ports({
      [PROJECT_LIST_KEY]: '{"planners":[],"activeId":"p1"}',
      'fw-story-questions-v1-p1': '[{"id":"sq-1"}]',
      [SNAPSHOTS_KEY]: JSON.stringify([{ id: 'snap-1-aaaa', name: 'Older', createdAt: 1, plannerNames: [], totalScenes: 0, namespace: 'x' }]),
    });
    const result = await captureSnapshot(p, project, '  After Act II  ', 1_700_000_000_000, () => 0.5);
    expect(result.ok).toBe(true);
    const list = readSnapshotList(p.store);
    expect(list.map((e) => e.name)).toEqual(['After Act II', 'Older']);
    expect(list[0]).toMatchObject({ plannerNames: ['Novel', 'Thread 2'], totalScenes: 2, namespace: 'p1', createdAt: 1_700_000_000_000 });
    const data = JSON.parse(p.files.data.get(`fw-snapshot-${list[0]?.id}.json`) ?? '{}');
    expect(data).toEqual({
      plannersData: '{"planners":[],"activeId":"p1"}',
      storyQuestionsData: '[{"id":"sq-1"}]',
      charProfilesData: '{}',
      charNotesData: '{}',
      locProfilesData: '{}',
    });
  });

  it('lists nothing when the data file could not be written', async () => {
    const p = ports();
    p.files.write = async () => undefined; // the file service logs its failures and resolves
    const result = await captureSnapshot(p, project, 'Lost');
    expect(result.ok).toBe(false);
    expect(p.store.get(SNAPSHOTS_KEY)).toBeNull();
  });

  it('captures nothing under an empty name', async () => {
    const p = ports();
    expect((await captureSnapshot(p, project, '   ')).ok).toBe(false);
    expect(p.files.data.size).toBe(0);
  });
});

const entry: SnapshotEntry = { id: 'snap-5-abcd', name: 'Draft two', createdAt: 5, plannerNames: ['A'], totalScenes: 3, namespace: 'p9' };
const stored = { plannersData: '{"planners":[{"id":"p9"}],"activeId":"p9"}', storyQuestionsData: '[1]', charProfilesData: '{"a":1}', charNotesData: '{"b":2}', locProfilesData: '{"c":3}' };

describe('restoring a snapshot', () => {
  it('writes every value back under the snapshot\'s project id and reopens the working copy', async () => {
    const p = ports(
      { [SNAPSHOTS_KEY]: JSON.stringify([entry]), [PROJECT_CLOSED_KEY]: '1' },
      { 'fw-snapshot-snap-5-abcd.json': JSON.stringify(stored) },
    );
    expect(await writeSnapshotBack(p, entry)).toEqual({ ok: true });
    expect(p.store.get(PROJECT_LIST_KEY)).toBe(stored.plannersData);
    expect(p.store.get('fw-story-questions-v1-p9')).toBe('[1]');
    expect(p.store.get('fw-char-profiles-v1-p9')).toBe('{"a":1}');
    expect(p.store.get('fw-char-notes-v1-p9')).toBe('{"b":2}');
    expect(p.store.get('fw-loc-profiles-v1-p9')).toBe('{"c":3}');
    expect(p.files.data.get('fw-planners-v1.json')).toBe(stored.plannersData);
    expect(p.store.get(PROJECT_CLOSED_KEY)).toBeNull();
  });

  it('refuses when the data file is missing and leaves the working copy alone', async () => {
    const p = ports({ [SNAPSHOTS_KEY]: JSON.stringify([entry]), [PROJECT_LIST_KEY]: 'current' });
    expect(await writeSnapshotBack(p, entry)).toEqual({ ok: false, message: RESTORE_MISSING });
    expect(p.store.get(PROJECT_LIST_KEY)).toBe('current');
    expect(p.files.data.size).toBe(0);
  });

  it('reads the data an older entry carries itself', async () => {
    const p = ports({ [SNAPSHOTS_KEY]: JSON.stringify([{ ...entry, ...stored }]) });
    expect((await writeSnapshotBack(p, entry)).ok).toBe(true);
    expect(p.store.get('fw-char-notes-v1-p9')).toBe('{"b":2}');
  });

  it('asks with the snapshot\'s name', () => {
    expect(restoreQuestion(entry)).toBe('Restore "Draft two"? Your current arc will be replaced. This cannot be undone.');
  });
});

describe('the snapshot list', () => {
  it('converts entries carrying their data into files and stores them without it', async () => {
    const p = ports({ [SNAPSHOTS_KEY]: JSON.stringify([{ ...entry, ...stored }]) });
    const list = await convertInlineSnapshots(p);
    expect(list).toEqual([entry]);
    expect(JSON.parse(p.store.get(SNAPSHOTS_KEY) ?? '[]')).toEqual([entry]);
    expect(JSON.parse(p.files.data.get('fw-snapshot-snap-5-abcd.json') ?? '{}')).toEqual(stored);
  });

  it('deletes an entry with its data file', async () => {
    const p = ports({ [SNAPSHOTS_KEY]: JSON.stringify([entry]) }, { 'fw-snapshot-snap-5-abcd.json': JSON.stringify(stored) });
    expect(await deleteSnapshot(p, entry.id)).toEqual([]);
    expect(p.files.data.size).toBe(0);
  });

  it.each([
    [{ totalScenes: 1, plannerNames: ['A'] }, '14 Mar 2025 · 09:05 · 1 scene'],
    [{ totalScenes: 12, plannerNames: ['A', 'B', 'C'] }, '14 Mar 2025 · 09:05 · 12 scenes · 3 threads'],
  ])('describes %o', (extra, text) => {
    expect(snapshotMeta({ ...entry, createdAt: new Date(2025, 2, 14, 9, 5).getTime(), ...extra })).toBe(text);
  });
});
