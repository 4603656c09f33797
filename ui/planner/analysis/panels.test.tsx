import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { mountTestRoot, type TestRoot } from '../../frame/testing/testRoot';
import { normaliseBoard } from '../model/board';
import { activeBoard, newProject } from '../model/project';
import type { Board } from '../model/types';
import { createPlannerStore, initialPlannerState, projectLoaded, type PlannerStore } from '../store/plannerStore';
import { canUndo, undo } from '../store/undo';
import { setView } from '../board/viewState';
import { updateAnalysisView } from './analysisState';
import { installAnalysis, type AnalysisServices } from './install';
import { WaveformPanel } from './WaveformPanel';
import { WordCountPanel } from './WordCountPanel';

let root: TestRoot;
let store: PlannerStore;
let services: AnalysisServices;

const words = (n: number, word = 'plain'): string => Array.from({ length: n }, () => word).join(' ');

function show(board: Board): void {
  store = createPlannerStore(projectLoaded(initialPlannerState, newProject(board)));
  services = installAnalysis(store, { later: (task) => (task(), () => undefined) });
  root.render(
    <>
      <WaveformPanel store={store} />
      <WordCountPanel store={store} />
    </>,
  );
}

const $ = <T extends Element = HTMLElement>(selector: string): T | null => root.container.querySelector<T>(selector);
const byText = (selector: string, text: string): HTMLElement => {
  const found = [...root.container.querySelectorAll<HTMLElement>(selector)].find((e) => e.textContent?.trim() === text);
  if (!found) throw new Error(`No ${selector} reading "${text}"`);
  return found;
};
const click = (element: Element) => act(() => void element.dispatchEvent(new MouseEvent('click', { bubbles: true })));
const board = () => activeBoard(store.getState().project!);

beforeEach(() => {
  root = mountTestRoot();
});
afterEach(() => {
  services.stop();
  root.dispose();
});

const twoScenes = (): Board =>
  normaliseBoard({
    id: 'b1',
    slotIds: [-1, -1, -1],
    titles: ['Arrival', 'Notes', null],
    chapterTitles: ['Part One', null, null],
    notes: [words(40), words(300), null],
    slotModes: ['writing', 'research', 'writing'],
    slotWordCounts: [1000, 5000, null],
    slotStacks: [[-1], null, null],
    stackNotes: [[words(10)], null, null],
  });

describe('the Word Count panel', () => {
  it('shows the totals without research scenes, and the scenes with their targets', () => {
    show(twoScenes());
    act(() => store.update((s) => updateAnalysisView(s, (v) => ({ ...v, panelOpen: true }))));
    expect($('[data-testid="wc-total"]')?.textContent).toBe('50');
    expect($('.an-figure')?.textContent).toContain(`/ ${(1000).toLocaleString()}`);
    expect($('[data-slot="1"] .an-badge')?.textContent).toBe('RESEARCH');
    expect($<HTMLInputElement>('[data-slot="1"] .an-number')?.disabled).toBe(true);
    expect($('[data-testid="wc-written-1"]')?.textContent).toBe('—');
    expect($('[data-slot="0"]')?.textContent).toContain('↳ Sub-scene 1');
    expect(byText('.an-track-sum span:last-child', `50 / ${(1000).toLocaleString()}`)).toBeTruthy();
  });

  it('sets the target from a preset as an undo step, and draws no quota bar when nothing remains', () => {
    show(twoScenes());
    act(() => store.update((s) => updateAnalysisView(s, (v) => ({ ...v, panelOpen: true }))));
    click(byText('.an-chip', `Flash ${(1000).toLocaleString()}`));
    expect(board().targetWordCount).toBe(1000);
    expect(store.getState().unsaved).toBe(true);
    expect(canUndo(store.getState())).toBe(true);
    click(byText('.an-chip', `Short ${(7500).toLocaleString()}`));
    expect(board().targetWordCount).toBe(7500);
    act(() => store.update((s) => ({ ...s, project: { ...s.project!, planners: [{ ...board(), targetWordCount: 40, targetDeadline: '2099-01-01' }] } })));
    expect($('[data-testid="wc-quota"]')?.textContent).toBe('Target reached');
    expect($('[aria-label="Today against the quota"]')).toBeNull();
    expect(root.container.innerHTML).not.toMatch(/NaN|Infinity/);
  });

  it('ticks scenes for the custom selection and sums their words with their stacks', () => {
    show(twoScenes());
    act(() => store.update((s) => updateAnalysisView(s, (v) => ({ ...v, panelOpen: true }))));
    click(byText('.an-link', 'All'));
    expect($('[data-testid="wc-selection"]')?.textContent).toBe('3 scenes · 50 words');
    click(byText('.an-link', 'None'));
    expect($('[data-testid="wc-selection"]')?.textContent).toBe('0 scenes · 0 words');
  });
});

