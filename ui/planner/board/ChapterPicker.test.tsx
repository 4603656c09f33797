// The card's chapter picker driven as a writer drives it, over a real store.
import { act } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { buttonByText, mountTestRoot, pressKey, typeInto, type TestRoot } from '../../frame/testing/testRoot';
import { newBoard } from '../model/board';
import { newProject } from '../model/project';
import type { Board } from '../model/types';
import { createPlannerStore, projectLoaded, type PlannerStore } from '../store/plannerStore';
import { canUndo, undo } from '../store/undo';
import { cardServices, CardServicesContext } from './cardServices';
import { ChapterPicker, type ChapterPickerProps } from './ChapterPicker';
import { DelayedWrites } from './delayedWrites';

let root: TestRoot | null = null;
afterEach(() => {
  root?.dispose();
  root = null;
});

const click = (el: Element): void => act(() => void el.dispatchEvent(new MouseEvent('click', { bubbles: true })));

/** Three slots: slot 1 is in "Dawn", slot 2 has one stack entry. */
function show(props: Omit<ChapterPickerProps, 'chapter' | 'inherited'>): { store: PlannerStore; board(): Board; container: HTMLElement } {
  const base = newBoard({ slots: 3, id: 'b' });
  const store = createPlannerStore();
  store.update((s) => projectLoaded(s, newProject({ ...base, slotIds: [1, 1, 1], slotStacks: [null, null, [1]], slotChapterTags: [null, 'Dawn', null], chapterOrder: ['Dawn'] })));
  const writes = new DelayedWrites({ cardAt: () => 1, write: () => undefined });
  const services = cardServices(store, writes, () => undefined, () => false, () => undefined);
  const board = () => store.getState().project!.planners[0]!;
  root = mountTestRoot();
  const draw = (): void => {
    const b = board();
    const chapter = props.position === 0 ? (b.slotChapterTags?.[props.slot] ?? null) : (b.stackChapterTags?.[props.slot]?.[props.position - 1] ?? null);
    root!.render(
      <CardServicesContext.Provider value={services}>
        <ChapterPicker {...props} chapter={chapter} inherited={props.position > 0 ? (b.slotChapterTags?.[props.slot] ?? null) : null} />
      </CardServicesContext.Provider>,
    );
  };
  store.subscribe(draw);
  draw();
  return { store, board, container: document.body };
}

const field = (): HTMLInputElement => document.querySelector<HTMLInputElement>('input[aria-label="Chapter name"]')!;

describe('the card chapter picker', () => {
  it('creates a chapter from typed text (Enter), registers it, and "✕" takes it off again', () => {
    const t = show({ slot: 0, position: 0 });
    click(buttonByText(document.body, '+ chapter'));
    typeInto(field(), '  Prologue ');
    expect(buttonByText(document.body, '+ Create "Prologue"')).toBeTruthy();
    pressKey(field(), 'Enter');
    expect(t.board().slotChapterTags?.[0]).toBe('Prologue');
    expect(t.board().chapterOrder).toEqual(['Prologue', 'Dawn']);
    expect(t.store.getState().unsaved).toBe(true);
    click(buttonByText(document.body, 'Remove chapter Prologue'));
    expect(t.board().slotChapterTags?.[0]).toBeNull();
    expect(t.board().chapterOrder).toEqual(['Dawn']);
  });

  it('a name another card carries opens the conflict dialog; Cancel changes nothing', () => {
    const t = show({ slot: 0, position: 0 });
    const before = t.store.getState().project;
    click(buttonByText(document.body, '+ chapter'));
    click(buttonByText(document.body, 'Dawn'));
    const dialog = document.querySelector('[role="dialog"]')!;
    expect(dialog.textContent).toContain('Chapter name already in use');
    expect(dialog.textContent).toContain('“Dawn” is already assigned to another card. Choose how to handle this.');
    click(buttonByText(dialog, 'Cancel'));
    expect(document.querySelector('[role="dialog"]')).toBeNull();
    expect(t.store.getState().project).toBe(before);
  });

  it('"Rename this card" strips markup and quotes as typed, refuses an empty name, and tags the card with the clean one', () => {
    const t = show({ slot: 0, position: 0 });
    click(buttonByText(document.body, '+ chapter'));
    typeInto(field(), 'dawn');
    // Matching ignores case; the existing "Dawn" is offered and picked.
    click(buttonByText(document.body, 'Dawn'));
    click(document.querySelector('[role="dialog"] .sc-conflict-choice')!);
    const input = document.querySelector<HTMLInputElement>('[role="dialog"] input')!;
    typeInto(input, '<i>"&\'</i>');
    expect(input.value).toBe('');
    expect(buttonByText(document.body, 'Confirm').disabled).toBe(true);
    typeInto(input, 'Dawn <b>again</b>');
    expect(input.value).toBe('Dawn again');
    pressKey(input, 'Enter');
    expect(t.board().slotChapterTags?.[0]).toBe('Dawn again');
    expect(t.board().slotChapterTags?.[1]).toBe('Dawn');
    expect(canUndo(t.store.getState())).toBe(true);
    act(() => t.store.update(undo));
    expect(t.board().slotChapterTags?.[0]).toBeNull();
  });

  it('Escape in the rename step goes back to the choices', () => {
    show({ slot: 0, position: 0 });
    click(buttonByText(document.body, '+ chapter'));
    click(buttonByText(document.body, 'Dawn'));
    click(document.querySelector('[role="dialog"] .sc-conflict-choice')!);
    pressKey(document.querySelector('[role="dialog"] input')!, 'Escape');
    expect(document.querySelector('[role="dialog"]')?.textContent).toContain('Rename this card');
  });

  it('a stack entry that follows its slot picks its own chapter, and "Reset — follow primary chapter" clears only its tag', () => {
    const t = show({ slot: 2, position: 1 });
    click(buttonByText(document.body, '+ chapter'));
    expect(field().placeholder).toBe('Assign chapter…');
    typeInto(field(), 'Interlude');
    pressKey(field(), 'Enter');
    expect(t.board().stackChapterTags?.[2]).toEqual(['Interlude']);
    click(buttonByText(document.body, 'Interlude'));
    click(buttonByText(document.body, 'Reset — follow primary chapter'));
    expect(t.board().stackChapterTags?.[2]).toEqual([null]);
  });
});
