import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { deferred } from '../../frame/testing/fakeHost';
import { newBoard } from '../model/board';
import { editBoardRecord } from '../store/plannerStore';
import { plannerHarness, type PlannerHarness } from '../testing/harness';
import { createImportCommands, SCRIVENER_UNREADABLE, type ImportCommands, type ImportHost } from './commands';
import { setTarget } from './routing';
import type { EngineRouting } from './scrivener';
import { novelRead } from './testdata/novelBinder';

/** What import_outline answers for a Markdown file with one chapter of two scenes. */
function outlineReply() {
  const board = { ...newBoard({ name: 'Salt Road', slots: 1 }), slotIds: [-1], titles: ['Part One'], slotStacks: [[-1, -1]], stackTitles: [['Arrival', 'Departure']] };
  return {
    projectName: 'Salt Road',
    chapters: 1,
    project: {
      version: 1,
      planners: [board],
      activeId: board.id,
      beatSnapshots: {
        'vl:snap:0:0': [{ ts: 1, label: 'Imported', html: '<p>She came in the rain.</p>' }],
        'fw-planners-v1': [{ not: 'a version' }],
      },
    },
  };
}

interface FakeImportHost extends ImportHost {
  alerts: string[];
  built: EngineRouting[];
}

let h: PlannerHarness;
let host: FakeImportHost;
let imports: ImportCommands;

beforeEach(async () => {
  h = plannerHarness();
  host = {
    alerts: [],
    built: [],
    chooseOutlineFile: async () => '/home/ann/Salt Road.md',
    chooseScrivenerPackage: async () => '/home/ann/Novel.scriv',
    importOutline: async () => outlineReply(),
    readScrivener: async () => novelRead,
    async buildScrivener(_path, routing) {
      host.built.push(routing);
      const board = newBoard({ name: 'Manuscript', slots: 3 });
      return { project: { version: 1, planners: [board], activeId: board.id } };
    },
    alert(message) {
      host.alerts.push(message);
    },
  };
  imports = createImportCommands({ host, kv: h.kv, replaceWith: h.commands.replaceWith });
  // An open project with unsaved work and an older scene version.
  await h.commands.newBlank();
  const first = h.planner.getState().project!.planners[0]!.id;
  h.planner.update((s) => editBoardRecord(s, first, (b) => ({ ...b, name: 'Mine' })));
  h.kv.set('vl:snap:2:x', JSON.stringify([{ ts: 5, label: 'Mine', html: '<p>old</p>' }]));
});

afterEach(() => h.stop());

const boardName = () => h.planner.getState().project?.planners[0]?.name;

describe('Import MultiMarkdown / OPML', () => {
  it('asks before replacing; Cancel leaves the project and its scene versions as they were', async () => {
    h.host.answers = ['cancel'];
    await imports.importOutline();
    expect(h.host.asked).toEqual(['replace']);
    expect(boardName()).toBe('Mine');
    expect(h.kv.get('vl:snap:2:x')).toContain('old');
    expect(h.kv.get('vl:snap:0:0')).toBeNull();
  });

  it('after "Open without Saving" the outline is the project and its "Imported" versions replace the old ones', async () => {
    h.host.answers = ['discard'];
    await imports.importOutline();
    const project = h.planner.getState().project!;
    expect(project.planners[0]).toMatchObject({ name: 'Salt Road', titles: ['Part One'], stackTitles: [['Arrival', 'Departure']] });
    expect(h.planner.getState().unsaved).toBe(false);
    expect(h.kv.get('vl:snap:2:x')).toBeNull();
    expect(JSON.parse(h.kv.get('vl:snap:0:0') ?? '[]')).toEqual([{ ts: 1, label: 'Imported', html: '<p>She came in the rain.</p>' }]);
    // Only scene-version keys can come from a file.
    expect(h.kv.get('fw-planners-v1')).not.toContain('a version');
  });

  it('shows the engine\'s message and changes nothing when the file cannot be imported', async () => {
    host.importOutline = async () => {
      throw new Error('No headings found. Compile with # for chapter folders and ## for scenes.');
    };
    await imports.importOutline();
    expect(host.alerts).toEqual(['No headings found. Compile with # for chapter folders and ## for scenes.']);
    expect(h.host.asked).toEqual([]);
    expect(boardName()).toBe('Mine');
  });

  it('a cancelled open dialog ends the command', async () => {
    host.chooseOutlineFile = async () => null;
    await imports.importOutline();
    expect(host.alerts).toEqual([]);
    expect(h.host.asked).toEqual([]);
  });
});

describe('Import Scrivener Project', () => {
  it('reads with a spinner, routes, builds with the writer\'s routing and replaces after the question', async () => {
    const reading = deferred<typeof novelRead>();
    host.readScrivener = () => reading.promise;
    const started = imports.importScrivener();
    await Promise.resolve();
    expect(imports.scrivener.getState().phase).toBe('reading');
    reading.resolve(novelRead);
    await started;
    expect(imports.scrivener.getState().phase).toBe('routing');

    imports.route((r) => setTarget(r, 2, null));
    h.host.answers = ['discard'];
    await imports.build();
    expect(host.built).toEqual([
      { targets: novelRead.routing.targets, groups: [{ group: 0, target: 'manuscript', chapters: ['CH1', 'CH2'] }] },
    ]);
    expect(imports.scrivener.getState().phase).toBe('idle');
    expect(boardName()).toBe('Manuscript');
    // The replaced project's position-keyed versions would belong to the wrong scenes.
    expect(h.kv.get('vl:snap:2:x')).toBeNull();
  });

  it.each([
    ["That doesn't look like a Scrivener project — no .scrivx file found inside.", "That doesn't look like a Scrivener project — no .scrivx file found inside."],
    ['No <Binder> found in the .scrivx file.', 'No <Binder> found in the .scrivx file.'],
    ["'/etc' was not chosen by the user.", SCRIVENER_UNREADABLE],
  ])('a package that cannot be read ("%s") shows "%s" and leaves the project', async (thrown, shown) => {
    host.readScrivener = async () => {
      throw new Error(thrown);
    };
    await imports.importScrivener();
    expect(host.alerts).toEqual([shown]);
    expect(imports.scrivener.getState().phase).toBe('idle');
    expect(boardName()).toBe('Mine');
  });

  it('a failed build keeps the dialog and its routing; a cancelled question leaves the project', async () => {
    await imports.importScrivener();
    imports.route((r) => setTarget(r, 3, 'other'));
    const routed = imports.scrivener.getState();
    host.buildScrivener = async () => {
      throw new Error('std::bad_alloc');
    };
    await imports.build();
    expect(host.alerts).toEqual([SCRIVENER_UNREADABLE]);
    expect(imports.scrivener.getState()).toEqual(routed);

    host.buildScrivener = async () => ({ project: { version: 1, planners: [newBoard({ name: 'Manuscript' })] } });
    h.host.answers = ['cancel'];
    await imports.build();
    expect(h.host.asked).toEqual(['replace']);
    expect(boardName()).toBe('Mine');
    expect(h.kv.get('vl:snap:2:x')).toContain('old');
  });
});
