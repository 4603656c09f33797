import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { deferred } from '../../frame/testing/fakeHost';
import { newBoard } from '../model/board';
import { memoryAppData } from '../store/appData';
import { memoryStore } from '../store/kv';
import { newPhotoCache } from '../store/photoCache';
import { createPlannerStore, editBoardRecord, type PlannerStore } from '../store/plannerStore';
import { startWorkingCopy, type WorkingCopySession } from '../store/workingCopySession';
import { createFileCommands, type FileCommands, type FileHost } from './commands';
import { createFileStateStore, windowTitle, type FileStateStore } from './fileState';
import type { Answer, QuestionKind } from './questions';
import { STARTERS } from './starters';

interface FakeFileHost extends FileHost {
  asked: QuestionKind[];
  answers: Answer[];
  savePaths: (string | null)[];
  suggested: string[];
  written: { path: string; project: Record<string, unknown> }[];
  alerts: string[];
  files: Map<string, unknown>;
  failWrites: boolean;
}

function fakeFileHost(): FakeFileHost {
  const host: FakeFileHost = {
    asked: [],
    answers: [],
    savePaths: [],
    suggested: [],
    written: [],
    alerts: [],
    files: new Map(),
    failWrites: false,
    async ask(kind) {
      host.asked.push(kind);
      return host.answers.shift() ?? 'cancel';
    },
    async chooseStarter() {
      return STARTERS.find((s) => s.id === 'novel-save-the-cat') ?? null;
    },
    async chooseOpenPath() {
      return '/home/ann/A.vlpf';
    },
    async chooseSavePath(name) {
      host.suggested.push(name);
      return host.savePaths.shift() ?? null;
    },
    async readProject(path) {
      if (!host.files.has(path)) throw new Error('Failed to open file. It may be corrupted or from an incompatible version.');
      const value = host.files.get(path);
      if (value instanceof Error) throw value;
      return value;
    },
    async writeProject(path, project) {
      if (host.failWrites) throw new Error('Permission denied');
      host.written.push({ path, project });
      host.files.set(path, structuredClone(project));
      return { savedAt: '2026-01-01T00:00:00.000Z' };
    },
    alert(message) {
      host.alerts.push(message);
    },
  };
  return host;
}

let planner: PlannerStore;
let session: WorkingCopySession;
let files: FileStateStore;
let host: FakeFileHost;
let commands: FileCommands;
let kv: ReturnType<typeof memoryStore>;

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  planner = createPlannerStore();
  kv = memoryStore();
  const appData = memoryAppData();
  session = startWorkingCopy(planner, {
    ports: { store: kv, files: appData, photos: newPhotoCache() },
    run: { getItem: () => null, setItem: () => undefined },
    notify: { now: () => undefined, later: () => undefined },
    resolve: async () => 0,
  });
  files = createFileStateStore();
  host = fakeFileHost();
  commands = createFileCommands({ planner, session, files, kv, appData, host });
});

afterEach(() => {
  session.stop();
  vi.restoreAllMocks();
});

const project = () => planner.getState().project;
const rename = (name: string) => {
  const p = project();
  if (!p) throw new Error('no project');
  planner.update((s) => editBoardRecord(s, p.planners[0]!.id, (b) => ({ ...b, name })));
};

describe('new projects', () => {
  it('New Project builds the chosen starter and counts as saved', async () => {
    await commands.newFromStarter();
    expect(project()?.planners[0]?.slotIds).toHaveLength(16);
    expect(planner.getState().unsaved).toBe(false);
    expect(kv.get('fw-planners-v1')).toContain('Opening Image');
  });

  it('the blank project asks first when there are unsaved changes (and Cancel keeps the project)', async () => {
    await commands.newBlank();
    rename('Mine');
    const before = project();
    host.answers = ['cancel'];
    await commands.newBlank();
    expect(host.asked).toEqual(['replace']);
    expect(project()).toBe(before);
    host.answers = ['discard'];
    await commands.newBlank();
    expect(project()).not.toBe(before);
    expect(project()?.planners[0]?.name).toBe('Board');
  });
});

