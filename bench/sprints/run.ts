// The writing sprint while the writer types into a 500,000-word, 1,000-slot
// board (bench/gen-project): each write of the editor's text makes the sprint
// read the board's word total again (for the words in the sprint and the goal)
// and advance its state. Compared with a floor measured in the same run: one
// pass reading every character of the texts. Goal: one scene changed ≤ 2 ms,
// far below the floor, so the sprint never adds to typing.
//
//   cd ui && npm run bench:sprints
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { projectFromFile } from '../../ui/planner/files/projectFile';
import { activeBoard } from '../../ui/planner/model/project';
import { totalWords } from '../../ui/planner/model/words';
import type { Board } from '../../ui/planner/model/types';
import { advance, initialSprintState, setGoal, start } from '../../ui/planner/sprints/engine';
import { measure, report } from '../model/measure';

const out = join(mkdtempSync(join(tmpdir(), 'vorlith-sprints-')), 'board.vlpf');
execFileSync(resolve(import.meta.dirname, '../gen-project'), ['--boards', '1', '--slots', '1000', '--stack', '0', '--words', '553', '--chars', '12', out], { stdio: 'ignore' });
const board = activeBoard(projectFromFile(JSON.parse(readFileSync(out, 'utf8'))).project);

let sink = 0;
const floor = measure('floor: one pass over every character of the texts', Infinity, 20, () => {
  for (const text of board.notes) if (text) for (let k = 0; k < text.length; k++) sink += text.charCodeAt(k) & 1;
});

let state = start(setGoal(initialSprintState(), 100_000_000), 0, totalWords(board)).state;
let current: Board = board;
const oneScene = measure('sprint after one scene’s text changes (word total + advance)', 2, 400, (i) => {
  const notes = current.notes.slice();
  const at = (i * 37) % 1000;
  notes[at] = `${notes[at] ?? ''} and the glow of the lamp`;
  current = { ...current, notes };
  state = advance(state, i * 10, totalWords(current)).state;
  sink += state.secondsLeft;
});

console.log(`board: ${board.slotIds.length} slots, ${totalWords(board).toLocaleString('en')} words`);
report([oneScene]);
console.log(`floor ${floor.medianMs.toFixed(2)} ms; one scene = ${(oneScene.medianMs / floor.medianMs).toFixed(3)} × floor${sink > 0 ? '' : ' '}`);
