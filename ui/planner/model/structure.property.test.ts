// Random structural edits on random boards: the lists stay aligned and every
// reference keeps pointing at the scene it pointed at (scenes are followed by
// their unique titles), or is dropped exactly when that scene is gone.
import { describe, expect, it } from 'vitest';
import { normaliseBoard } from './board';
import type { StructuralEdit } from './edits';
import { applyEdit, newProject, replaceBoard } from './project';
import { buildStep } from '../arcs/elements';
import { STORY_QUESTION } from '../arcs/kinds';
import { SLOT_LISTS, STACK_LISTS, type ArcRecord, type Board, type Project } from './types';

function prng(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

interface World {
  project: Project;
  selected: number | null;
}

type Pick = (n: number) => number;

function randomWorld(random: () => number): World {
  const pick: Pick = (n) => Math.floor(random() * n);
  const n = 1 + pick(14);
  let serial = 0;
  const titles = Array.from({ length: n }, () => (random() < 0.8 ? `s${serial++}` : null));
  const stacks = titles.map(() => (random() < 0.4 ? Array.from({ length: 1 + pick(3) }, () => -1) : null));
  const stackTitles = stacks.map((s) => s?.map(() => `e${serial++}`) ?? null);
  const board = normaliseBoard({
    id: 'b1',
    slotIds: titles.map((t) => (t ? -1 : null)),
    titles,
    chapterTitles: titles.map((_, i) => (i === 0 || random() < 0.2 ? `T${i}` : null)),
    sceneColors: titles.map(() => null),
    slotStacks: stacks,
    stackTitles,
    stackNotes: stackTitles.map((s) => s?.map((t) => `text of ${t}`) ?? null),
    stickyNotes: Array.from({ length: pick(4) }, (_, k) => {
      const slot = pick(n);
      const stack = stacks[slot];
      return {
        id: `pn-${k}`, text: '', color: 'yellow', category: null, chars: [], done: false, createdAt: 0,
        slotIndex: slot, ...(stack && random() < 0.5 ? { stackPos: pick(stack.length) } : {}),
      };
    }),
    storyMarkers: Array.from({ length: pick(3) }, (_, k) => ({ id: `m-${k}`, label: 'Day', color: '#000000', position: pick(n + 1) })),
    chapterSlotOrder: { One: Array.from({ length: pick(5) }, () => pick(n)).filter((v, i, a) => a.indexOf(v) === i) },
    chapterBeatOrder: {
      One: stacks.flatMap((s, i) => (s ? s.map((_, j) => ({ slotIdx: i, stackIdx: j })) : [])).filter(() => random() < 0.5),
    },
  });
  const arc = (id: string): ArcRecord => {
    const start = pick(n);
    const onStack = stacks[start] && random() < 0.4 ? pick(stacks[start]?.length ?? 1) : null;
    const notes: Record<string, unknown> = {};
    for (let k = pick(3); k > 0; k--) notes[String(pick(n))] = { note: `note ${k}` };
    // Notes that say nothing go at the first remap; they name no scene.
    if (n > 0 && random() < 0.3) notes[String(pick(n))] ??= { note: '  ', color: null };
    return {
      id,
      raisedAt: random() < 0.9 ? start : null,
      answeredAt: random() < 0.6 ? pick(n) : null,
      stages: Array.from({ length: pick(4) }, () => pick(n)).filter((v, i, a) => a.indexOf(v) === i),
      stackIdx: onStack,
      ...(Object.keys(notes).length > 0 ? { arcNotes: notes } : {}),
      // Some belong to another board: shown here only through a character named like a scene, never remapped.
      ...(random() < 0.2 ? { plannerIds: ['elsewhere'], ...(random() < 0.5 && titles[0] ? { charNames: [titles[0]] } : {}) } : {}),
    };
  };
  const p = newProject(board);
  return {
    project: {
      ...p,
      records: {
        ...p.records,
        storyQuestions: Array.from({ length: pick(5) }, (_, k) => arc(`sq-${k}`)),
        knowledgeItems: Array.from({ length: pick(3) }, (_, k) => {
          const { answeredAt, ...rest } = arc(`kn-${k}`);
          return { ...rest, resolvedAt: answeredAt };
        }),
        plantPayoffs: Array.from({ length: pick(3) }, (_, k) => {
          const { raisedAt, answeredAt, stages, ...rest } = arc(`pp-${k}`);
          return { ...rest, plantedAt: raisedAt, payoffAt: answeredAt, appearances: stages };
        }),
      },
    },
    selected: random() < 0.7 ? pick(n) : null,
  };
}

function randomEdit(board: Board, random: () => number): StructuralEdit {
  const pick: Pick = (n) => Math.floor(random() * n);
  const n = board.slotIds.length;
  const withStack = board.slotStacks.map((s, i) => (s ? i : -1)).filter((i) => i >= 0);
  const choice = pick(n === 0 ? 1 : 7);
  if (n === 0 || choice === 0) return { kind: 'insert', at: pick(n + 1) };
  if (choice === 1) return { kind: 'remove', at: pick(n) };
  if (choice === 2) return { kind: 'clear', at: pick(n) };
  if (choice === 3) return { kind: 'swap', a: pick(n), b: pick(n) };
  if (choice === 4) return { kind: 'move', from: pick(n), to: pick(n) };
  const slot = pick(n);
  if (choice === 5 || withStack.length === 0) return { kind: 'insertStack', slot, at: pick((board.slotStacks[slot]?.length ?? 0) + 1) };
  const s = withStack[pick(withStack.length)] as number;
  return { kind: 'removeStack', slot: s, at: pick(board.slotStacks[s]?.length ?? 1) };
}

const sceneAt = (b: Board, i: unknown): string | null => (typeof i === 'number' ? (b.titles[i] ?? null) : null);
const entryAt = (b: Board, i: unknown, j: unknown): string | null =>
  typeof i === 'number' && typeof j === 'number' ? (b.stackTitles?.[i]?.[j] ?? null) : null;

/** Every reference, named stably, resolved to the title of the scene it names. */
function references(world: World): Map<string, { scene: string; kind: 'scene' | 'place' }> {
  const b = world.project.planners[0] as Board;
  const refs = new Map<string, { scene: string; kind: 'scene' | 'place' }>();
  const add = (key: string, scene: string | null, kind: 'scene' | 'place'): void => {
    if (scene !== null) refs.set(key, { scene, kind });
  };
  const { storyQuestions, knowledgeItems, plantPayoffs } = world.project.records;
  const arcs = [...storyQuestions, ...knowledgeItems, ...plantPayoffs.map((p): ArcRecord => ({ ...p, raisedAt: p['plantedAt'], answeredAt: p['payoffAt'], stages: p['appearances'] }))];
  for (const r of arcs) {
    if (r['plannerIds']) continue;
    const start = typeof r['stackIdx'] === 'number' ? entryAt(b, r['raisedAt'], r['stackIdx']) : sceneAt(b, r['raisedAt']);
    add(`${r.id}.start`, start, 'scene');
    add(`${r.id}.close`, sceneAt(b, r['answeredAt'] ?? r['resolvedAt']), 'scene');
    for (const s of r['stages'] as number[]) add(`${r.id}.stage:${sceneAt(b, s)}`, sceneAt(b, s), 'scene');
    for (const [k, v] of Object.entries((r['arcNotes'] as Record<string, { note: string }>) ?? {})) {
      if (v.note.trim() !== '') add(`${r.id}.note:${v.note}`, sceneAt(b, Number(k)), 'scene');
    }
  }
  for (const note of b.stickyNotes ?? []) {
    const scene = note.stackPos !== undefined ? entryAt(b, note.slotIndex, note.stackPos) : sceneAt(b, note.slotIndex);
    add(`${note.id}`, scene, note.stackPos !== undefined ? 'scene' : 'place');
  }
  for (const m of b.storyMarkers) add(m.id, sceneAt(b, m.position), 'place');
  for (const i of b.chapterSlotOrder['One'] ?? []) add(`order:${sceneAt(b, i)}`, sceneAt(b, i), 'place');
  for (const { slotIdx, stackIdx } of b.chapterBeatOrder['One'] ?? []) {
    add(`beat:${entryAt(b, slotIdx, stackIdx)}`, entryAt(b, slotIdx, stackIdx), 'scene');
  }
  if (world.selected !== null) add('selected', sceneAt(b, world.selected), 'place');
  return refs;
}

function scenesOf(b: Board): Set<string> {
  const out = new Set<string>();
  for (const t of b.titles) if (t) out.add(t);
  for (const s of b.stackTitles ?? []) for (const t of s ?? []) if (t) out.add(t);
  return out;
}

function expectAligned(b: Board): void {
  const n = b.slotIds.length;
  for (const key of SLOT_LISTS) {
    const list = b[key] as unknown[] | null;
    if (list !== null) expect(list, key).toHaveLength(n);
  }
  for (const key of STACK_LISTS) {
    const list = b[key] as (unknown[] | null)[] | null;
    if (list === null) continue;
    expect(list, key).toHaveLength(n);
    list.forEach((inner, i) => {
      if (inner !== null) expect(inner, `${key}[${i}]`).toHaveLength(b.slotStacks[i]?.length ?? -1);
    });
  }
  for (const stack of b.slotStacks) expect(stack === null || stack.length > 0).toBe(true);
}

describe('structural edits keep the board aligned and every reference on its scene', () => {
  it.each(Array.from({ length: 40 }, (_, seed) => seed + 1))('seed %i', (seed) => {
    const random = prng(seed);
    let world = randomWorld(random);
    const elsewhere = JSON.stringify(world.project.records.storyQuestions.filter((r) => r['plannerIds']));
    for (let step = 0; step < 60; step++) {
      const before = world;
      const board = before.project.planners[0] as Board;
      const questions = before.project.records.storyQuestions.filter((r) => !r['plannerIds']);
      let edit: StructuralEdit | { kind: 'placeholder step'; id: string };
      if (questions.length > 0 && random() < 0.15) {
        // "+ scene" on a question: a new scene in the orphan lane (maybe inserted), linked as a step.
        const id = (questions[Math.floor(random() * questions.length)] as ArcRecord).id;
        edit = { kind: 'placeholder step', id };
        const built = buildStep(before.project, 'b1', STORY_QUESTION, id, 'step')!.project;
        const steps = built.records.storyQuestions.find((r) => r.id === id)?.['stages'] as number[];
        const made = steps[steps.length - 1] as number;
        const b = built.planners[0] as Board;
        // Scenes are followed by unique titles.
        const titles = b.titles.slice();
        titles[made] = `p${step}`;
        const project = replaceBoard(built, { ...b, titles });
        const moved = before.selected === null ? null : made <= before.selected && b.slotIds.length > board.slotIds.length ? before.selected + 1 : before.selected;
        world = { project, selected: moved };
      } else {
        edit = randomEdit(board, random);
        const result = applyEdit(before.project, 'b1', edit, before.selected);
        world = { project: result.project, selected: result.selected };
      }
      const after = world.project.planners[0] as Board;
      const context = `seed ${seed} step ${step}: ${JSON.stringify(edit)}`;
      expectAligned(after);

      const alive = scenesOf(after);
      const was = references(before);
      const now = references(world);
      for (const [key, ref] of was) {
        const moved = now.get(key);
        if (alive.has(ref.scene)) expect(moved?.scene, `${context} ${key}`).toBe(ref.scene);
        else if (ref.kind === 'scene') expect(moved, `${context} ${key} should be dropped`).toBeUndefined();
      }
      // New scenes appear only by insertion; nothing may start pointing at an old scene.
      for (const [key, ref] of now) if (!was.has(key)) expect(alive.has(ref.scene), `${context} new ${key}`).toBe(true);
      // Notes by scene: after a remap none says nothing and no element keeps an empty object.
      const { storyQuestions, knowledgeItems, plantPayoffs } = world.project.records;
      for (const r of [...storyQuestions, ...knowledgeItems, ...plantPayoffs]) {
        if (!('arcNotes' in r)) continue;
        const notes = r['arcNotes'] as Record<string, { note: string }>;
        expect(Object.keys(notes).length, `${context} ${r.id} empty arcNotes`).toBeGreaterThan(0);
      }
    }
    expect(JSON.stringify(world.project.records.storyQuestions.filter((r) => r['plannerIds']))).toBe(elsewhere);
  });
});
