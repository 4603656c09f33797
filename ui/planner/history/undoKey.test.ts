import { describe, expect, it } from 'vitest';
import { normaliseBoard } from '../model/board';
import { newProject } from '../model/project';
import type { Board } from '../model/types';
import { isTextEditingTarget } from '../../frame/keys';
import { memoryAppData } from '../store/appData';
import { memoryStore } from '../store/kv';
import { createPlannerStore, editBoardRecord, initialPlannerState, projectLoaded, type PlannerState } from '../store/plannerStore';
import { recordUndoStep } from '../store/undo';
import { registryWith } from '../testing/actions';
import { installHistory } from './install';

function fixture(): Board {
  return normaliseBoard({
    id: 'b1',
    name: 'Novel',
    slotIds: [4, 7, null],
    titles: ['Opening', 'Storm', 'End'],
  });
}

function loaded(project: ReturnType<typeof newProject>): PlannerState {
  return projectLoaded(initialPlannerState, project);
}

const active = (s: PlannerState): Board => s.project?.planners.find((b) => b.id === s.project?.activeId) as Board;

describe('the undo key, as the history feature registers it', () => {
  function page(html: string) {
    document.body.innerHTML = html;
    const initial = loaded(newProject(fixture()));
    const store = createPlannerStore(editBoardRecord(recordUndoStep(initial), 'b1', (b) => ({ ...b, titles: ['Edited', 'Storm', 'End'] })));
    const history = installHistory(store, { ports: { store: memoryStore(), files: memoryAppData() } });
    const stopKeys = registryWith(history.actions, store.getState).listen();
    const stop = (): void => {
      stopKeys();
      history.stop();
    };
    return { title: () => active(store.getState()).titles[0], stop };
  }

  it.each([
    ['a text field', '<input id="t" type="text">', false],
    ['a multi-line field', '<textarea id="t"></textarea>', false],
    ['editable text', '<div contenteditable="true"><p id="t">x</p></div>', false],
    ['a checkbox', '<input id="t" type="checkbox">', true],
    ['a button', '<button id="t">b</button>', true],
  ])('inside %s undoes the board: %s', (_, html, undone) => {
    const { title, stop } = page(html);
    const target = document.getElementById('t') as HTMLElement;
    target.dispatchEvent(new KeyboardEvent('keydown', { key: 'z', ctrlKey: true, bubbles: true }));
    expect(title()).toBe(undone ? 'Opening' : 'Edited');
    stop();
  });

  it('ignores Ctrl+Shift+Z and plain Z', () => {
    const { title, stop } = page('<div id="t"></div>');
    const target = document.getElementById('t') as HTMLElement;
    target.dispatchEvent(new KeyboardEvent('keydown', { key: 'Z', ctrlKey: true, shiftKey: true, bubbles: true }));
    target.dispatchEvent(new KeyboardEvent('keydown', { key: 'z', bubbles: true }));
    expect(title()).toBe('Edited');
    stop();
  });

  it('treats only text-taking elements as text', () => {
    expect(isTextEditingTarget(null)).toBe(false);
    expect(isTextEditingTarget(document.body)).toBe(false);
  });
});
