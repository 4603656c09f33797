import { describe, expect, it } from 'vitest';
import { memoryAppData } from '../store/appData';
import { memoryStore } from '../store/kv';
import { addAutoVersion, addManualVersion, beatIdOf, beatMarker, migrateLegacyVersions, SceneVersions, withBeatMarker, type SceneVersion } from './sceneVersions';

const BEAT = '0b6a4c55-2f2e-4a55-9a55-8d1f5d3c1e10';
const file = `fw-beat-snaps-v1-${BEAT}.json`;
const ports = (keys: Record<string, string> = {}, files: Record<string, string> = {}) => ({ store: memoryStore(keys), files: memoryAppData(files) });

describe('opening and closing a scene', () => {
  it.each([
    ['unchanged text', '<p>Rain.</p>', '<p>Rain.</p>', 0],
    ['an empty scene that was written in', '<p></p>', '<p>Now there is text.</p>', 0],
    ['a changed scene', '<p>Rain.</p>', '<p>Snow.</p>', 1],
  ])('%s adds %s automatic versions', async (_, opening, closing, added) => {
    const p = ports();
    const scene = await SceneVersions.open(p, beatMarker(BEAT) + opening, 0, null, 1000);
    expect(scene.opening).toBe(opening);
    const saved = await scene.close(beatMarker(BEAT) + closing, 2000);
    expect(scene.versions).toHaveLength(added);
    if (added) expect(scene.versions[0]).toMatchObject({ html: opening, auto: true });
    expect(saved).toBe(beatMarker(BEAT) + closing);
  });

  it('takes the beat id from the marker, or makes a new one', async () => {
    expect(beatIdOf(beatMarker(BEAT) + '<p>x</p>')).toBe(BEAT);
    expect(beatIdOf('<span data-beat-id="../x" style="display:none"></span>')).toBeNull();
    const scene = await SceneVersions.open(ports(), '<p>No marker</p>', 0, 1);
    expect(scene.beatId).toMatch(/^[0-9a-f-]{36}$|^b-/);
  });

  it('saves the marker only with visible text or a story tag', () => {
    expect(withBeatMarker('<p> </p>', BEAT)).toBe('<p> </p>');
    expect(withBeatMarker('<p><span class="beat-marker bm-sq"></span></p>', BEAT).startsWith(beatMarker(BEAT))).toBe(true);
    expect(withBeatMarker(beatMarker(BEAT) + '<p>Hi</p>', BEAT)).toBe(beatMarker(BEAT) + '<p>Hi</p>');
  });

  it('moves a position-keyed list into the beat\'s file beside the versions it had; else reads the older beat key', async () => {
    const listed = [{ ts: 3, label: 'Imported', html: '<p>old</p>' }];
    const p = ports({ 'vl:snap:2:x': JSON.stringify(listed), [`vl:snapv2:${BEAT}`]: '[{"ts":1,"label":"v2","html":"h"}]' });
    const scene = await SceneVersions.open(p, beatMarker(BEAT), 2, null);
    const both = [...listed, { ts: 1, label: 'v2', html: 'h' }];
    expect(scene.versions).toEqual(both);
    expect(JSON.parse(p.files.data.get(file) ?? '[]')).toEqual(both);
    expect(p.store.get('vl:snap:2:x')).toBeNull();
    const again = await SceneVersions.open(ports({ [`vl:snapv2:${BEAT}`]: '[{"ts":1,"label":"v2","html":"h"}]' }), beatMarker(BEAT), 2, null);
    expect(again.versions.map((v) => v.label)).toEqual(['v2']);
  });

  it('writes the whole list to the beat\'s file on every change', async () => {
    const p = ports();
    const scene = await SceneVersions.open(p, beatMarker(BEAT) + '<p>a</p>', 0, null);
    await scene.saveNow('<p>a</p>', null, new Date(2025, 0, 1, 8, 30).getTime());
    expect(scene.versions[0]?.label).toBe('Snapshot 08:30');
    const ts = scene.versions[0]!.ts;
    await scene.relabel(ts, 'Clean draft');
    expect(JSON.parse(p.files.data.get(file) ?? '[]')[0].label).toBe('Clean draft');
    expect(scene.restore(ts)).toBe('<p>a</p>');
    await scene.remove(ts);
    expect(JSON.parse(p.files.data.get(file) ?? '[]')).toEqual([]);
  });
});

describe('version limits', () => {
  const manual = (n: number): SceneVersion[] => Array.from({ length: n }, (_, i) => ({ ts: 100 - i, label: `m${i}`, html: `m${i}` }));
  const autos = (n: number): SceneVersion[] => Array.from({ length: n }, (_, i) => ({ ts: 50 - i, label: `a${i}`, html: `a${i}`, auto: true as const }));

  it('a sixth automatic version drops the oldest automatic one and keeps every manual one', () => {
    const list = [...manual(10), ...autos(5)];
    const next = addAutoVersion(list, '<p>before</p>', '<p>after</p>', 1000);
    expect(next.filter((v) => v.auto).map((v) => v.label).slice(1)).toEqual(['a0', 'a1', 'a2', 'a3']);
    expect(next.filter((v) => !v.auto)).toHaveLength(10);
  });

  it('an eleventh manual version drops the oldest manual one and keeps the automatic ones', () => {
    const next = addManualVersion([...manual(10), ...autos(2)], '<p>x</p>', 'New', 1000);
    expect(next.filter((v) => !v.auto).map((v) => v.label)).toEqual(['New', ...manual(9).map((v) => v.label)]);
    expect(next.filter((v) => v.auto)).toHaveLength(2);
  });

  it('adds no automatic version for a text already kept as a version', () => {
    const list = [{ ts: 1, label: 'x', html: '<p>before</p>' }];
    expect(addAutoVersion(list, '<p>before</p>', '<p>after</p>', 2)).toBe(list);
  });
});

describe('versions under the old per-beat keys', () => {
  const older = [{ ts: 5, label: 'Old', html: '<p>old</p>' }];
  const inFile = [{ ts: 9, label: 'New', html: '<p>new</p>' }];

  it('move into the scene file beside what it holds, and the key goes; a second start finds nothing to move', async () => {
    const ports = { store: memoryStore({ 'vl:snapv2:beat-1': JSON.stringify(older), 'fw-other': '1' }), files: memoryAppData({ 'fw-beat-snaps-v1-beat-1.json': JSON.stringify(inFile) }) };
    expect(await migrateLegacyVersions(ports)).toBe(1);
    expect(JSON.parse(ports.files.data.get('fw-beat-snaps-v1-beat-1.json') ?? '[]')).toEqual([...inFile, ...older]);
    expect(ports.store.keys()).toEqual(['fw-other']);
    expect(await migrateLegacyVersions(ports)).toBe(0);
  });

  it('stay under their key when the file cannot be written', async () => {
    const ports = { store: memoryStore({ 'vl:snapv2:beat-1': JSON.stringify(older) }), files: memoryAppData() };
    ports.files.write = async () => false;
    expect(await migrateLegacyVersions(ports)).toBe(0);
    expect(ports.store.get('vl:snapv2:beat-1')).toBe(JSON.stringify(older));
  });
});
