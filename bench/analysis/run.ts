// Text analysis of the 500,000-word, 1,000-slot board (bench/gen-project):
// every derived value from scratch (written words, total, sense densities,
// pressure), and the update after one scene's text changes, against a floor
// measured in the same run: one pass reading every character of the texts.
// Goals: from scratch ≤ 150 ms; one scene changed ≤ 5 ms. On a shared machine
// the wall times include waiting for a core; the processor time of the
// process is printed beside them.
//
//   cd ui && npm run bench:analysis
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { projectFromFile } from '../../ui/planner/files/projectFile';
import { createBoardAnalyser } from '../../ui/planner/model/analysis/analyser';
import { pressure } from '../../ui/planner/model/analysis/pressure';
import { activeBoard } from '../../ui/planner/model/project';
import type { Board } from '../../ui/planner/model/types';
import { measure, report } from '../model/measure';

const out = join(mkdtempSync(join(tmpdir(), 'vorlith-analysis-')), 'board.vlpf');
execFileSync(resolve(import.meta.dirname, '../gen-project'), ['--boards', '1', '--slots', '1000', '--stack', '0', '--words', '553', '--chars', '12', out], { stdio: 'ignore' });
const opened = projectFromFile(JSON.parse(readFileSync(out, 'utf8')));
const project = opened.project;
const board = activeBoard(project);
const arcs = Array.from({ length: 300 }, (_, k) => ({ id: `sq-${k}`, status: 'open', raisedAt: (k * 7) % 1000, answeredAt: k % 3 === 0 ? null : (k * 7 + 40) % 1000 }));
const records = { storyQuestions: arcs, plantPayoffs: arcs.map((a) => ({ ...a, plantedAt: a.raisedAt, payoffAt: a.answeredAt })), knowledgeItems: [] };

let floorSink = 0;
const floor = measure('floor: one pass over every character of the texts', Infinity, 20, () => {
  for (const text of board.notes) if (text) for (let k = 0; k < text.length; k++) floorSink += text.charCodeAt(k) & 1;
});

// Every run reads texts it has never seen (the word counter's memo included), as after opening a project.
const RUNS = 12;
const fresh: Board[] = Array.from({ length: 2 * RUNS }, (_, k) => ({
  ...board,
  notes: JSON.parse(JSON.stringify(board.notes.map((t) => (t ? `${t} ${k}` : t)))) as (string | null)[],
}));
const scratch = measure('all derived values from scratch, 1000 slots', 150, RUNS, (i) => {
  const next = fresh.pop() ?? fresh[i % RUNS] ?? board;
  const analysis = createBoardAnalyser().analyse(next);
  pressure(next, records);
  floorSink += analysis.total;
});

const analyser = createBoardAnalyser();
analyser.analyse(board);
let current: Board = board;
const oneScene = measure('after one scene’s text changes', 5, 400, (i) => {
  const notes = current.notes.slice();
  const at = (i * 37) % 1000;
  notes[at] = `${notes[at] ?? ''} and the glow of the lamp`;
  current = { ...current, notes };
  const analysis = analyser.analyse(current);
  pressure(current, records);
  floorSink += analysis.total;
});

// The machine is shared: wall time includes waiting for a core. The processor
// time this process itself spent shows the work apart from that wait.
const cpuMs = (step: () => void): number => {
  const before = process.cpuUsage();
  step();
  const used = process.cpuUsage(before);
  return (used.user + used.system) / 1000;
};
const cpuScratch = Array.from({ length: 8 }, (_, k) => {
  const next = { ...board, notes: JSON.parse(JSON.stringify(board.notes.map((t) => (t ? `${t} cpu${k}` : t)))) as (string | null)[] };
  return cpuMs(() => void createBoardAnalyser().analyse(next));
}).sort((a, b) => a - b);
const cpuFloor = Array.from({ length: 8 }, () => cpuMs(() => {
  for (const text of board.notes) if (text) for (let k = 0; k < text.length; k++) floorSink += text.charCodeAt(k) & 1;
})).sort((a, b) => a - b);

const total = createBoardAnalyser().analyse(board).total;
console.log(`board: ${board.slotIds.length} slots, ${total.toLocaleString('en')} words`);
report([scratch, oneScene]);
console.log(`processor time of this process, from scratch: median ${cpuScratch[4]?.toFixed(1)} ms (floor ${cpuFloor[4]?.toFixed(1)} ms)`);
console.log(`floor ${floor.medianMs.toFixed(2)} ms; from scratch = ${(scratch.medianMs / floor.medianMs).toFixed(1)} × floor; one scene = ${(oneScene.medianMs / floor.medianMs).toFixed(3)} × floor ${floorSink > 0 ? '' : ' '}`);