describe('the waveform', () => {
  it('is drawn when shown, with a sense line after the chip is turned on, and the heat-map instead of the waves', () => {
    show(normaliseBoard({ id: 'b1', slotIds: [-1, -1], notes: [`${words(30)} red glow`, `${words(30)} light`], slotSwt: [{ s: 'Acceleration' }, { s: 'Static' }] }));
    expect($('[data-testid="waveform"]')).toBeNull();
    act(() => store.update((s) => setView(s, { waveform: true })));
    expect($('.an-line-speed')).not.toBeNull();
    expect($('.an-line-sight')).toBeNull();
    click(byText('.an-sense', 'Sight'));
    expect($('.an-line-sight')).not.toBeNull();
    // No scene mentions taste: its chip on draws no line.
    click(byText('.an-sense', 'Taste'));
    expect($('.an-line-taste')).toBeNull();
    click(byText('.an-toggle', 'H · Heatmap'));
    expect($('[data-testid="heatmap"]')).not.toBeNull();
    expect($('.an-line-speed')).toBeNull();
    click(byText('.an-toggle', 'S · Speed'));
    expect($('[data-testid="heatmap"]')).toBeNull();
  });
});

describe('the waveform’s track switcher', () => {
  it('cycles the active track through the labelled tracks and draws only that track', () => {
    show(
      normaliseBoard({
        id: 'b1',
        slotIds: [-1, -1, -1, -1, -1],
        titles: ['a', 'b', 'c', 'd', 'e'],
        chapterTitles: ['Harbour', null, 'Hills', null, null],
        slotSwt: [{ s: 'Static' }, { s: 'Static' }, { s: 'Acceleration' }, { s: 'Acceleration' }, { s: 'Acceleration' }],
      }),
    );
    act(() => store.update((s) => setView(s, { waveform: true })));
    expect($('[data-testid="wave-track"]')?.textContent).toBe('All Tracks');
    expect($('.an-line-speed')).toBeNull();
    click($('[aria-label="Next track"]')!);
    expect($('[data-testid="wave-track"]')?.textContent).toBe('HARBOUR');
    expect($('svg.an-wave-svg')?.getAttribute('data-points')).toBe('2');
    click($('[aria-label="Next track"]')!);
    expect($('[data-testid="wave-track"]')?.textContent).toBe('HILLS');
    expect($('svg.an-wave-svg')?.getAttribute('data-points')).toBe('3');
    click($('[aria-label="Previous track"]')!);
    expect($('[data-testid="wave-track"]')?.textContent).toBe('HARBOUR');
  });
});

describe('act markers on the waveform', () => {
  const pointer = (element: Element, type: string, clientX: number) =>
    act(() => void element.dispatchEvent(new MouseEvent(type, { bubbles: true, clientX })));

  it('move to the slot boundary nearest to where the handle is let go, as an undo step; never onto another marker', () => {
    show(normaliseBoard({ id: 'b1', slotIds: [-1, -1, -1, -1, -1], actMarkers: [1, 3] }));
    act(() => store.update((s) => setView(s, { waveform: true })));
    expect([...root.container.querySelectorAll('.an-act-name')].map((e) => e.textContent)).toEqual(['Beginning', 'Middle', 'End']);
    const [first] = root.container.querySelectorAll('.an-act-handle');
    pointer(first!, 'pointerdown', 200);
    pointer(first!, 'pointerup', 430);
    expect(board().actMarkers).toEqual([2, 3]);
    expect(canUndo(store.getState())).toBe(true);
    const [again] = root.container.querySelectorAll('.an-act-handle');
    pointer(again!, 'pointerdown', 400);
    pointer(again!, 'pointerup', 610);
    expect(board().actMarkers).toEqual([2, 3]);
  });

  it('move one slot per arrow key from a focused handle, each move one undo step; never onto another marker or to 0', () => {
    show(normaliseBoard({ id: 'b1', slotIds: [-1, -1, -1, -1, -1], actMarkers: [1, 3] }));
    act(() => store.update((s) => setView(s, { waveform: true })));
    const handle = (k: number) => root.container.querySelectorAll<SVGElement>('.an-act-handle')[k]!;
    const press = (k: number, key: string) => {
      handle(k).focus();
      act(() => void handle(k).dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true })));
    };
    expect(handle(0).getAttribute('tabindex')).toBe('0');
    expect(handle(0).getAttribute('aria-label')).toContain('act 2');
    const steps: [number, string, number[]][] = [
      [0, 'ArrowRight', [2, 3]],
      [0, 'ArrowRight', [2, 3]], // onto the next marker: stays
      [0, 'ArrowLeft', [1, 3]],
      [0, 'ArrowLeft', [1, 3]], // to 0: stays
      [1, 'ArrowLeft', [1, 2]],
      [1, 'ArrowLeft', [1, 2]], // onto the marker before it: stays
      [1, 'Enter', [1, 2]],
    ];
    for (const [k, key, markers] of steps) {
      press(k, key);
      expect(board().actMarkers, `${key} on handle ${k}`).toEqual(markers);
    }
    expect(document.activeElement).toBe(handle(1));
    // Three moves, three undo steps.
    for (const markers of [[1, 3], [2, 3], [1, 3]]) {
      act(() => store.update(undo));
      expect(board().actMarkers).toEqual(markers);
    }
  });
});
