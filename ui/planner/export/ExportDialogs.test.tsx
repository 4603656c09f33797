import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { buttonByText, mountTestRoot, type TestRoot } from '../../frame/testing/testRoot';
import { settle } from '../../frame/testing/fakeHost';
import { newBoard } from '../model/board';
import { newProject } from '../model/project';
import type { Board } from '../model/types';
import { memoryAppData } from '../store/appData';
import { createPlannerStore, initialPlannerState } from '../store/plannerStore';
import type { CompileContents, ExportHost } from './engine';
import { ExportLayer } from './ExportLayer';
import { installExports, type ExportServices } from './install';

const CONTENTS: CompileContents = {
  hasChapters: true,
  structure: 'chapters',
  chapters: [
    {
      name: 'Harbour',
      heading: ['Chapter One', 'Harbour'],
      words: 150,
      beats: [
        { slotIdx: 0, stackIdx: null, title: 'Arrival', words: 100, research: false, empty: false },
        { slotIdx: 0, stackIdx: 0, title: 'The letter', words: 50, research: false, empty: false },
        { slotIdx: 1, stackIdx: null, title: 'Tide tables', words: 300, research: true, empty: false },
        { slotIdx: 2, stackIdx: null, title: 'Night', words: 0, research: false, empty: true },
      ],
    },
    { name: 'Storm', heading: ['Chapter Two', 'Storm'], words: 0, beats: [] },
  ],
};

const host: ExportHost = {
  chooseSavePath: async () => null,
  printPath: async () => '/p/print-export.html',
  openWithDefaultApp: async () => undefined,
  exportPlan: async () => ({ path: '', fileName: '', boards: 1, bytes: 0 }),
  compile: async () => ({ path: '', format: 'docx', title: '', fileName: '', chapters: 0, beats: 0, words: 0, bytes: 0 }),
  compileContents: async () => CONTENTS,
  bibleExport: async () => ({ path: '', fileName: '', sections: 0, bytes: 0 }),
};

let container: HTMLElement;
let view: TestRoot;
let services: ExportServices;

function mount(boards: Board[]): void {
  const project = { ...newProject(boards[0]), planners: boards, activeId: boards[0]!.id };
  const planner = createPlannerStore({ ...initialPlannerState, project });
  services = installExports(planner, memoryAppData(), { host, contentsDelayMs: 0 });
  view.render(<ExportLayer services={services} />);
}

beforeEach(() => {
  view = mountTestRoot();
  container = view.container;
});

afterEach(() => {
  view.dispose();
  services.stop();
});

const button = (label: string): HTMLButtonElement => buttonByText(container, label);
const text = (css: string): string => container.querySelector(css)?.textContent ?? '';

describe('Export dialog', () => {
  it('with two boards offers the scope switch and marks what only does the active board', () => {
    mount([newBoard({ name: 'One' }), newBoard({ name: 'Two' })]);
    act(() => services.openExport());
    expect(text('.vl-modal-subtitle')).toBe('All boards — choose a format');
    expect(container.querySelectorAll('[data-format].is-dimmed')).toHaveLength(6);
    expect(text('[data-format="svg"]')).toContain('Active board only');
    act(() => button('Active board').click());
    expect(text('.vl-modal-subtitle')).toBe('One — choose a format');
    expect(container.querySelectorAll('[data-format].is-dimmed')).toHaveLength(0);
  });

  it('with one board has no switch; Story Bible replaces it with the bible dialog', () => {
    mount([newBoard({ name: 'Only' })]);
    act(() => services.openExport());
    expect(container.querySelector('[role="radiogroup"]')).toBeNull();
    expect(text('.vl-modal-subtitle')).toBe('Only — choose a format');
    act(() => (container.querySelector('.ex-more-button') as HTMLButtonElement).click());
    expect(container.querySelector('[data-testid="bible-dialog"]')).not.toBeNull();
  });
});

