import { describe, expect, it } from 'vitest';
import { createFileStateStore, fileChosen, persistFileState, windowTitle } from './fileState';

describe('file state', () => {
  it('the window title names the file while one is known', () => {
    expect(windowTitle({ name: null })).toBe('Vorlith');
    expect(windowTitle(fileChosen(createFileStateStore().getState(), '/home/ann/Salt Road.vlpf'))).toBe('Salt Road.vlpf — Vorlith');
  });

  it('survives the planner being left and entered again in the same run', () => {
    const run = new Map<string, string>();
    const storage = { getItem: (k: string) => run.get(k) ?? null, setItem: (k: string, v: string) => void run.set(k, v) };
    const first = createFileStateStore();
    persistFileState(first, storage);
    const base = { plannerIds: ['b1'] };
    first.update((s) => ({ ...fileChosen(s, '/a/B.vlpf'), collaborator: { name: 'Maya' }, baseSnapshot: base }));
    const again = createFileStateStore();
    persistFileState(again, storage);
    expect(again.getState()).toMatchObject({ name: 'B.vlpf', path: '/a/B.vlpf', askForLocation: false, collaborator: { name: 'Maya' }, baseSnapshot: base });
  });
});
