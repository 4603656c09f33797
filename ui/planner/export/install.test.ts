import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { settle } from '../../frame/testing/fakeHost';
import { registryWith } from '../testing/actions';
import { newBoard } from '../model/board';
import { descriptorCache } from '../model/cards';
import { newProject } from '../model/project';
import type { Board } from '../model/types';
import { memoryAppData } from '../store/appData';
import { createPlannerStore, initialPlannerState } from '../store/plannerStore';
import { manuscriptFileName } from './compileState';
import type { CompileContents, ExportHost } from './engine';
import { installExports, type ExportLayer, type ExportServices } from './install';

interface Call {
  cmd: string;
  args: Record<string, unknown>;
}

const CONTENTS: CompileContents = {
  hasChapters: true,
  structure: 'chapters',
  chapters: [{ name: 'Harbour', heading: ['Chapter One', 'Harbour'], words: 120, beats: [{ slotIdx: 0, stackIdx: null, title: 'Arrival', words: 120, research: false, empty: false }] }],
};

function fakeHost(savePath: string | null = '/home/w/out.file') {
  const calls: Call[] = [];
  const failures = new Map<string, string>();
  const record = (cmd: string, args: object): void => {
    calls.push({ cmd, args: args as Record<string, unknown> });
    const failure = failures.get(cmd);
    if (failure) throw new Error(failure);
  };
  const host: ExportHost = {
    chooseSavePath: async (options) => (record('save-dialog', options), savePath),
    printPath: async () => '/data/local/print-export.html',
    openWithDefaultApp: async (path) => record('open', { path }),
    exportPlan: async (args) => (record('export_plan', args), { path: args.path, fileName: 'x', boards: 1, bytes: 10 }),
    compile: async (args) => (record('compile_manuscript', args), { path: args.path, format: args.format, title: '', fileName: '', chapters: 1, beats: 1, words: 1, bytes: 1 }),
    compileContents: async (args) => (record('compile_contents', args), CONTENTS),
    bibleExport: async (args) => (record('bible_export', args), { path: args.path, fileName: '', sections: 1, bytes: 1 }),
  };
  return { host, calls, failWith: (cmd: string, message: string) => failures.set(cmd, message), cmds: () => calls.map((c) => c.cmd) };
}

function setup(boards: Board[] = [newBoard({ name: 'Acts & Scenes!', slots: 3 })], savePath?: string | null) {
  const project = { ...newProject(boards[0]), planners: boards, activeId: boards[0]!.id };
  const planner = createPlannerStore({ ...initialPlannerState, project });
  const fake = fakeHost(savePath);
  const appData = memoryAppData();
  const services = installExports(planner, appData, { host: fake.host, contentsDelayMs: 0 });
  const registry = registryWith(services.actions, planner.getState);
  stops.push(services.stop);
  return { planner, registry, services, appData, ...fake };
}

const stops: (() => void)[] = [];
// Failures are logged as well as shown; the log is not what these tests read.
beforeEach(() => void vi.spyOn(console, 'error').mockImplementation(() => undefined));
afterEach(() => stops.splice(0).forEach((stop) => stop()));

const kind = (services: ExportServices): ExportLayer['kind'] => services.layer.getState().kind;
const exportError = (services: ExportServices): string | null => {
  const l = services.layer.getState();
  return l.kind === 'export' ? l.dialog.error : null;
};

describe('exports from the planner', () => {
  it('opens from the menu event; with no project open it only says so', () => {
    const planner = createPlannerStore();
    const services = installExports(planner, memoryAppData(), { host: fakeHost().host });
    const registry = registryWith(services.actions, planner.getState);
    stops.push(services.stop);
    registry.runHostEvent('host-file-export');
    registry.runHostEvent('host-file-bible');
    expect(kind(services)).toBe('closed');
    expect(planner.getState().notice).toBe('Open a project first');
    const open = setup();
    open.registry.runHostEvent('host-file-export');
    expect(kind(open.services)).toBe('export');
    open.registry.runHostEvent('host-file-bible');
    expect(kind(open.services)).toBe('bible');
  });

  it('Plain Text: save dialog with the suggested name and filter, then the engine writes the file and the dialog closes', async () => {
    const { services, calls } = setup();
    services.openExport();
    await services.chooseFormat('txt');
    expect(calls.map((c) => c.cmd)).toEqual(['save-dialog', 'export_plan']);
    expect(calls[0]!.args).toEqual({ title: 'Export Plain Text', defaultName: 'Acts___Scenes__arc.txt', filters: [{ name: 'File', extensions: ['txt'] }] });
    expect(calls[1]!.args).toMatchObject({ path: '/home/w/out.file', format: 'txt' });
    expect(calls[1]!.args['allBoards']).toBeUndefined();
    expect(calls[1]!.args['cards']).toBeUndefined();
    expect(kind(services)).toBe('closed');
  });

  it('a cancelled save dialog writes nothing and leaves the formats to choose from', async () => {
    const { services, cmds } = setup(undefined, null);
    services.openExport();
    await services.chooseFormat('opml');
    expect(cmds()).toEqual(['save-dialog']);
    expect(kind(services)).toBe('export');
  });

  it('a failed export keeps the dialog open with the engine message', async () => {
    const { services, failWith } = setup();
    failWith('export_plan', 'Cannot write /home/w/out.file: Permission denied');
    services.openExport();
    await services.chooseFormat('svg');
    expect(kind(services)).toBe('export');
    expect(exportError(services)).toBe('Cannot write /home/w/out.file: Permission denied');
  });

  it('all boards: text covers every board; a print format prints the active board from the local data folder', async () => {
    const a = newBoard({ name: 'One', slots: 2 });
    const b: Board = { ...newBoard({ name: 'Two', slots: 2 }), slotIds: [4242, null] };
    descriptorCache.put({ id: 4242, name: 'Ticking Clock', techniqueNumber: '12', categoryName: 'Tension', lensColor: '#ff0000', pacingDelta: null, cognitiveLoad: null, powerSuspense: null, definition: '' });
    const { services, calls } = setup([a, b]);
    services.openExport();
    await services.chooseFormat('txt');
    expect(calls[0]!.args['defaultName']).toBe('One_all_threads.txt');
    expect(calls[1]!.args).toMatchObject({ allBoards: true, cards: { 4242: { name: 'Ticking Clock' } } });
    calls.length = 0;
    services.openExport();
    await services.chooseFormat('pdf-data');
    expect(calls.map((c) => [c.cmd, c.args['path']])).toEqual([
      ['export_plan', '/data/local/print-export.html'],
      ['open', '/data/local/print-export.html'],
    ]);
    expect(calls[0]!.args['allBoards']).toBeUndefined();
    expect(kind(services)).toBe('closed');
  });
});

