import { afterAll, describe, expect, it } from 'vitest';
import { clickButton, eventually, launchVorlith, TempHome } from '../support/vorlith';

const BOARD_ID = 'e2e-board-1';
const projectList = {
  planners: [
    {
      id: BOARD_ID,
      name: 'The Salt Road',
      slotIds: [-1, 12, null],
      titles: ['Harbour at dawn', 'The letter', null],
      chapterTitles: ['Track 1', null, null],
      notes: [null, null, null],
    },
  ],
  activeId: BOARD_ID,
};

describe('the working copy', () => {
  const home = new TempHome();
  afterAll(() => home.dispose());

  it('brings an edited project back intact when the writer leaves the planner and returns', async () => {
    const app = await launchVorlith(home);
    try {
      await app.find('[data-testid="no-project"]');
      // The project as the planner leaves it after editing: the list in the
      // store and the scene texts in the app-data folder.
      const dirs = await app.invoke('fs_app_dirs');
      expect(dirs.ok).toBe(true);
      const data = (dirs as { value: { data: string } }).value.data;
      const notesFile = `${data}/fw-slotnotes-v1-${BOARD_ID}.json`;
      const notes = JSON.stringify(['<p>The gulls were already up.</p>', '<p>Dear Anna,</p>', null]);
      await app.invoke('fs_create_dir', { path: data });
      expect((await app.invoke('fs_write_text', { path: notesFile, contents: notes })).ok).toBe(true);
      await app.driver.executeScript(
        `localStorage.setItem('fw-planners-v1', arguments[0]);
         localStorage.setItem('kn_v1_${BOARD_ID}', '[{"id":"kn-1","name":"The will","raisedAt":1}]');
         localStorage.setItem('vl-planner-unsaved', '1');`,
        JSON.stringify(projectList),
      );

      // Another page, then back to the planner through that page's own button.
      await app.driver.executeScript('location.href = "/elsewhere"');
      await app.waitForText('main.unavailable', 'Not available yet');
      await clickButton(app, 'Back to the planner');
      await app.waitForText('[data-testid="project"]', 'The Salt Road');

      const stored = await eventually(
        () => app.driver.executeScript<string | null>('return localStorage.getItem("fw-planners-v1")'),
        (value) => value !== null,
      );
      const board = JSON.parse(stored ?? '{}').planners[0];
      expect(board.id).toBe(BOARD_ID);
      expect(board.titles.slice(0, 3)).toEqual(['Harbour at dawn', 'The letter', null]);
      expect(await app.driver.executeScript('return localStorage.getItem("kn_v1_' + BOARD_ID + '")')).toContain('The will');
      const file = await app.invoke('fs_read_text', { path: notesFile });
      expect(file).toEqual({ ok: true, value: notes });
      // Settling after the load must not forget that the project was unsaved.
      await new Promise((r) => setTimeout(r, 900));
      expect(await app.driver.executeScript('return localStorage.getItem("vl-planner-unsaved")')).toBe('1');
    } finally {
      await app.stop();
    }
  });
});
