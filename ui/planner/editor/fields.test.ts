import { describe, expect, it } from 'vitest';
import * as cmd from '../board/commands';
import { newBoard } from '../model/board';
import { newProject } from '../model/project';
import type { Board } from '../model/types';
import { createPlannerStore, projectLoaded } from '../store/plannerStore';
import { FieldWriter, withSceneField } from './fields';

describe('the scene fields of the header', () => {
  const board: Board = { ...newBoard({ slots: 2, id: 'b' }), slotIds: [-1, -1], slotStacks: [[-1], null] };

  it.each([
    ['a research slot', { slot: 0, stack: -1 }, 'mode', 'research', (b: Board) => b.slotModes[0]],
    ['a stack entry’s mode', { slot: 0, stack: 0 }, 'mode', 'research', (b: Board) => b.stackModes?.[0]?.[0]],
    ['a blank synopsis is none', { slot: 1, stack: -1 }, 'synopsis', '   ', (b: Board) => b.slotSynopses?.[1] ?? null],
    ['a word target', { slot: 1, stack: -1 }, 'wordTarget', 1200, (b: Board) => b.slotWordCounts?.[1]],
    ['a target that is no positive whole number is none', { slot: 1, stack: -1 }, 'wordTarget', -3, (b: Board) => b.slotWordCounts?.[1] ?? null],
  ] as const)('%s', (_n, place, field, value, read) => {
    const expected = field === 'synopsis' || (field === 'wordTarget' && value === -3) ? null : value;
    expect(read(withSceneField(board, place, field, value as never))).toBe(expected);
  });

  it('a synopsis typed before an insert is written to the scene it was typed for, before the insert', () => {
    const store = createPlannerStore();
    store.update((s) => projectLoaded(s, newProject({ ...board, slotIds: [-1, -1] })));
    let place = { slot: 0, stack: -1 };
    const writer = new FieldWriter(store, 'b', () => place);
    writer.set('synopsis', 'She leaves.');
    store.update((s) => cmd.addBeat(cmd.setView(s, { hovered: 0 }), 'before'));
    place = { slot: 1, stack: -1 };
    const written = store.getState().project!.planners[0]!;
    expect(written.slotSynopses?.[1]).toBe('She leaves.');
    expect(written.slotSynopses?.[0] ?? null).toBeNull();
    writer.close();
  });
});
