import { afterEach, describe, expect, it } from 'vitest';
import { newBoard } from '../model/board';
import { newProject } from '../model/project';
import type { Board } from '../model/types';
import { memoryAppData } from '../store/appData';
import { memoryStore } from '../store/kv';
import { createPlannerStore, projectLoaded } from '../store/plannerStore';
import { EditorController } from './controller';
import type { SpellChecker } from './spell/spellChecker';

const spell: SpellChecker = { rejected: async () => [], suggest: async () => [], addWord: async () => undefined };

function setup(notes: (string | null)[]) {
  const board: Board = { ...newBoard({ slots: notes.length, id: 'b' }), slotIds: notes.map(() => -1), notes };
  const store = createPlannerStore();
  store.update((s) => projectLoaded(s, newProject(board)));
  const appData = memoryAppData();
  const controller = new EditorController({ store, kv: memoryStore(), appData, spell });
  const host = document.createElement('div');
  document.body.appendChild(host);
  controller.attach(host);
  const notesNow = () => store.getState().project!.planners[0]!.notes;
  return { store, appData, controller, notesNow, host };
}

let stop: (() => void) | null = null;
afterEach(() => stop?.());

describe('the editor over a real ProseMirror view', () => {
  it('find takes the term literally and replaces with the text as typed; the words go back to their scene', () => {
    const t = setup(['<p>a.b axb A.B</p>', null]);
    stop = () => t.controller.stop();
    t.controller.open({ slot: 0, stack: -1 });
    t.controller.setFind('a.b', '$&');
    expect(t.controller.ui.getState().find?.matches).toHaveLength(2);
    t.controller.replaceAll();
    expect(t.controller.currentText()).toBe('$& axb $&');
    t.controller.setFind('', 'x');
    expect(t.controller.ui.getState().find?.matches).toEqual([]);
    t.controller.closeScene();
    expect(t.notesNow()[0]).toMatch(/^<span data-beat-id="[^"]+" style="display:none"><\/span><p>\$&amp; axb \$&amp;<\/p>$/);
    expect(t.store.getState().unsaved).toBe(true);
  });

  it('opening and closing without typing writes nothing and adds no version', async () => {
    const t = setup(['<span data-beat-id="beat-1" style="display:none"></span><p>Kept.</p>']);
    stop = () => t.controller.stop();
    const before = t.store.getState().project;
    t.controller.open({ slot: 0, stack: -1 });
    t.controller.closeScene();
    await new Promise((r) => setTimeout(r, 10));
    expect(t.store.getState().project).toBe(before);
    expect(t.appData.data.has('fw-beat-snaps-v1-beat-1.json')).toBe(false);
  });

  it('closing after edits keeps the text as it was at opening as an automatic version', async () => {
    const t = setup(['<span data-beat-id="beat-2" style="display:none"></span><p>First draft.</p>']);
    stop = () => t.controller.stop();
    t.controller.open({ slot: 0, stack: -1 });
    await new Promise((r) => setTimeout(r, 10));
    t.controller.replaceText('<p>Second draft.</p>');
    t.controller.closeScene();
    await new Promise((r) => setTimeout(r, 10));
    const versions = JSON.parse(t.appData.data.get('fw-beat-snaps-v1-beat-2.json') ?? '[]') as { html: string; auto?: boolean }[];
    expect(versions).toEqual([expect.objectContaining({ html: '<p>First draft.</p>', auto: true })]);
    expect(t.notesNow()[0]).toContain('<p>Second draft.</p>');
  });

  it('Micro-Revision writes the second "No." at its own place', () => {
    const t = setup(['<p>No. Yes. No.</p>']);
    stop = () => t.controller.stop();
    t.controller.open({ slot: 0, stack: -1 });
    expect(t.controller.replaceSentence('No.', 1, 'Never.')).toBe(true);
    expect(t.controller.currentText()).toBe('No. Yes. Never.');
    expect(t.controller.replaceSentence('Absent.', 0, 'x')).toBe(false);
  });

  it('steps through the highlighted sense words, wrapping round, and draws only the current one stronger', () => {
    const t = setup(['<p>She looked out. Nothing. Then she saw it and looked again.</p>']);
    stop = () => t.controller.stop();
    t.controller.open({ slot: 0, stack: -1 });
    t.controller.toggleSense(0);
    const shown = () => [...t.host.querySelectorAll('.ed-sense')].map((e) => `${e.textContent}${e.classList.contains('ed-sense--current') ? '*' : ''}`);
    expect(shown()).toEqual(['looked*', 'saw', 'looked']);
    t.controller.stepSense(1);
    t.controller.stepSense(1);
    expect(shown()).toEqual(['looked', 'saw', 'looked*']);
    t.controller.stepSense(1);
    expect(t.controller.ui.getState().senseCurrent).toBe(0);
    t.controller.stepSense(-1);
    expect(t.controller.ui.getState().senseCurrent).toBe(2);
    t.controller.toggleSense(0);
    expect(shown()).toEqual([]);
    // The highlights never reach the saved text.
    t.controller.closeScene();
    expect(t.notesNow()[0]).not.toContain('ed-sense');
  });

  it('a sense clicked straight after typing keeps its highlight when the word count catches up', async () => {
    const t = setup(['<p>She looked out.</p>']);
    stop = () => t.controller.stop();
    t.controller.open({ slot: 0, stack: -1 });
    // The first count runs once the opened text has been drawn.
    await new Promise((r) => setTimeout(r, 100));
    const end = t.controller.currentText().length + 1;
    t.controller.replaceRange(end, end, ' Then she saw it.');
    t.controller.toggleSense(0);
    await new Promise((r) => setTimeout(r, 400));
    expect([...t.host.querySelectorAll('.ed-sense')].map((e) => e.textContent)).toEqual(['looked', 'saw']);
    expect(t.controller.ui.getState().senseHighlight).toBe(0);
  });
});
