// The Probe search over the 500,000-word, 1,000-slot board (bench/gen-project),
// typed one keystroke at a time, against a floor measured in the same run: one
// pass reading every character of the scene texts. Goal: the first results of
// each keystroke in ≤ 50 ms. Two cases: keystrokes on a board searched before
// (its text prepared), and the first keystroke after the board changed (the
// changed board prepared again inside the keystroke).
//
//   cd ui && npm run bench:probe
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { projectFromFile } from '../../ui/planner/files/projectFile';
import { activeBoard, replaceBoard } from '../../ui/planner/model/project';
import { countWords } from '../../ui/planner/model/words';
import { probe } from '../../ui/planner/probe/search';
import { measure, report } from '../model/measure';

const out = join(mkdtempSync(join(tmpdir(), 'vorlith-probe-')), 'board.vlpf');
execFileSync(resolve(import.meta.dirname, '../gen-project'), ['--boards', '1', '--slots', '1000', '--stack', '0', '--words', '553', '--chars', '12', out], { stdio: 'ignore' });
const project = projectFromFile(JSON.parse(readFileSync(out, 'utf8'))).project;
const board = activeBoard(project);
const words = board.notes.reduce((n, t) => n + countWords(t), 0);

// A phrase of the text itself, so every keystroke finds results.
const sample = (board.notes[700] ?? '').replace(/<[^>]*>/g, ' ').split(/\s+/).filter((w) => w.length > 3);
const phrase = `${sample[20]} ${sample[21]}`;
const prefixes = Array.from({ length: phrase.length }, (_, k) => phrase.slice(0, k + 1));

let sink = 0;
const floor = measure('floor: one pass over every character of the texts', Infinity, 20, () => {
  for (const text of board.notes) if (text) for (let k = 0; k < text.length; k++) sink += text.charCodeAt(k) & 1;
});

const typed = measure(`one keystroke of "${phrase}", board searched before`, 50, 200, (i) => {
  sink += probe(project, prefixes[i % prefixes.length] ?? 'a').scenes.length;
});

// Each run searches a board value it has never seen, as after an edit of the board.
const changed = measure('first keystroke after the board changed', 50, 40, (i) => {
  const fresh = { ...board, titles: board.titles.map((t, s) => (s === i ? `${t ?? ''} ${i}` : t)) };
  sink += probe(replaceBoard(project, fresh), phrase.slice(0, 1)).scenes.length;
});

// Texts never seen before, as for the first search after the project opened.
const coldBoards = Array.from({ length: 6 }, (_, k) => ({ ...board, notes: board.notes.map((t) => (t ? `${t} cold${k}` : t)) }));
const cold = measure('first keystroke after the project opened (no text prepared)', Infinity, 6, (i) => {
  const next = coldBoards.pop() ?? { ...board, notes: board.notes.map((t) => (t ? `${t} again${i}` : t)) };
  sink += probe(replaceBoard(project, next), phrase.slice(0, 1)).scenes.length;
});

console.log(`board: ${board.slotIds.length} slots, ${words.toLocaleString('en')} words; query "${phrase}"`);
report([typed, changed, cold]);
console.log(
  `floor ${floor.medianMs.toFixed(2)} ms; keystroke = ${(typed.medianMs / floor.medianMs).toFixed(2)} × floor; first keystroke after a change = ${(changed.medianMs / floor.medianMs).toFixed(2)} × floor; first keystroke after opening = ${(cold.medianMs / floor.medianMs).toFixed(2)} × floor${sink > 0 ? '' : ' '}`,
);
