// The Character and Location Engines on the 500,000-word, 1,000-slot board of
// bench/gen-project with 200 characters (with entries) and 100 locations: scan
// for mentions over every scene (goal ≤ 200 ms) and opening each engine wide on
// a chosen entry, drawn whole (goal ≤ 150 ms), against a floor measured in the
// same run: one pass reading every character of the texts.
//
//   cd ui && npm run bench:characters
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createRequire } from 'node:module';
import { projectFromFile } from '../../ui/planner/files/projectFile';
import { activeBoard } from '../../ui/planner/model/project';
import type { Project } from '../../ui/planner/model/types';
import { orderedCharacters } from '../../ui/planner/characters/cast';
import { scanMentions } from '../../ui/planner/characters/mentions';
import { RecordWrites } from '../../ui/planner/characters/recordWrites';
import { CHARACTER_VIEW } from '../../ui/planner/characters/viewState';
import { LOCATION_VIEW } from '../../ui/planner/locations/install';
import { createPlannerStore, initialPlannerState, projectLoaded } from '../../ui/planner/store/plannerStore';
import { withView } from '../../ui/planner/store/views';
import { measure, report } from '../model/measure';

// React is the interface's own: taken from its folder, so the same copy draws the engines.
const fromUi = createRequire(resolve(import.meta.dirname, '../../ui/package.json'));
const { createElement } = fromUi('react') as typeof import('react');
const { renderToString } = fromUi('react-dom/server') as typeof import('react-dom/server');
// The panels import their style sheets, which mean nothing to Node.
fromUi.extensions['.css'] = () => undefined;

const out = join(mkdtempSync(join(tmpdir(), 'vorlith-characters-')), 'board.vlpf');
execFileSync(resolve(import.meta.dirname, '../gen-project'), ['--boards', '1', '--slots', '1000', '--stack', '0', '--words', '553', '--chars', '12', out], { stdio: 'ignore' });
const opened = projectFromFile(JSON.parse(readFileSync(out, 'utf8'))).project;
const board = activeBoard(opened);

// Half the cast are words of the texts themselves (many matches), half are not.
const words = [...new Set((board.notes.join(' ').match(/\p{L}{4,}/gu) ?? []).slice(0, 5000))].slice(0, 100);
const fromText = [...new Set(words.map((w) => w[0]!.toUpperCase() + w.slice(1)))];
const names = [...fromText, ...Array.from({ length: 200 - fromText.length }, (_, k) => `Zoë${k} Hart`)];
const entries = (k: number) => Array.from({ length: 6 }, (_, j) => ({ id: `e-${k}-${j}`, category: 'events', type: 'what', text: `Entry ${j} of ${k}`, date: j % 2 ? '2020-01-02' : null, sceneRefs: [(k * 7 + j) % 1000] }));
const map = <T>(keys: string[], f: (k: number) => T): Record<string, T> => Object.fromEntries(keys.map((n, k) => [n, f(k)]));
const locations = Array.from({ length: 100 }, (_, k) => `Place ${k}`);
const project: Project = {
  ...opened,
  records: {
    ...opened.records,
    extraChars: names,
    charFacts: map(names, entries),
    charProfiles: map(names, entries),
    charBackstory: map(names, entries),
    extraLocations: locations,
    locationProfiles: map(locations, (k) => ({ entries: entries(k).map((e) => ({ ...e, field: 'purpose' })), notes: 'n', photo: null })),
  },
};
const ordered = orderedCharacters(project);

let sink = 0;
const floor = measure('floor: one pass over every character of the texts', Infinity, 20, () => {
  for (const text of board.notes) if (text) for (let k = 0; k < text.length; k++) sink += text.charCodeAt(k) & 1;
});
// Each run scans texts it has not seen, as after opening a project.
const RUNS = 10;
const fresh = Array.from({ length: 2 * RUNS }, (_, k) => ({ ...board, notes: board.notes.map((t) => (t ? `${t} ${k}` : t)) }));
const scan = measure(`scan for mentions, ${ordered.length} characters`, 200, RUNS, (i) => {
  sink += scanMentions(fresh.pop() ?? fresh[i % RUNS] ?? board, ordered).length;
});

async function drawing() {
const { CharacterEngine } = fromUi('./planner/characters/CharacterEngine.tsx') as typeof import('../../ui/planner/characters/CharacterEngine');
const { LocationEngine } = fromUi('./planner/locations/LocationEngine.tsx') as typeof import('../../ui/planner/locations/LocationEngine');
const writes = new RecordWrites(() => undefined, () => project.projectId);
const services = { close: () => undefined, openCanvas: () => undefined, openScene: () => undefined, writes };
const characterStore = createPlannerStore(withView(projectLoaded(initialPlannerState, project), CHARACTER_VIEW, { ...CHARACTER_VIEW.initial, wide: true, chosen: names[0]!, tab: 'facts' }));
const openCharacters = measure('Character Engine drawn wide on a character', 150, 20, () => {
  sink += renderToString(createElement(CharacterEngine, { store: characterStore, services })).length;
});
const locationStore = createPlannerStore(withView(projectLoaded(initialPlannerState, project), LOCATION_VIEW, { ...LOCATION_VIEW.initial, wide: true, chosen: locations[0]! }));
const openLocations = measure('Location Engine drawn wide on a location', 150, 20, () => {
  sink += renderToString(createElement(LocationEngine, { store: locationStore, services })).length;
});

return [openCharacters, openLocations] as const;
}

void drawing().then(([openCharacters, openLocations]) => {
console.log(`board: ${board.slotIds.length} slots, ${board.notes.reduce((n, t) => n + (t ? t.split(/\s+/).length : 0), 0).toLocaleString('en')} words; ${names.length} characters, ${locations.length} locations`);
report([scan, openCharacters, openLocations]);
const ratio = (r: { medianMs: number }): string => (r.medianMs / floor.medianMs).toFixed(1);
console.log(`floor ${floor.medianMs.toFixed(2)} ms; scan = ${ratio(scan)} × floor; Character Engine = ${ratio(openCharacters)} × floor; Location Engine = ${ratio(openLocations)} × floor${sink > 0 ? '' : ' '}`);
});
