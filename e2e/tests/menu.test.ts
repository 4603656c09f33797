import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { eventually, launchVorlith, pressKeys, RECORD_HOST_EVENTS, TempHome, type RunningApp } from '../support/vorlith';

const WATCHED = ['host-view-timeline', 'host-file-new', 'host-navigate', 'host-add-track', 'host-edit-shortcuts'];

// Any state of the planner page will do: the menu's own commands may open a project.
async function startRecording(app: RunningApp): Promise<void> {
  await app.find('#planner-root');
  await eventually(
    () => app.driver.executeScript<string>('return document.readyState + " " + location.href'),
    (state) => state === 'complete app://main/planner',
  );
  await app.driver.executeScript(RECORD_HOST_EVENTS, WATCHED);
}

const recorded = (app: RunningApp) => app.driver.executeScript<string[]>('return window.__hostEvents ?? null');
const settle = () => new Promise((r) => setTimeout(r, 500));

describe('the menu bar', () => {
  const home = new TempHome();
  let app: RunningApp;

  beforeAll(async () => {
    app = await launchVorlith(home);
    await startRecording(app);
  });
  afterAll(async () => {
    await app?.stop();
    home.dispose();
  });

  it('dispatches the chosen item\'s exact event in the page', async () => {
    pressKeys('ctrl+shift+t', 'ctrl+alt+t');
    expect(await eventually(() => recorded(app), (events) => events.length >= 2)).toEqual([
      'host-view-timeline',
      'host-add-track',
    ]);
  });

  it('keeps copy and paste working inside the page\'s text fields', async () => {
    await app.driver.executeScript(`
      const field = document.createElement('input');
      field.id = 'paste-probe';
      field.setAttribute('aria-label', 'Paste probe');
      field.value = 'hello';
      document.body.append(field);
      field.focus();`);
    pressKeys('ctrl+a', 'ctrl+c', 'End', 'ctrl+v');
    const value = () => app.driver.executeScript<string>('return document.getElementById("paste-probe").value');
    expect(await eventually(value, (v) => v === 'hellohello')).toBe('hellohello');
    await app.driver.executeScript('document.getElementById("paste-probe").remove()');
  });

  it('disables planner-only items when the planner is not shown, and New Project then goes to the planner', async () => {
    await app.driver.executeScript('window.__hostEvents = []; window.__samePage = true');
    await app.invoke('set_planner_menu_active', { active: false });
    pressKeys('ctrl+shift+t');
    await settle();
    expect(await recorded(app)).toEqual([]);
    pressKeys('ctrl+n');
    // The page is replaced by the planner: the marker set on this page is gone.
    await eventually(
      () => app.driver.executeScript<boolean>('return window.__samePage === true'),
      (same) => !same,
    );
    await startRecording(app);
    pressKeys('ctrl+n');
    expect(await eventually(() => recorded(app), (events) => events.length > 0)).toEqual(['host-file-new']);
  });
});

describe('configured shortcuts', () => {
  const home = new TempHome();
  afterAll(() => home.dispose());

  it('change the item\'s accelerator at once and survive a restart', async () => {
    let app = await launchVorlith(home);
    try {
      await startRecording(app);
      expect(await app.invoke('save_shortcuts', { config: { version: 2, view_timeline: 'CmdOrCtrl+Alt+Y' } })).toEqual({
        ok: true,
        value: null,
      });
      pressKeys('ctrl+shift+t', 'ctrl+alt+y');
      expect(await eventually(() => recorded(app), (events) => events.length > 0)).toEqual(['host-view-timeline']);
      await settle();
      expect(await recorded(app)).toEqual(['host-view-timeline']); // the old keys no longer open it
    } finally {
      await app.stop();
    }

    app = await launchVorlith(home);
    try {
      await startRecording(app);
      const config = await app.invoke('get_shortcuts');
      expect(config.ok && (config.value as Record<string, unknown>).view_timeline).toBe('CmdOrCtrl+Alt+Y');
      pressKeys('ctrl+alt+y');
      expect(await eventually(() => recorded(app), (events) => events.length > 0)).toEqual(['host-view-timeline']);
    } finally {
      await app.stop();
    }
  });
});
