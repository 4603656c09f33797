// The engines' edits of the open project, each through the one edit entry
// point. Character and location records reach beyond the board on screen, so
// each edit's undo step brings back the whole project.
import { createPlaceholderScene } from '../arcs/placeholder';
import { activeBoard, replaceBoard } from '../model/project';
import type { Project } from '../model/types';
import { edit } from '../store/edit';
import type { PlannerState } from '../store/plannerStore';
import { addCharacter, deleteCharacter, entriesOfCharacter, renameCharacter, setEntries, setRecordValue, type EntryBook } from './cast';
import { linkScene, replaceEntry, type Entry } from './entries';
import { applyMentions, type Mention } from './mentions';
import { nameMap, own } from './nameMaps';

const WHOLE = { undo: 'project' } as const;

export function addCharacterCommand(state: PlannerState, name: string): PlannerState {
  return edit(state, (p) => addCharacter(p, name), WHOLE);
}

export function renameCharacterCommand(state: PlannerState, from: string, to: string): { state: PlannerState; error: string | null } {
  if (!state.project) return { state, error: null };
  const result = renameCharacter(state.project, from, to);
  if (result.error) return { state, error: result.error };
  return { state: edit(state, () => result.project, WHOLE), error: null };
}

export function deleteCharacterCommand(state: PlannerState, name: string): PlannerState {
  return edit(state, (p) => deleteCharacter(p, name), WHOLE);
}

export function setEntriesCommand(state: PlannerState, book: EntryBook, name: string, entries: readonly Entry[]): PlannerState {
  return edit(state, (p) => setEntries(p, book, name, entries), WHOLE);
}

/** Changes one entry (its date, text, links); a changed date reaches its linked scenes in the same step. */
export function updateEntryCommand(state: PlannerState, book: EntryBook, name: string, entry: Entry): PlannerState {
  if (!state.project) return state;
  const list = entriesOfCharacter(state.project.records, book, name);
  return setEntriesCommand(state, book, name, replaceEntry(list, entry));
}

export function setRecordCommand(state: PlannerState, record: 'charNotes' | 'charColors' | 'charPhotos', name: string, value: string | null): PlannerState {
  return edit(state, (p) => setRecordValue(p, record, name, value), WHOLE);
}

export function setBioFieldCommand(state: PlannerState, name: string, field: string, value: string): PlannerState {
  return edit(
    state,
    (p) => {
      const bio = own(p.records.charBios, name);
      const next = nameMap((typeof bio === 'object' && bio !== null ? bio : {}) as Record<string, unknown>);
      if (next[field] === value || (value === '' && next[field] === undefined)) return p;
      if (value === '') delete next[field];
      else next[field] = value;
      return setRecordValue(p, 'charBios', name, { ...next });
    },
    WHOLE,
  );
}

export function applyMentionsCommand(state: PlannerState, mentions: readonly Mention[]): PlannerState {
  return edit(state, (p) => replaceBoard(p, applyMentions(activeBoard(p), mentions)), WHOLE);
}

/**
 * A placeholder scene made from an entry, on the board on screen, linked to
 * the entry in the same step. `place` puts the linked entry back where it belongs.
 */
export function orphanSceneCommand(
  state: PlannerState,
  title: string,
  entry: Entry,
  characters: readonly string[] | null,
  /** The entry as it stands in a project (the insert may have moved its links). */
  current: (project: Project) => Entry | null,
  place: (project: Project, linked: Entry) => Project,
): PlannerState {
  return edit(
    state,
    (p) => {
      const boardId = activeBoard(p).id;
      const made = createPlaceholderScene(p, boardId, { title, premise: entry.text, characters, linkType: 'scene', ...(entry.date ? { date: entry.date } : {}) });
      if (!made) return p;
      const now = current(made.project) ?? entry;
      return place(made.project, linkScene(now, boardId, made.slot, p.projectId));
    },
    WHOLE,
  );
}