describe('Save and Save As', () => {
  it('suggests the project name without forbidden characters', async () => {
    await commands.newBlank();
    rename('A/B: C?');
    await commands.save();
    expect(host.suggested).toEqual(['AB C.vlpf']);
  });

  it('Save As remembers the path; Save then writes there without asking; the title follows', async () => {
    await commands.newBlank();
    rename('Salt');
    host.savePaths = ['/home/ann/Salt.vlpf'];
    expect(await commands.save()).toBe(true);
    expect(files.getState()).toMatchObject({ name: 'Salt.vlpf', path: '/home/ann/Salt.vlpf' });
    expect(windowTitle(files.getState())).toBe('Salt.vlpf — Vorlith');
    expect(planner.getState().unsaved).toBe(false);
    rename('Salt 2');
    expect(await commands.save()).toBe(true);
    expect(host.suggested).toEqual(['Salt.vlpf']);
    expect(host.written.map((w) => w.path)).toEqual(['/home/ann/Salt.vlpf', '/home/ann/Salt.vlpf']);
  });

  it('after opening A and creating a New Project, Save asks for a location', async () => {
    host.files.set('/home/ann/A.vlpf', { planners: [newBoard({ id: 'a1', name: 'A' })], activeId: 'a1' });
    await commands.open();
    expect(files.getState().path).toBe('/home/ann/A.vlpf');
    await commands.newFromStarter();
    expect(files.getState().path).toBeNull();
    expect(windowTitle(files.getState())).toBe('Vorlith');
    await commands.save();
    expect(host.suggested).toEqual(['Board.vlpf']);
    expect(host.written).toEqual([]);
  });

  it('a failed write falls back to Save As', async () => {
    await commands.newBlank();
    files.update((s) => ({ ...s, name: 'x.vlpf', path: '/gone/x.vlpf' }));
    host.failWrites = true;
    host.savePaths = ['/elsewhere.vlpf'];
    rename('Edited');
    expect(await commands.save()).toBe(false);
    expect(host.suggested).toEqual(['Edited.vlpf']);
    expect(planner.getState().unsaved).toBe(true);
  });

  it('keeps the project unsaved when it changed while the file was written', async () => {
    await commands.newBlank();
    files.update((s) => ({ ...s, name: 'x.vlpf', path: '/x.vlpf' }));
    rename('Before');
    const slow = deferred<void>();
    const write = host.writeProject;
    host.writeProject = async (path, p) => {
      await slow.promise;
      return write(path, p);
    };
    const saving = commands.save();
    await new Promise((r) => setTimeout(r, 0));
    rename('Typed meanwhile');
    slow.resolve();
    expect(await saving).toBe(true);
    expect(planner.getState().unsaved).toBe(true);
  });

  it('flushes debounced writes and open editors before building the file', async () => {
    await commands.newBlank();
    files.update((s) => ({ ...s, path: '/x.vlpf' }));
    const flushed = vi.spyOn(session.workingCopy.debouncer, 'flush');
    let editorFlushed = false;
    const onFlush = () => (editorFlushed = true);
    window.addEventListener('vorlith-flush-pending', onFlush);
    await commands.save();
    window.removeEventListener('vorlith-flush-pending', onFlush);
    expect(flushed).toHaveBeenCalled();
    expect(editorFlushed).toBe(true);
  });
});

describe('the unsaved-changes question', () => {
  beforeEach(async () => {
    await commands.newBlank();
    rename('Work in progress');
  });

  it('"Save & Open" goes on only when the save succeeded', async () => {
    const before = project();
    host.answers = ['save'];
    host.savePaths = [null]; // the save dialog is cancelled
    await commands.open();
    expect(project()).toBe(before);
    expect(planner.getState().unsaved).toBe(true);

    host.files.set('/home/ann/A.vlpf', { planners: [newBoard({ id: 'a1', name: 'A' })], activeId: 'a1' });
    host.answers = ['save'];
    host.savePaths = ['/home/ann/wip.vlpf'];
    await commands.open();
    expect(host.written.map((w) => w.path)).toEqual(['/home/ann/wip.vlpf']);
    expect(project()?.planners[0]?.name).toBe('A');
    expect(files.getState().path).toBe('/home/ann/A.vlpf');
  });

  it('Close Project asks with its own question, and "Close without Saving" closes', async () => {
    host.answers = ['discard'];
    await commands.closeProject();
    expect(host.asked).toEqual(['close']);
    expect(project()).toBeNull();
    expect(kv.get('fw-project-closed')).toBe('1');
    expect(kv.get('fw-planners-v1')).toBeNull();
    expect(files.getState().path).toBeNull();
  });

  it('files handed over by the system ask first too', async () => {
    host.files.set('/d.vlpf', { planners: [newBoard({ id: 'd1', name: 'D' })], activeId: 'd1' });
    host.answers = ['cancel'];
    await commands.openDelivered('/d.vlpf');
    expect(host.asked).toEqual(['replace']);
    expect(project()?.planners[0]?.name).toBe('Work in progress');
    host.answers = ['discard'];
    await commands.openDelivered('/d.vlpf');
    expect(project()?.planners[0]?.name).toBe('D');
    expect(files.getState().path).toBe('/d.vlpf');
  });

  it('a file handed over while another file command waits on its dialog opens once that command is done', async () => {
    host.files.set('/d.vlpf', { planners: [newBoard({ id: 'd1', name: 'D' })], activeId: 'd1' });
    const dialog = deferred<string | null>();
    host.chooseOpenPath = () => dialog.promise;
    planner.update((s) => ({ ...s, unsaved: false }));
    const opening = commands.open();
    const delivered = commands.openDelivered('/d.vlpf');
    await Promise.resolve();
    expect(project()?.planners[0]?.name).toBe('Work in progress');
    dialog.resolve(null);
    await Promise.all([opening, delivered]);
    expect(project()?.planners[0]?.name).toBe('D');
    expect(files.getState().path).toBe('/d.vlpf');
  });

  it('the window close asks again while the project is still unsaved after "Save & Close"', async () => {
    host.answers = ['save', 'save', 'cancel'];
    host.savePaths = [null, null];
    expect(await commands.mayCloseWindow()).toBe(false);
    expect(host.asked).toEqual(['window', 'window', 'window']);

    host.asked = [];
    host.answers = ['save'];
    host.savePaths = ['/w.vlpf'];
    expect(await commands.mayCloseWindow()).toBe(true);
    expect(host.asked).toEqual(['window']);

    rename('Again');
    host.answers = ['discard'];
    expect(await commands.mayCloseWindow()).toBe(true);
  });

  it('a saved project closes the window without asking', async () => {
    host.savePaths = ['/w.vlpf'];
    await commands.save();
    host.asked = [];
    expect(await commands.mayCloseWindow()).toBe(true);
    expect(host.asked).toEqual([]);
  });
});

