// The Character Engine over a real planner store: choosing widens, rename
// refuses a taken name and renames on every board, the delete dialog says
// what goes and what stays, notes typed reach the project once, and the scan
// dialog tags what it found.
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { normaliseBoard } from '../model/board';
import { newProject } from '../model/project';
import type { Project } from '../model/types';
import { createPlannerStore, initialPlannerState, projectLoaded, type PlannerStore } from '../store/plannerStore';
import { viewOf } from '../store/views';
import { CharacterEngine } from './CharacterEngine';
import { own } from './nameMaps';
import { bindRecordWrites } from './recordWrites';
import { setRecordCommand } from './commands';
import { CHARACTER_VIEW } from './viewState';

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let container: HTMLElement;
let root: Root;
let store: PlannerStore;
let stopWrites: () => void;

const first = normaliseBoard({ id: 'b1', name: 'Draft', slotIds: [-1, -1, -1], titles: ['Ball', 'Mara runs', 'End'], sceneChars: [['Mara', 'Ivo'], null, null] });
const second = normaliseBoard({ id: 'b2', name: 'Sequel', slotIds: [-1], sceneChars: [['Mara']] });
const project = (): Project => store.getState().project as Project;
const button = (text: string): HTMLButtonElement => {
  const found = [...document.querySelectorAll('button')].find((b) => b.textContent === text);
  if (!found) throw new Error(`no button "${text}"`);
  return found as HTMLButtonElement;
};
const click = (el: HTMLElement): void => act(() => el.click());
function type(el: HTMLInputElement | HTMLTextAreaElement, value: string): void {
  const proto = el instanceof HTMLInputElement ? HTMLInputElement.prototype : HTMLTextAreaElement.prototype;
  act(() => {
    Object.getOwnPropertyDescriptor(proto, 'value')?.set?.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  });
}
const key = (el: HTMLElement, k: string): void => act(() => void el.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true })));

beforeEach(() => {
  vi.useFakeTimers();
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
  const p = newProject(first);
  store = createPlannerStore(projectLoaded(initialPlannerState, { ...p, planners: [first, second] }));
  store.addView(CHARACTER_VIEW);
  const bound = bindRecordWrites(store, (w) => store.update((s) => setRecordCommand(s, 'charNotes', w.name, w.value)));
  stopWrites = bound.stop;
  const services = { close: () => undefined, openCanvas: () => undefined, openScene: () => undefined, writes: bound.writes };
  act(() => root.render(<CharacterEngine store={store} services={services} />));
});
afterEach(() => {
  act(() => root.unmount());
  stopWrites();
  container.remove();
  vi.useRealTimers();
});

describe('the Character Engine', () => {
  it('a click on a name widens and chooses; rename refuses a taken name, then renames on every board', () => {
    click(button('Mara'));
    expect(viewOf(store.getState(), CHARACTER_VIEW)).toMatchObject({ wide: true, chosen: 'Mara' });
    click(container.querySelector('.ce-name--large') as HTMLButtonElement);
    const field = container.querySelector('input[aria-label="Character name"]') as HTMLInputElement;
    type(field, 'Ivo');
    key(field, 'Enter');
    expect(container.querySelector('[role="alert"]')?.textContent).toBe('“Ivo” is already a character.');
    expect(project().planners[1]?.sceneChars?.[0]).toEqual(['Mara']);

    click(container.querySelector('.ce-name--large') as HTMLButtonElement);
    const again = container.querySelector('input[aria-label="Character name"]') as HTMLInputElement;
    type(again, ' Mara Vey ');
    key(again, 'Enter');
    expect(project().planners.map((b) => b.sceneChars?.[0])).toEqual([['Mara Vey', 'Ivo'], ['Mara Vey']]);
    expect(viewOf(store.getState(), CHARACTER_VIEW).chosen).toBe('Mara Vey');
  });

  it('notes typed are written once, 400 ms after the last key, and before a switch of character', () => {
    click(button('Mara'));
    const notes = container.querySelector('textarea[placeholder="Additional notes…"]') as HTMLTextAreaElement;
    type(notes, 'Left-handed');
    expect(own(project().records.charNotes, 'Mara')).toBeUndefined();
    act(() => vi.advanceTimersByTime(400));
    expect(own(project().records.charNotes, 'Mara')).toBe('Left-handed');
    type(notes, 'Left-handed, afraid of water');
    click(button('Ivo'));
    expect(own(project().records.charNotes, 'Mara')).toBe('Left-handed, afraid of water');
  });

  it('the delete dialog says what is removed and what stays', () => {
    click(button('Mara'));
    click(button('Remove Character'));
    const dialog = document.querySelector('[data-testid="remove-character"]') as HTMLElement;
    expect(dialog.textContent).toContain('Remove “Mara”?');
    expect(dialog.textContent).toContain('notes, photo, scene links, and any references in PP/SQ/KN items. This cannot be undone.');
    expect(dialog.textContent).toContain('It is taken off 1 scene of this board.');
    expect(dialog.textContent).toContain('and its scenes on “Sequel”, where it stays in the cast');
    click(button('Permanently Delete'));
    expect(project().planners.map((b) => b.sceneChars?.[0])).toEqual([['Ivo'], ['Mara']]);
    expect(viewOf(store.getState(), CHARACTER_VIEW).chosen).toBeNull();
  });

  it('the scan lists untagged mentions and Apply tags them', () => {
    click(container.querySelector('[title="Scan beats for character mentions"]') as HTMLButtonElement);
    const dialog = document.querySelector('[data-testid="character-mentions"]') as HTMLElement;
    expect(dialog.textContent).toContain('1 character found in beat titles or text, not yet tagged');
    expect(dialog.textContent).toContain('1 tag across 1 character');
    click(button('Apply'));
    expect(project().planners[0]?.sceneChars?.[1]).toEqual(['Mara']);
  });
});
