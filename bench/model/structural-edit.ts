// A structural edit (insert, remove, move, swap in turn) on a 2,000-slot board
// with 300 arc records, every list and reference remapped. Goal: median ≤ 1 ms.
//
//   cd ui && npm run bench:model
import type { StructuralEdit } from '../../ui/planner/model/edits';
import { applyEdit } from '../../ui/planner/model/project';
import { measure, report } from './measure';
import { syntheticProject } from './fixtures';

let project = syntheticProject(2000, 300);
const edits: StructuralEdit[] = [
  { kind: 'insert', at: 500 },
  { kind: 'remove', at: 1500 },
  { kind: 'move', from: 10, to: 1900 },
  { kind: 'swap', a: 3, b: 1700 },
];

report([
  measure('structural edit, 2000 slots, 300 arc records', 1, 2000, (i) => {
    project = applyEdit(project, 'bench-board', edits[i % edits.length] as StructuralEdit, 42).project;
  }),
]);