describe('Compile Manuscript dialog', () => {
  it('lists chapters and beats with their marks, ticks and words, and disables Compile when nothing is ticked', async () => {
    mount([newBoard({ name: 'Draft' })]);
    act(() => services.openCompile());
    await act(settle);
    expect([...container.querySelectorAll('[role="tab"]')].map((t) => t.textContent)).toEqual(['Contents', 'Front & Back Matter', 'Formatting']);
    expect([...container.querySelectorAll('.ex-chapter-title')].map((t) => t.textContent)).toEqual(['Chapter One · Harbour', 'Chapter Two · Storm']);
    const beats = [...container.querySelectorAll('.ex-beat')];
    expect(beats.map((b) => b.querySelector('.ex-beat-title')?.textContent)).toEqual(['Arrival', '↳ The letter', 'Tide tables', 'Night']);
    expect(beats[2]!.querySelector('input')).toBeNull();
    expect(beats[2]!.textContent).toContain('RESEARCH');
    expect(beats[3]!.textContent).toContain('empty');
    expect(text('.ex-beat-none')).toBe('No beats in this chapter.');
    expect(text('.ex-chapter-row .ex-words')).toBe('150 words');
    expect(button('Compile').disabled).toBe(false);

    const letter = beats[1]!.querySelector('input') as HTMLInputElement;
    act(() => letter.click());
    const chapterTick = container.querySelector('.ex-chapter-row input') as HTMLInputElement;
    expect(chapterTick.indeterminate).toBe(true);
    expect(text('.ex-chapter-row .ex-words')).toBe('100 words');
    act(() => chapterTick.click());
    expect(chapterTick.indeterminate).toBe(false);
    expect(chapterTick.checked).toBe(true);
    act(() => chapterTick.click());
    expect(chapterTick.checked).toBe(false);
    expect(button('Compile').disabled).toBe(true);
  });

  it('adds, designs, reorders and removes matter pages, saving each change to the board', async () => {
    mount([newBoard({ name: 'Draft' })]);
    act(() => services.openCompile());
    await act(settle);
    act(() => button('Front & Back Matter').click());
    expect([...container.querySelectorAll('.ex-pages-empty')].map((p) => p.textContent)).toEqual(['No pages yet.', 'No pages yet.']);
    expect(text('.ex-designer-empty')).toBe('Select a page to design it, or add one.');
    const add = (kind: 'front' | 'back', label: string) => {
      act(() => (container.querySelector(`[aria-label="Add ${kind} matter page"]`) as HTMLButtonElement).click());
      act(() => button(label).click());
    };
    add('front', 'Dedication');
    add('front', 'Copyright');
    expect(container.querySelector('[data-testid="page-designer"]')).not.toBeNull();
    expect(container.querySelector('[data-testid="page-text"]')?.innerHTML).toContain('Copyright ©');
    const names = () => [...container.querySelectorAll('.ex-page-name')].map((b) => b.textContent);
    expect(names()).toEqual(['Dedication', 'Copyright']);
    act(() => (container.querySelector('[aria-label="Move Copyright up"]') as HTMLButtonElement).click());
    expect(names()).toEqual(['Copyright', 'Dedication']);
    act(() => (container.querySelector('[aria-label="Remove Dedication"]') as HTMLButtonElement).click());
    expect(names()).toEqual(['Copyright']);
    const board = services.planner.getState().project!.planners[0]!;
    expect((board.compileMeta?.['pages'] as { title: string }[]).map((p) => p.title)).toEqual(['Copyright']);
    expect(services.planner.getState().unsaved).toBe(true);
  });
});

describe('Story Bible dialog', () => {
  it('counts the sections on its button and disables it with none chosen', () => {
    const board: Board = { ...newBoard({ name: 'Salt Road', slots: 2 }), sceneChars: [['Mae', 'Ada'], null] };
    mount([board]);
    act(() => services.openBible());
    expect(container.querySelectorAll('.ex-section')).toHaveLength(9);
    expect(button('Generate (4)').disabled).toBe(false);
    expect(text('.ex-picker')).toContain('No characters selected');
    for (const label of ['Story Overview', 'Scene Outline', 'Character Sheets', 'Location Profiles']) {
      act(() => ([...container.querySelectorAll('.ex-section')].find((s) => s.textContent?.includes(label))!.querySelector('input') as HTMLInputElement).click());
    }
    expect(button('Generate (0)').disabled).toBe(true);
    act(() => button('Select All').click());
    expect(text('[data-testid="bible-summary"]')).toBe('All 9 sections · all 2 characters');
    expect(button('Generate (9)').disabled).toBe(false);
  });
});