describe('compile manuscript', () => {
  it('lists the contents, names the file from the title and compiles with the run choices', async () => {
    const { services, calls } = setup([newBoard({ name: 'Draft', slots: 3 })]);
    services.openCompile();
    await settle();
    const dialog = () => {
      const l = services.layer.getState();
      if (l.kind !== 'compile') throw new Error('not open');
      return l.dialog;
    };
    expect(dialog().contents).toEqual(CONTENTS);
    expect(dialog().structure).toBe('chapters');
    expect(dialog().watermark.on).toBe(false);
    services.updateCompile((d) => ({ ...d, title: 'My Novel: Part 1!', watermark: { on: true, readerName: ' Mae ', readerEmail: '' } }));
    await services.compile();
    const save = calls.find((c) => c.cmd === 'save-dialog')!;
    expect(save.args).toMatchObject({ defaultName: 'my-novel-part-1.docx', filters: [{ name: 'DOCX', extensions: ['docx'] }] });
    const compile = calls.find((c) => c.cmd === 'compile_manuscript')!;
    expect(compile.args).toMatchObject({ format: 'docx', options: { title: 'My Novel: Part 1!', structure: 'chapters', unticked: [], watermark: { readerName: 'Mae', readerEmail: '' } } });
    expect(compile.args['cover']).toBeUndefined();
    expect(kind(services)).toBe('closed');

    // The watermark starts off again on the next opening.
    services.openCompile();
    await settle();
    expect(dialog().watermark.on).toBe(false);
  });

  it('does not compile when every beat is unticked; a failure keeps the dialog open with its message', async () => {
    const { services, cmds, failWith } = setup();
    services.openCompile();
    await settle();
    services.updateCompile((d) => ({ ...d, unticked: new Set(['0']) }));
    await services.compile();
    expect(cmds()).not.toContain('save-dialog');
    await settle();
    expect(cmds().filter((c) => c === 'compile_contents')).toHaveLength(2);

    services.updateCompile((d) => ({ ...d, unticked: new Set(), format: 'epub' }));
    failWith('compile_manuscript', 'Nothing to compile: every beat is empty.');
    await services.compile();
    const l = services.layer.getState();
    expect(l.kind === 'compile' && [l.dialog.busy, l.dialog.error]).toEqual([false, 'Nothing to compile: every beat is empty.']);
  });

  it('when the contents cannot be listed, the message shows and the engine decides whether anything compiles', async () => {
    const { services, failWith, cmds } = setup();
    failWith('compile_contents', 'The board cannot be read.');
    services.openCompile();
    await settle();
    const l = services.layer.getState();
    expect(l.kind === 'compile' && l.dialog.contentsError).toBe('The board cannot be read.');
    await services.compile();
    expect(cmds()).toContain('compile_manuscript');
  });

  it('settings are saved to the board at once and make the project unsaved', () => {
    const { services, planner } = setup();
    services.openCompile();
    services.editMeta({ author: 'Ada Vale', separator: 'blank' });
    const board = planner.getState().project!.planners[0]!;
    expect(board.compileMeta).toEqual({ author: 'Ada Vale', separator: 'blank' });
    expect(planner.getState().unsaved).toBe(true);
  });

  it('a file that is not really an image gets the type message and stores nothing', async () => {
    const { services, appData } = setup();
    services.openCompile();
    await settle();
    await services.uploadCover(new Blob(['not a picture'], { type: 'image/png' }));
    const l = services.layer.getState();
    expect(l.kind === 'compile' && l.dialog.coverError).toBe('Only JPEG and PNG files are accepted.');
    expect(appData.data.size).toBe(0);
  });

  it('suggests "manuscript" when the title leaves nothing, and cuts long titles at 50', () => {
    expect(manuscriptFileName('???', 'epub')).toBe('manuscript.epub');
    expect(manuscriptFileName(`${'a'.repeat(49)} b`, 'txt')).toBe(`${'a'.repeat(49)}.txt`);
  });
});

describe('story bible', () => {
  it('generates the chosen sections and closes; a failure stays with its message', async () => {
    const { services, calls, failWith } = setup();
    services.openBible();
    await services.generateBible();
    expect(calls.map((c) => c.cmd)).toEqual(['bible_export', 'open']);
    expect(calls[0]!.args['options']).toEqual({ sections: ['overview', 'scenes', 'characters', 'locations'] });
    expect(kind(services)).toBe('closed');

    services.openBible();
    services.updateBible((d) => ({ ...d, output: 'md' }));
    failWith('bible_export', 'Disk full');
    await services.generateBible();
    const l = services.layer.getState();
    expect(l.kind === 'bible' && l.dialog.error).toBe('Disk full');
  });
});
