import { describe, expect, it } from 'vitest';
import { canonicalCombination, combinationOf, shownKeys, type KeyPress } from '../../frame/keys';
import {
  canSave,
  closedEditor,
  combinationRecorded,
  configLoaded,
  openEditor,
  resetSucceeded,
  shortcutCleared,
  toggleRecording,
  type ShortcutEditorState,
} from './shortcutEditor';
import { SHORTCUT_FIELDS, shortcutSections, type ShortcutsConfig } from './shortcutFields';

const defaults = {
  version: 2,
  view_locations: 'CmdOrCtrl+Shift+L',
  view_sq: null,
  view_kn: 'CmdOrCtrl+Shift+K',
  view_pp: 'CmdOrCtrl+Shift+P',
  view_timeline: 'CmdOrCtrl+Shift+T',
  view_wc: 'CmdOrCtrl+Shift+W',
  view_notes: 'CmdOrCtrl+Shift+N',
  view_pomodoro: 'CmdOrCtrl+Shift+R',
  view_starter: 'CmdOrCtrl+Shift+B',
  view_compact: 'CmdOrCtrl+Shift+F',
  view_waveform: 'CmdOrCtrl+Shift+E',
  view_dashboard: 'CmdOrCtrl+D',
  toggle_dark: null,
  add_board: 'CmdOrCtrl+Alt+B',
  add_track: 'CmdOrCtrl+Alt+T',
  add_char: 'CmdOrCtrl+Alt+C',
  add_location: 'CmdOrCtrl+Alt+L',
  add_pp: 'CmdOrCtrl+Alt+P',
  add_sq: 'CmdOrCtrl+Alt+Q',
  add_kn: 'CmdOrCtrl+Alt+K',
  add_beat_before: 'CmdOrCtrl+Alt+Left',
  add_beat_after: 'CmdOrCtrl+Alt+Right',
  add_beat_to_stack: 'CmdOrCtrl+Alt+S',
  char_profiles: 'CmdOrCtrl+Alt+Shift+C',
  char_cmm_matrix: 'CmdOrCtrl+Alt+Shift+M',
  char_cmm_tree: 'CmdOrCtrl+Alt+Shift+T',
  nav_planner: 'CmdOrCtrl+1',
  nav_atlas: 'CmdOrCtrl+2',
  nav_clinic: 'CmdOrCtrl+3',
  nav_index: 'CmdOrCtrl+4',
  file_export: 'CmdOrCtrl+E',
  help_probe: null,
} satisfies ShortcutsConfig;

const press = (key: string, mods: Partial<KeyPress> = {}): KeyPress => ({
  key,
  metaKey: false,
  ctrlKey: false,
  altKey: false,
  shiftKey: false,
  ...mods,
});

function loadedEditor(): ShortcutEditorState {
  return configLoaded(openEditor(closedEditor), defaults);
}

function record(state: ShortcutEditorState, name: keyof ShortcutsConfig & string, key: KeyPress): ShortcutEditorState {
  return combinationRecorded(toggleRecording(state, name as never), combinationOf(key));
}

describe('accelerator texts', () => {
  it('shows combinations the Linux way, spelled out with Ctrl standing for CmdOrCtrl', () => {
    const cases: [string, string][] = [
      ['CmdOrCtrl+Alt+Shift+C', 'Ctrl+Alt+Shift+C'],
      ['CmdOrCtrl+Shift+Alt+M', 'Ctrl+Alt+Shift+M'],
      ['CmdOrCtrl+Shift+L', 'Ctrl+Shift+L'],
      ['CmdOrCtrl+Comma', 'Ctrl+,'],
      ['Ctrl+Alt+Left', 'Ctrl+Alt+Left'],
      ['CmdOrCtrl+z', 'Ctrl+Z'],
    ];
    for (const [accelerator, shown] of cases) expect(shownKeys(accelerator), accelerator).toBe(shown);
  });

  it('records the modifiers in a fixed order and names keys', () => {
    const cases: [KeyPress, string | null][] = [
      [press('k', { ctrlKey: true, shiftKey: true }), 'CmdOrCtrl+Shift+K'],
      [press('/', { ctrlKey: true }), 'CmdOrCtrl+Slash'],
      [press(' ', { altKey: true, ctrlKey: true }), 'CmdOrCtrl+Alt+Space'],
      [press('ArrowLeft', { ctrlKey: true, altKey: true }), 'CmdOrCtrl+Alt+Left'],
      [press('F5', { shiftKey: true }), 'Shift+F5'],
      [press('k'), null], // no modifier: nothing is recorded
      [press('Shift', { shiftKey: true }), null], // a modifier on its own
    ];
    for (const [key, expected] of cases) expect(combinationOf(key)).toBe(expected);
  });

  it('compares combinations with their modifiers normalised', () => {
    expect(canonicalCombination('CmdOrCtrl+Shift+Alt+M')).toBe(canonicalCombination('CmdOrCtrl+Alt+Shift+M'));
    expect(canonicalCombination('ctrl+shift+k')).toBe('CmdOrCtrl+Shift+K');
    expect(canonicalCombination('CmdOrCtrl+K')).not.toBe(canonicalCombination('CmdOrCtrl+Shift+K'));
  });
});

describe('the shortcut editor', () => {
  it('groups the commands by section in the order they first occur', () => {
    expect(shortcutSections().map((s) => s.title)).toEqual(['View', 'Add', 'Characters', 'Navigate', 'File', 'Help']);
    expect(SHORTCUT_FIELDS).toHaveLength(32);
  });

  it('refuses reserved combinations and keeps the value', () => {
    const state = record(loadedEditor(), 'view_sq', press('S', { ctrlKey: true, shiftKey: true }));
    expect(state.errors.view_sq).toBe('Reserved by macOS or Vorlith');
    expect(state.edited?.view_sq).toBeNull();
    expect(state.recording).toBeNull();
  });

  it('refuses a combination another command has, however its modifiers are ordered', () => {
    let state = record(loadedEditor(), 'view_sq', press('K', { ctrlKey: true, shiftKey: true }));
    expect(state.errors.view_sq).toBe('Already used by Story Knowledge');
    // The default "CmdOrCtrl+Alt+Shift+M" written the other way round is still taken.
    state = configLoaded(state, { ...defaults, char_cmm_matrix: 'CmdOrCtrl+Shift+Alt+M' });
    state = record(state, 'help_probe', press('M', { ctrlKey: true, altKey: true, shiftKey: true }));
    expect(state.errors.help_probe).toBe('Already used by Conflicts & Connections');
  });

  it('offers Save only for a change without errors', () => {
    let state = loadedEditor();
    expect(canSave(state)).toBe(false);
    state = record(state, 'view_sq', press('J', { ctrlKey: true, altKey: true }));
    expect(state.edited?.view_sq).toBe('CmdOrCtrl+Alt+J');
    expect(canSave(state)).toBe(true);
    state = record(state, 'help_probe', press('K', { ctrlKey: true, shiftKey: true }));
    expect(canSave(state)).toBe(false); // a duplicate blocks saving …
    state = shortcutCleared(state, 'help_probe');
    expect(canSave(state)).toBe(true); // … until that row is cleared
    state = resetSucceeded(state, defaults);
    expect(canSave(state)).toBe(false);
    expect(state.errors).toEqual({});
  });

  it('ignores a plain key and keeps recording', () => {
    const recording = toggleRecording(loadedEditor(), 'view_sq');
    const after = combinationRecorded(recording, combinationOf(press('k')));
    expect(after).toBe(recording);
    expect(toggleRecording(after, 'view_sq').recording).toBeNull();
  });
});
