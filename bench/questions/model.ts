// Story questions on the 1,000-slot board of bench/gen-project: a structural
// edit with every question reference remapped (goal: median ≤ 2 ms), beside the
// same edits on the board without questions (the floor, measured in the same run),
// and the questions a board shows recomputed after an edit.
//
//   cd ui && npx tsx ../bench/questions/model.ts
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { normaliseBoard } from '../../ui/planner/model/board';
import type { StructuralEdit } from '../../ui/planner/model/edits';
import { activeBoard, applyEdit, newProject } from '../../ui/planner/model/project';
import type { ArcRecord, Project } from '../../ui/planner/model/types';
import { visibleElements } from '../../ui/planner/arcs/visibility';
import { cardQuestions, indexQuestions, panelSections, NO_FILTER } from '../../ui/planner/questions/model';
import { measure, report } from '../model/measure';

const SLOTS = 1000;
const QUESTIONS = 500;

export function benchProject(questions: number): Project {
  const root = resolve(import.meta.dirname, '../..');
  const out = join(mkdtempSync(join(tmpdir(), 'vorlith-bench-')), 'questions.vlpf');
  const gen = spawnSync(process.execPath, [join(root, 'bench/gen-project'), '--boards', '1', '--slots', String(SLOTS), '--stack', '1', '--words', '20', out], { stdio: 'inherit' });
  if (gen.status !== 0) process.exit(1);
  const board = normaliseBoard(JSON.parse(readFileSync(out, 'utf8')).planners[0]);
  const types = ['central', 'theme', 'subplot', 'character'];
  const list: ArcRecord[] = Array.from({ length: questions }, (_, k) => ({
    id: `sq-${k}`,
    text: `Question ${k}: will it come true?`,
    type: types[k % 4] as string,
    status: k % 5 === 0 ? 'answered' : 'open',
    raisedAt: (k * 7) % SLOTS,
    answeredAt: k % 3 === 0 ? (k * 13) % SLOTS : null,
    stages: [(k * 3) % SLOTS, (k * 11) % SLOTS],
    stackIdx: k % 10 === 0 ? 0 : null,
    notes: '',
    ...(k % 4 === 3 ? { charNames: [`Character ${k % 12}`] } : {}),
    ...(k % 6 === 0 ? { arcNotes: { [String((k * 7) % SLOTS)]: { note: 'n', color: null } } } : {}),
    ...(k % 9 === 0 ? { plannerIds: [board.id] } : {}),
  }));
  const p = newProject(board);
  return { ...p, records: { ...p.records, storyQuestions: list } };
}

const edits: StructuralEdit[] = [
  { kind: 'insert', at: 500 },
  { kind: 'remove', at: 700 },
  { kind: 'move', from: 10, to: 900 },
  { kind: 'swap', a: 3, b: 800 },
  { kind: 'insertStack', slot: 40, at: 0 },
  { kind: 'removeStack', slot: 40, at: 0 },
];

function editLoop(start: Project): (i: number) => void {
  let project = start;
  const id = activeBoard(start).id;
  return (i) => {
    project = applyEdit(project, id, edits[i % edits.length] as StructuralEdit, 42).project;
  };
}

const withQuestions = benchProject(QUESTIONS);
const floor = { ...withQuestions, records: { ...withQuestions.records, storyQuestions: [] } };
const floorResult = measure('floor: the same edits, no questions', 2, 3000, editLoop(floor));
const result = measure(`structural edit incl. remap, ${SLOTS} slots, ${QUESTIONS} questions`, 2, 3000, editLoop(withQuestions));
let after = withQuestions;
const board = activeBoard(after);
const shown = measure('questions of the board and of 60 cards after an edit', 16, 300, (i) => {
  after = applyEdit(after, board.id, edits[i % 4] as StructuralEdit).project;
  const b = activeBoard(after);
  const index = indexQuestions(visibleElements(after.records.storyQuestions, b));
  for (let s = 0; s < 60; s++) cardQuestions(index, b, s);
});
const sections = measure('panel sections of 500 questions', 16, 300, () => panelSections(withQuestions.records.storyQuestions, NO_FILTER));
report([floorResult, result, shown, sections]);
console.log(`ratio to floor: ${(result.medianMs / Math.max(floorResult.medianMs, 1e-6)).toFixed(2)}×`);
