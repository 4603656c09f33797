// The editor's own screens driven as a writer drives them: the tag menu's
// "Create & Tag" form, the metadata strip and the Spell Check dialog's loading state.
import { act } from 'react';
import { TextSelection } from 'prosemirror-state';
import { afterEach, describe, expect, it } from 'vitest';
import { buttonByText, mountTestRoot, pressKey, typeInto, type TestRoot } from '../../frame/testing/testRoot';
import { newBoard } from '../model/board';
import { newProject } from '../model/project';
import type { Board } from '../model/types';
import { memoryAppData } from '../store/appData';
import { memoryStore } from '../store/kv';
import { createPlannerStore, projectLoaded, type PlannerStore } from '../store/plannerStore';
import { canUndo, undo } from '../store/undo';
import { EditorController } from './controller';
import { ContextMenus } from './EditorMenus';
import { MetaStrip } from './MetaStrip';
import { SpellDialog } from './SpellDialog';
import type { SpellChecker } from './spell/spellChecker';

const noChecker: SpellChecker = { rejected: async () => null, suggest: async () => [], addWord: async () => undefined };

let root: TestRoot | null = null;
let controller: EditorController | null = null;
afterEach(() => {
  root?.dispose();
  controller?.stop();
  root = null;
  controller = null;
});

function open(text: string, spell: SpellChecker = noChecker): { store: PlannerStore; controller: EditorController; container: HTMLElement; board(): Board } {
  const board: Board = { ...newBoard({ slots: 3, id: 'b' }), slotIds: [-1, -1, -1], notes: [text, null, null], actZones: ['Opening', 'Middle'] };
  const store = createPlannerStore();
  store.update((s) => projectLoaded(s, newProject(board)));
  controller = new EditorController({ store, kv: memoryStore(), appData: memoryAppData(), spell });
  const host = document.createElement('div');
  document.body.append(host);
  controller.attach(host);
  controller.open({ slot: 0, stack: -1 });
  root = mountTestRoot();
  return { store, controller, container: root.container, board: () => store.getState().project!.planners[0]! };
}

const click = (el: Element): void => act(() => void el.dispatchEvent(new MouseEvent('click', { bubbles: true })));
const settle = () => act(async () => void (await new Promise((r) => setTimeout(r, 0))));

describe('the tag menu', () => {
  it.each([
    ['Story Question', 'Story question text…', 'Who sent the letter?', 'sq'],
    ['Plant', 'Plant name…', 'The letter', 'plant'],
  ])('"%s" → typed text → "Create & Tag" stores the record at this scene and wraps the selection in its tag', (group, placeholder, typed, type) => {
    const t = open('<p>The letter came at dawn.</p>');
    const view = t.controller.editorView!;
    view.dispatch(view.state.tr.setSelection(TextSelection.create(view.state.doc, 1, 11)));
    root!.render(<ContextMenus controller={t.controller} store={t.store} request={{ kind: 'tag', x: 10, y: 10, from: 1, to: 11 }} close={() => root!.render(null)} />);
    click(buttonByText(t.container, group));
    const create = buttonByText(t.container, 'Create & Tag');
    expect(create.disabled).toBe(true);
    typeInto(t.container.querySelector<HTMLInputElement>(`input[placeholder="${placeholder}"]`)!, `  ${typed} `);
    click(create);

    const records = t.store.getState().project!.records;
    const made = type === 'sq' ? records.storyQuestions : records.plantPayoffs;
    expect(made).toHaveLength(1);
    expect(made[0]).toMatchObject(type === 'sq' ? { text: typed } : { name: typed });
    const tag = view.dom.querySelector(`[data-bm-type="${type}"]`);
    expect(tag?.textContent).toBe('The letter');
    expect(tag?.getAttribute('data-bm-id')).toBe(made[0]!.id);
    expect(t.container.textContent).toBe('');
    // The record is one undo step that marks the project unsaved.
    expect(t.store.getState().unsaved).toBe(true);
    expect(canUndo(t.store.getState())).toBe(true);
  });
});