describe('collaboration files', () => {
  it('Save keeps the collaborator and base of a project opened from a collaboration file; other projects get none', async () => {
    const collaborator = { name: 'Bea', createdAt: '2026-01-01T00:00:00Z' };
    const baseSnapshot = { projectName: 'Novel', slotCount: 1 };
    host.files.set('/home/ann/A.vlpf', { planners: [newBoard({ id: 'c1', name: 'Novel' })], activeId: 'c1', collaborator, baseSnapshot });
    planner.update((s) => ({ ...s, unsaved: false }));
    await commands.open();
    rename('Novel, revised');
    await commands.save();
    expect(host.written.at(-1)).toMatchObject({ path: '/home/ann/A.vlpf', project: { collaborator, baseSnapshot } });

    await commands.newBlank();
    host.savePaths = ['/home/ann/B.vlpf'];
    await commands.save();
    expect(host.written.at(-1)?.project).not.toHaveProperty('collaborator');
  });
});

describe('Open', () => {
  it('a refused or unreadable file shows its message and changes nothing', async () => {
    await commands.newBlank();
    const before = project();
    const keys = [...kv.data.entries()];
    host.files.set('/home/ann/A.vlpf', new Error('Invalid .vlpf file.'));
    await commands.open();
    host.files.set('/home/ann/A.vlpf', new Error('Permission denied'));
    await commands.open();
    host.files.set('/home/ann/A.vlpf', 'not an object');
    await commands.open();
    expect(host.alerts).toEqual([
      'Invalid .vlpf file.',
      'Failed to open file. It may be corrupted or from an incompatible version.',
      'Failed to open file. It may be corrupted or from an incompatible version.',
    ]);
    expect(project()).toBe(before);
    expect([...kv.data.entries()]).toEqual(keys);
  });

  it('replaces the working copy: the old project\'s keys go, the file\'s records and versions arrive', async () => {
    await commands.newBlank();
    const old = project()!.projectId;
    kv.set(`kn_v1_${old}`, '[{"id":"k"}]');
    kv.set('vl:snap:3:x', '[{"ts":1}]');
    host.files.set('/home/ann/A.vlpf', {
      planners: [newBoard({ id: 'a1', name: 'A' })],
      activeId: 'a1',
      knowledgeItems: [{ id: 'kn-1' }],
      beatSnapshots: { 'vl:snap:0:1': [{ ts: 2 }], 'fw-planners-v1': [], 'vl:snap:0:0': 'no list' },
    });
    planner.update((s) => ({ ...s, unsaved: false }));
    await commands.open();
    expect(kv.get(`kn_v1_${old}`)).toBeNull();
    expect(kv.get('kn_v1_a1')).toBe('[{"id":"kn-1"}]');
    expect(kv.get('vl:snap:3:x')).toBeNull();
    expect(kv.get('vl:snap:0:1')).toBe('[{"ts":2}]');
    expect(kv.get('vl:snap:0:0')).toBeNull();
    expect(JSON.parse(kv.get('fw-planners-v1')!).activeId).toBe('a1');
    expect(kv.get('fw-project-closed')).toBeNull();
    expect(planner.getState().unsaved).toBe(false);
  });
});
