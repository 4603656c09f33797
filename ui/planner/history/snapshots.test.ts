import { describe, expect, it } from 'vitest';
import { normaliseBoard } from '../model/board';
import { addBoard } from '../model/boards';
import { newProject } from '../model/project';
import { memoryAppData } from '../store/appData';
import { PROJECT_LIST_KEY, SNAPSHOTS_KEY } from '../store/keys';
import { memoryStore } from '../store/kv';
import {
  captureSnapshot,
  convertInlineSnapshots,
  deleteSnapshot,
  readSnapshotList,
  restoreQuestion,
  snapshotMeta,
  projectFromSnapshot,
  type SnapshotEntry,
} from './snapshots';

const project = addBoard(newProject(normaliseBoard({ id: 'p1', name: 'Novel', slotIds: [4, null, 7], slotStacks: [[1], null, null] })));

function ports(keys: Record<string, string> = {}, files: Record<string, string> = {}) {
  return { store: memoryStore(keys), files: memoryAppData(files) };
}

describe('capturing a snapshot', () => {
  it('writes the five values and every board\'s scene texts to the data file, then lists the entry first', async () => {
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
      sceneTexts: Object.fromEntries(project.planners.map((b) => [b.id, { notes: b.notes, stackNotes: b.stackNotes }])),
    });
  });

  it('lists nothing when the data file could not be written', async () => {
    const p = ports();
    p.files.write = async () => false;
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
const stored = { plannersData: '{"planners":[{"id":"p9"}],"activeId":"p9"}', storyQuestionsData: '[]', charProfilesData: '{"a":1}', charNotesData: '{"b":"2"}', locProfilesData: '{"c":3}' };

describe('the project a snapshot restores', () => {
  const current = newProject(normaliseBoard({ id: 'p9', name: 'Now', slotIds: [5], titles: ['Later'] }));

  it('takes the boards and the four records from the data and keeps the project\'s other records', () => {
    const withPlants = { ...current, records: { ...current.records, plantPayoffs: [{ id: 'pp-1' }] } };
    const restored = projectFromSnapshot(stored, withPlants);
    expect(restored?.planners.map((b) => b.id)).toEqual(['p9']);
    expect(restored?.records).toMatchObject({ storyQuestions: [], charProfiles: { a: 1 }, charNotes: { b: '2' }, locationProfiles: { c: 3 }, plantPayoffs: [{ id: 'pp-1' }] });
  });

  it('refuses data that holds no board', () => {
    expect(projectFromSnapshot({ ...stored, plannersData: '{}' }, current)).toBeNull();
    expect(projectFromSnapshot({ ...stored, plannersData: 'not json' }, current)).toBeNull();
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