describe('the metadata strip', () => {
  it('sets act, chapter, location, date and characters through the edit entry point, each one undo step', () => {
    const t = open('<p>Text.</p>');
    root!.render(<MetaStrip controller={t.controller} store={t.store} />);
    const c = t.container;

    click(buttonByText(c, 'Choose act'));
    expect([...c.querySelectorAll('[role="menuitemradio"]')].map((b) => b.textContent)).toEqual(['Opening', 'Middle']);
    click(buttonByText(c, 'Middle'));
    expect(t.board().slotActTags?.[0]).toBe('Middle');
    expect(t.store.getState().unsaved).toBe(true);

    click(buttonByText(c, 'Choose chapter'));
    const chapterField = c.querySelector<HTMLInputElement>('input[placeholder="Chapter name…"]')!;
    typeInto(chapterField, ' Arrival ');
    expect(buttonByText(c, '+ “Arrival”')).toBeTruthy();
    pressKey(chapterField, 'Enter');
    expect(t.board().slotChapterTags?.[0]).toBe('Arrival');
    expect(t.board().chapterOrder).toEqual(['Arrival']);

    click(buttonByText(c, 'Edit location'));
    const place = c.querySelector<HTMLInputElement>('input[placeholder="Location…"]')!;
    typeInto(place, 'Harbour ');
    pressKey(place, 'Enter');
    expect(t.board().slotLocations?.[0]).toBe('Harbour');

    click(buttonByText(c, 'Add date…'));
    click(buttonByText(c, '10 years earlier'));
    expect(t.board().slotDateValues?.[0]).toMatch(/^\d{4}-\d{2}-\d{2}$/);
    expect(c.textContent).toContain(String(new Date().getFullYear() - 10));

    const who = c.querySelector<HTMLInputElement>('input[aria-label="Add character"]')!;
    typeInto(who, 'Zoë,');
    typeInto(who, 'Jo');
    pressKey(who, 'Enter');
    expect(t.board().sceneChars?.[0]).toEqual(['Zoë', 'Jo']);
    click(buttonByText(c, 'Remove Zoë'));
    expect(t.board().sceneChars?.[0]).toEqual(['Jo']);

    click(buttonByText(c, 'Clear CH'));
    expect(t.board().slotChapterTags?.[0]).toBeNull();
    expect(t.board().chapterOrder).toEqual([]);
    // Undo walks back one change at a time: the chapter comes back.
    act(() => t.store.update(undo));
    expect(t.board().slotChapterTags?.[0]).toBe('Arrival');
  });

  it('Escape in a picker closes the picker and leaves the scene open', () => {
    const t = open('<p>Text.</p>');
    root!.render(<MetaStrip controller={t.controller} store={t.store} />);
    click(buttonByText(t.container, 'Choose chapter'));
    const field = t.container.querySelector<HTMLInputElement>('input[placeholder="Chapter name…"]')!;
    let reachedWindow = false;
    const seen = (e: KeyboardEvent): void => void (reachedWindow = e.key === 'Escape');
    window.addEventListener('keydown', seen);
    pressKey(field, 'Escape');
    window.removeEventListener('keydown', seen);
    expect(reachedWindow).toBe(false);
    expect(t.container.querySelector('input[placeholder="Chapter name…"]')).toBeNull();
    expect(t.board().slotChapterTags?.[0] ?? null).toBeNull();
  });
});

describe('the Spell Check dialog', () => {
  it('keeps saying "Loading dictionary…" when no dictionary loads, never "All done"', async () => {
    const t = open('<p>Teh wrold.</p>');
    root!.render(<SpellDialog controller={t.controller} />);
    await settle();
    await settle();
    expect(t.container.textContent).toContain('Loading dictionary…');
    expect(t.container.textContent).not.toContain('All done');
  });

  it('walks the rejected words once the dictionary answers', async () => {
    const t = open('<p>Teh wrold.</p>', { rejected: async (w) => w.filter((x) => x !== 'wrold'), suggest: async () => ['The'], addWord: async () => undefined });
    root!.render(<SpellDialog controller={t.controller} />);
    await settle();
    await settle();
    expect(t.container.textContent).toContain('Teh');
    expect(t.container.textContent).toContain('1 of 1');
  });
});
