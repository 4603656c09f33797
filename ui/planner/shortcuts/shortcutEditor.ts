import { canonicalCombination } from '../../frame/keys';
import { RESERVED_COMBINATIONS, SHORTCUT_FIELDS, type ShortcutName, type ShortcutsConfig } from './shortcutFields';

export const RESERVED_MESSAGE = 'Reserved by macOS or Vorlith';
export const ALREADY_USED_PREFIX = 'Already used by ';

export interface ShortcutEditorState {
  open: boolean;
  loading: boolean;
  /** What the shell has. */
  saved: ShortcutsConfig | null;
  /** What the user is changing. */
  edited: ShortcutsConfig | null;
  errors: Partial<Record<ShortcutName, string>>;
  recording: ShortcutName | null;
  savedNoticeVisible: boolean;
}

export const closedEditor: ShortcutEditorState = {
  open: false,
  loading: false,
  saved: null,
  edited: null,
  errors: {},
  recording: null,
  savedNoticeVisible: false,
};

export function openEditor(state: ShortcutEditorState): ShortcutEditorState {
  if (state.open) return state;
  return { ...closedEditor, open: true, loading: true };
}

/** The shell's configuration arrived, or null when it could not be read. */
export function configLoaded(state: ShortcutEditorState, config: ShortcutsConfig | null): ShortcutEditorState {
  return { ...state, loading: false, saved: config, edited: config };
}

export function toggleRecording(state: ShortcutEditorState, name: ShortcutName): ShortcutEditorState {
  return { ...state, recording: state.recording === name ? null : name };
}

export function stopRecording(state: ShortcutEditorState): ShortcutEditorState {
  return state.recording === null ? state : { ...state, recording: null };
}

const RESERVED = new Set<string>(RESERVED_COMBINATIONS.map(canonicalCombination));

/** The recording row receives a combination (null: the press records nothing). */
export function combinationRecorded(state: ShortcutEditorState, combination: string | null): ShortcutEditorState {
  const name = state.recording;
  if (name === null || combination === null || state.edited === null) return state;
  const wanted = canonicalCombination(combination);
  if (RESERVED.has(wanted)) {
    return { ...state, recording: null, errors: { ...state.errors, [name]: RESERVED_MESSAGE } };
  }
  const edited = state.edited;
  const holder = SHORTCUT_FIELDS.find((field) => {
    const value = edited[field.name];
    return field.name !== name && value !== null && canonicalCombination(value) === wanted;
  });
  if (holder) {
    return { ...state, recording: null, errors: { ...state.errors, [name]: ALREADY_USED_PREFIX + holder.label } };
  }
  const errors = { ...state.errors };
  delete errors[name];
  return { ...state, recording: null, errors, edited: { ...edited, [name]: combination } };
}

export function shortcutCleared(state: ShortcutEditorState, name: ShortcutName): ShortcutEditorState {
  if (state.edited === null) return state;
  const errors = { ...state.errors };
  delete errors[name];
  return { ...state, recording: state.recording === name ? null : state.recording, errors, edited: { ...state.edited, [name]: null } };
}

export function saveSucceeded(state: ShortcutEditorState): ShortcutEditorState {
  return { ...state, saved: state.edited, savedNoticeVisible: true };
}

export function savedNoticeExpired(state: ShortcutEditorState): ShortcutEditorState {
  return state.savedNoticeVisible ? { ...state, savedNoticeVisible: false } : state;
}

export function resetSucceeded(state: ShortcutEditorState, defaults: ShortcutsConfig): ShortcutEditorState {
  return { ...state, saved: defaults, edited: defaults, errors: {}, recording: null };
}

export function closeEditor(): ShortcutEditorState {
  return closedEditor;
}

function sameConfig(a: ShortcutsConfig | null, b: ShortcutsConfig | null): boolean {
  if (a === null || b === null) return a === b;
  return a.version === b.version && SHORTCUT_FIELDS.every((field) => a[field.name] === b[field.name]);
}

/** "Save" is offered only for a real change with no row in error. */
export function canSave(state: ShortcutEditorState): boolean {
  return state.edited !== null && !sameConfig(state.saved, state.edited) && Object.keys(state.errors).length === 0;
}
