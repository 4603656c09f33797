import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { chooseInFileDialog, pressInMain } from '../support/fileDialogs';
import { clickButton, eventually, launchVorlith, pageTitle, TempHome, type RunningApp } from '../support/vorlith';

/** A project with something in every record a file carries, on two boards with scene texts. */
const rich = {
  version: 1,
  activeId: 'wc-main',
  planners: [
    {
      id: 'wc-main',
      name: 'The Salt Road',
      slotIds: [-1, 12, -1, null],
      titles: ['Harbour at dawn', 'The letter', 'Storm', null],
      notes: ['<p>The gulls were already up.</p>', '<p>Dear Anna,</p>', '<p>Rain.</p>', null],
      chapterTitles: ['Arrival', null, 'Departure', null],
      slotChapterTags: ['Chapter 1', 'Chapter 1', 'Chapter 2', null],
      chapterOrder: ['Chapter 1', 'Chapter 2'],
      sceneChars: [['Anna'], ['Anna', 'Tom'], null, null],
      slotLocations: ['Harbour', null, 'Cliffs', null],
      slotDates: ['zone-1', null, null, null],
    },
    { id: 'wc-side', name: 'Subplot', slotIds: [-1], titles: ['Tom waits'], notes: ['<p>He counts boats.</p>'], chapterTitles: ['Tom'] },
  ],
  charColors: { Anna: '#b5616a', Tom: '#4a70a8' },
  chapterActMap: { 'Chapter 1': 'Act 1', 'Chapter 2': 'Act 2' },
  storyDateZones: [{ id: 'zone-1', name: 'Spring', color: '#508060', sortKey: 1 }],
  storyQuestions: [{ id: 'sq-1', text: 'Will Anna leave?', category: 'central' }],
  plantPayoffs: [{ id: 'pp-1', name: 'The letter' }],
  knowledgeItems: [{ id: 'kn-1', name: 'The will' }],
  charProfiles: { Anna: { role: 'Protagonist' } },
  charNotes: { Anna: 'Sharp.' },
  charBios: { Anna: { age: '34' } },
  locationProfiles: { Harbour: { notes: 'Grey stone.' } },
  extraChars: ['Mae'],
  extraLocations: ['Lighthouse'],
  trackOrder: ['Departure', 'Arrival'],
};

/** The saved file without what a save stamps on it. */
function projectIn(path: string): Record<string, unknown> {
  const { savedAt: _savedAt, ...project } = JSON.parse(readFileSync(path, 'utf8')) as Record<string, unknown>;
  return project;
}

async function savedAfter(app: RunningApp, path: string, keys: () => void): Promise<Record<string, unknown>> {
  const before = readFileSync(path, 'utf8');
  keys();
  await eventually(async () => readFileSync(path, 'utf8'), (text) => text !== before, 15_000);
  return projectIn(path);
}

/** The features load after the first frame: their keys work once the File menu button is drawn. */
const featuresReady = (app: RunningApp) =>
  eventually(
    () => app.driver.executeScript<boolean>("return [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'File ▾')"),
    (ready) => ready,
    20_000,
  );

describe('the working copy', () => {
  const home = new TempHome();
  afterAll(() => home.dispose());

  it('brings the whole project back, edits included, when the writer leaves the planner and returns', async () => {
    const opened = join(home.path, 'Salt Road.vlpf');
    const copy = join(home.path, 'Before leaving.vlpf');
    writeFileSync(opened, JSON.stringify(rich));
    const app = await launchVorlith(home);
    try {
      await app.find('[data-testid="no-project"]');
      await featuresReady(app);
      pressInMain('ctrl+o');
      chooseInFileDialog('Open Project', opened, true);
      await eventually(() => pageTitle(app), (t) => t === 'Salt Road.vlpf — Vorlith', 15_000);
      // An edit through the menu's command: every title in capitals.
      await app.waitForText('[data-testid="project"]', 'Harbour at dawn');
      await app.driver.executeScript('window.dispatchEvent(new CustomEvent("host-titles-upper"))');
      await app.waitForText('[data-testid="project"]', 'HARBOUR AT DAWN');

      pressInMain('ctrl+shift+s');
      chooseInFileDialog('Save Project', copy, false);
      await eventually(() => pageTitle(app), (t) => t === 'Before leaving.vlpf — Vorlith', 15_000);
      await eventually(async () => (existsSync(copy) ? readFileSync(copy, 'utf8') : ''), (text) => text.endsWith('}') || text.endsWith('}\n'), 15_000);
      const before = projectIn(copy);
      expect(Object.values(before['chapterActMap'] as object)).toEqual(['Act 1', 'Act 2']);

      // Another page, then back to the planner through that page's own button.
      await app.driver.executeScript('location.href = "/elsewhere"');
      await app.waitForText('main.unavailable', 'Not available yet');
      await clickButton(app, 'Back to the planner');
      await app.waitForText('[data-testid="project"]', 'HARBOUR AT DAWN');
      const after = await savedAfter(app, copy, () => pressInMain('ctrl+s'));
      expect(after).toEqual(before);
    } finally {
      await app.stop();
    }
  });
});
