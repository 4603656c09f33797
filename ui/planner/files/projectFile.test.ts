import { describe, expect, it } from 'vitest';
import { newBoard } from '../model/board';
import { newProject } from '../model/project';
import { memoryAppData } from '../store/appData';
import { memoryStore } from '../store/kv';
import { allowedBeatSnapshots, projectForFile, projectFromFile, storeOpenedSideRecords } from './projectFile';
import { storeSnapshotList } from '../history/snapshots';

describe('the project file, as the codec takes and gives it', () => {
  it('carries only this project\'s arc snapshots, each with its data', async () => {
    const project = newProject(newBoard({ id: 'mine' }));
    const kv = memoryStore({
      'fw-snapshots-v1': JSON.stringify([
        { id: 'snap-1', name: 'Mine', namespace: 'mine' },
        { id: 'snap-2', name: 'Another story', namespace: 'theirs' },
      ]),
      'vl:snap:1:x': '[{"ts":1}]',
      'vl:snapv2:abc': '[{"ts":2}]',
      'vl:snap:oops': '[{"ts":3}]',
    });
    const appData = memoryAppData({ 'fw-snapshot-snap-1.json': JSON.stringify({ plannersData: '{"planners":[]}', charNotesData: '{}' }) });
    const file = await projectForFile(project, kv, appData);
    expect(file['snapshots']).toEqual([{ id: 'snap-1', name: 'Mine', namespace: 'mine', plannersData: '{"planners":[]}', charNotesData: '{}' }]);
    expect(file['beatSnapshots']).toEqual({ 'vl:snap:1:x': [{ ts: 1 }] });
    expect(file['activeId']).toBe('mine');
  });

  it('keeps only position-keyed versions with list values', () => {
    expect(
      allowedBeatSnapshots({ 'vl:snap:0:1': [], 'vl:snap:x:x': [1], 'vl:snap:0:1:2': [], 'fw-planners-v1': [], 'vl:snap:2:3': {} }),
    ).toEqual({ 'vl:snap:0:1': [], 'vl:snap:x:x': [1] });
  });

  it('builds the project in memory from the codec\'s shape, the active board prepared', () => {
    const opened = projectFromFile({
      planners: [newBoard({ id: 'b1', name: 'One' }), newBoard({ id: 'b2', name: 'Two', slots: 2 })],
      activeId: 'b2',
      charColors: { Ann: '#123456' },
      trackOrder: ['Track 1', 7],
      storyQuestions: 'not a list',
    });
    expect(opened.project.projectId).toBe('b1');
    expect(opened.project.activeId).toBe('b2');
    expect(opened.project.planners[1]?.slotIds).toHaveLength(2);
    expect(opened.project.records.trackOrder).toEqual(['Track 1']);
    expect(opened.project.records.storyQuestions).toEqual([]);
    expect(() => projectFromFile(null)).toThrow();
  });

  it('an opened file\'s snapshots keep their entries in the store and their data in files; an entry without data is not listed', async () => {
    const kv = memoryStore({ 'vl:snap:9:9': '[]' });
    const appData = memoryAppData();
    const opened = projectFromFile({
      planners: [newBoard({ id: 'b1' })],
      snapshots: [
        { id: 'snap-1', name: 'S', namespace: 'b1', plannersData: '{}' },
        { id: 'snap-2', name: 'No data', namespace: 'b1' },
      ],
      beatSnapshots: { 'vl:snap:0:0': [{ ts: 1 }] },
    });
    await storeOpenedSideRecords(opened, kv);
    await storeSnapshotList({ store: kv, files: appData }, opened.snapshots);
    expect(JSON.parse(kv.get('fw-snapshots-v1')!)).toEqual([{ id: 'snap-1', name: 'S', createdAt: 0, plannerNames: [], totalScenes: 0, namespace: 'b1' }]);
    expect(JSON.parse(appData.data.get('fw-snapshot-snap-1.json')!)).toMatchObject({ plannersData: '{}', storyQuestionsData: '[]' });
    expect(kv.get('vl:snap:9:9')).toBeNull();
    expect(kv.get('vl:snap:0:0')).toBe('[{"ts":1}]');
  });

  it('an opened snapshot whose data file cannot be written keeps its data in the list', async () => {
    const kv = memoryStore();
    const appData = memoryAppData();
    appData.write = async () => false;
    await storeSnapshotList({ store: kv, files: appData }, [{ id: 'snap-1', name: 'S', namespace: 'b1', plannersData: '{"planners":[]}' }]);
    expect(JSON.parse(kv.get('fw-snapshots-v1')!)[0]).toMatchObject({ id: 'snap-1', plannersData: '{"planners":[]}' });
  });
});
