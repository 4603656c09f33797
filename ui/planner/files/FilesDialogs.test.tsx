import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { createFileDialogs, type FileDialogs } from './dialogs';
import { StarterDialog } from './StarterDialog';
import { UnsavedDialog } from './UnsavedDialog';

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let container: HTMLElement;
let root: Root;
let dialogs: FileDialogs;

beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
  dialogs = createFileDialogs();
  act(() =>
    root.render(
      <>
        <StarterDialog store={dialogs.starter} />
        <UnsavedDialog store={dialogs.question} />
      </>,
    ),
  );
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

const button = (label: string): HTMLButtonElement => {
  const found = [...container.querySelectorAll('button')].find((b) => b.textContent?.trim() === label);
  if (!found) throw new Error(`No button "${label}"`);
  return found;
};

describe('file dialogs', () => {
  it('asks the Close question with its three answers, in order', async () => {
    let answer: Promise<string> = Promise.resolve('');
    act(() => {
      answer = dialogs.ask('close');
    });
    expect(container.querySelector('h2')?.textContent).toBe('Unsaved Changes');
    expect(container.textContent).toContain('Your project has unsaved changes. Close without saving?');
    expect([...container.querySelectorAll('[data-answer]')].map((b) => b.textContent)).toEqual(['Cancel', 'Close without Saving', 'Save & Close']);
    act(() => button('Save & Close').click());
    expect(await answer).toBe('save');
    expect(container.querySelector('[data-testid="unsaved-dialog"]')).toBeNull();
  });

  it('the starter dialog lists categories with counts and creates only once a starter is chosen', async () => {
    let chosen: Promise<unknown> = Promise.resolve(null);
    act(() => {
      chosen = dialogs.chooseStarter();
    });
    expect([...container.querySelectorAll('[role="tab"]')].map((t) => t.textContent)).toEqual([
      'Empty1 starters',
      'Fiction6 starters',
      'Series4 starters',
      'Scriptwriting5 starters',
      'Non-Fiction4 starters',
      'Game Narrative4 starters',
    ]);
    expect(button('Create Project').disabled).toBe(true);
    act(() => button('Series4 starters').click());
    act(() => (container.querySelector('[data-starter="trilogy"]') as HTMLButtonElement).click());
    expect(container.querySelector('[data-testid="starter-footer"]')?.textContent).toBe(
      'Starts with 3 tracks · 12 scenes, 3 acts each · 240k–360k words total is typical for this format',
    );
    act(() => button('Create Project').click());
    expect(((await chosen) as { id: string }).id).toBe('trilogy');
  });
});
