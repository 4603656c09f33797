import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { buttonByText, mountTestRoot, type TestRoot } from '../../frame/testing/testRoot';
import { memoryStore } from '../store/kv';
import { createImportCommands, type ImportCommands } from './commands';
import type { EngineRouting } from './scrivener';
import { ScrivenerImportLayer } from './ScrivenerDialog';
import { novelRead } from './testdata/novelBinder';

let imports: ImportCommands;
let built: EngineRouting[];
let container: HTMLElement;
let view: TestRoot;

beforeEach(async () => {
  built = [];
  imports = createImportCommands({
    kv: memoryStore(),
    replaceWith: async () => true,
    host: {
      chooseOutlineFile: async () => null,
      chooseScrivenerPackage: async () => '/home/ann/Novel.scriv',
      importOutline: async () => {
        throw new Error('unused');
      },
      readScrivener: async () => novelRead,
      buildScrivener: async (_path, routing) => {
        built.push(routing);
        return { project: { version: 1, planners: [] } };
      },
      alert: () => undefined,
    },
  });
  view = mountTestRoot();
  container = view.container;
  view.render(<ScrivenerImportLayer commands={imports} />);
  await act(() => imports.importScrivener());
});

afterEach(() => {
  view.dispose();
});

const text = () => container.textContent ?? '';
const button = (label: string): HTMLButtonElement => buttonByText(container, label);
const select = (label: string) => container.querySelector(`select[aria-label="${label}"]`) as HTMLSelectElement;
const choose = (element: HTMLSelectElement | HTMLInputElement, value: string) => {
  const setter = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(element), 'value')?.set;
  act(() => {
    setter?.call(element, value);
    element.dispatchEvent(new Event(element instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
  });
};
const preview = (group: string) => container.querySelector(`[data-group="${group}"] [data-testid="group-preview"]`)?.textContent;

describe('Import from Scrivener dialog', () => {
  it('shows the binder, routes groups, previews depths and ticks, and imports the routing', async () => {
    expect(text()).toContain('Your binder is on the left. Route each group and choose its chapters on the right.');
    expect(text()).toContain('Replaces the current project.');
    expect(select('Board for Draft').value).toBe('manuscript');
    expect(select('Board for Research').value).toBe('');
    expect(preview('Draft')).toBe('2 chapters · 4 scenes');

    choose(select('Chapter depth for Draft'), '1');
    expect(preview('Draft')).toBe('1 chapter · 5 scenes');

    // Manual: folders get check boxes in the binder; the depth no longer applies.
    act(() => (container.querySelector('input[type="radio"]:not(:checked)') as HTMLInputElement).click());
    expect(select('Chapter depth for Draft').disabled).toBe(true);
    const tick = [...container.querySelectorAll('label.imp-tree-tick')].find((l) => l.textContent === 'Chapter 2')?.querySelector('input');
    expect(tick?.checked).toBe(true);
    act(() => tick?.click());
    expect(preview('Draft')).toBe('1 chapter · 4 scenes');

    act(() => button('+ Add board').click());
    choose(container.querySelector('input[aria-label="Name of board 3"]') as HTMLInputElement, 'Cast');
    choose(select('Board for Cast of the Book'), 'board-3');
    expect(text()).toContain('→ Cast');

    await act(async () => button('Import').click());
    expect(built).toEqual([
      {
        targets: [...novelRead.routing.targets, { id: 'board-3', name: 'Cast' }],
        groups: [
          { group: 0, target: 'manuscript', chapters: ['CH1'] },
          { group: 2, target: 'board-3', chapters: [] },
        ],
      },
    ]);
    expect(container.querySelector('[data-testid="scrivener-dialog"]')).toBeNull();
  });

  it('shows each group\'s documents and words, and says what will be left out before importing', () => {
    const counts = (group: string) => container.querySelector(`[data-group="${group}"] [data-testid="group-counts"]`)?.textContent;
    const note = () => container.querySelector('[data-testid="import-left-out"]')?.textContent;
    expect(counts('Draft')).toBe('4 documents · 12 words');
    expect(counts('Research')).toBe('1 document · 0 words');
    expect(note()).toBe(
      '3 documents, 0 words will not be imported: Research (1 document, 0 words), Trash (1 document, 0 words), \u201CInterlude & Coda\u201D (its text is not in RTF).',
    );
    choose(select('Board for Cast of the Book'), '');
    expect(note()).toContain('Cast of the Book (2 documents, 4 words)');
    expect(note()).toMatch(/^5 documents, 4 words will not be imported/);
  });

  it('"Import" waits until some group goes to a board', () => {
    choose(select('Board for Draft'), '');
    expect(button('Import').disabled).toBe(false);
    choose(select('Board for Cast of the Book'), '');
    expect(button('Import').disabled).toBe(true);
    expect(preview('Draft')).toBe('Not imported');
  });
});
