// New arc records and character entries made from a scene: a story question
// raised there (with the questions' own defaults for the scene editor), a plant
// planted there, a knowledge item introduced there, a fact or backstory entry
// that names the scene. Pure: each returns new records for the edit entry
// point; the panels that list them are their own features.
import { KNOWLEDGE_ITEM, namesSlot, PLANT, STORY_QUESTION, type ArcKind } from '../arcs/kinds';
import { newQuestion } from '../questions/model';
import { newId } from '../model/ids';
import type { ArcRecord, ProjectRecords } from '../model/types';

/** The types of each kind as the menus list them: value, label, colour. */
const typesOf = (kind: ArcKind) => kind.types.map((t) => ({ type: t.value, label: t.label, color: t.color }));
export const QUESTION_TYPES = typesOf(STORY_QUESTION);
export const PLANT_TYPES = typesOf(PLANT);
export const KNOWLEDGE_TYPES = typesOf(KNOWLEDGE_ITEM);

export const FACT_CATEGORIES = [
  { type: 'beliefs', label: 'Beliefs', color: '#8b5cf6' },
  { type: 'events', label: 'Events', color: '#0ea5e9' },
  { type: 'experiences', label: 'Experiences', color: '#10b981' },
  { type: 'habits', label: 'Habits', color: '#6366f1' },
  { type: 'health', label: 'Health', color: '#ef4444' },
  { type: 'knowledge', label: 'Knowledge/Lack of', color: '#f59e0b' },
  { type: 'mistakes', label: 'Mistakes', color: '#f97316' },
  { type: 'personality', label: 'Personality', color: '#ec4899' },
  { type: 'preferences', label: 'Preferences', color: '#14b8a6' },
  { type: 'relationships', label: 'Relationships', color: '#3b82f6' },
  { type: 'secrets', label: 'Secrets', color: '#dc2626' },
  { type: 'skills', label: 'Skills', color: '#84cc16' },
  { type: 'witnessed', label: 'Witnessed', color: '#94a3b8' },
] as const;

export const BACKSTORY_CATEGORIES = [
  { type: 'childhood', label: 'Childhood/Upbringing', color: '#f59e0b' },
  { type: 'education', label: 'Education', color: '#6366f1' },
  { type: 'expectations', label: 'Expectations', color: '#0ea5e9' },
  { type: 'family', label: 'Family', color: '#10b981' },
  { type: 'formative-event', label: 'Formative Event', color: '#8b5cf6' },
  { type: 'obligations', label: 'Obligations', color: '#f97316' },
  { type: 'past-relationship', label: 'Past Relationship', color: '#ec4899' },
  { type: 'trauma', label: 'Trauma', color: '#ef4444' },
  { type: 'turning-point', label: 'Turning Point', color: '#14b8a6' },
] as const;

export interface ScenePosition {
  boardId: string;
  slot: number;
  /** The stack entry, or null for the slot itself. */
  stack: number | null;
}

export function typeColor(list: readonly { type: string; color: string }[], type: string, fallback: string): string {
  return list.find((t) => t.type === type)?.color ?? fallback;
}

export function addStoryQuestion(records: ProjectRecords, text: string, type: string, at: ScenePosition, id?: string): { records: ProjectRecords; record: ArcRecord } {
  const made = newQuestion('scene-editor', { text, type, slot: at.slot, boardId: at.boardId });
  const record = id ? { ...made, id } : made;
  return { records: { ...records, storyQuestions: [...records.storyQuestions, record] }, record };
}

export function addPlant(records: ProjectRecords, name: string, type: string, at: ScenePosition, id = newId('plant')): { records: ProjectRecords; record: ArcRecord } {
  const record: ArcRecord = { id, name, type, status: 'open', plantedAt: at.slot, payoffAt: null, appearances: [], notes: '', charNames: null, stackIdx: null, plannerIds: [at.boardId] };
  return { records: { ...records, plantPayoffs: [...records.plantPayoffs, record] }, record };
}

/** A knowledge item introduced at the scene: named by the text cut to 60 characters, the whole text its notes. */
export function addKnowledge(records: ProjectRecords, text: string, type: string, at: ScenePosition, id = newId('knowledge')): { records: ProjectRecords; record: ArcRecord } {
  const name = text.length > 60 ? `${text.slice(0, 60)}…` : text;
  const record: ArcRecord = { id, name, type, status: 'open', raisedAt: at.slot, resolvedAt: null, stages: [at.slot], notes: text, charNames: null, stackIdx: at.stack, plannerIds: [at.boardId] };
  return { records: { ...records, knowledgeItems: [...records.knowledgeItems, record] }, record };
}

export interface CharacterEntry {
  id: string;
  category: string;
  text: string;
  sceneRefs: number[];
}

/** An entry id: milliseconds, a hyphen, random base-36 digits. */
export function entryId(now: number = Date.now(), random: () => number = Math.random): string {
  return newId('entry', now, random);
}

/** A fact or backstory entry of a character that references the scene's slot. */
export function addCharacterEntry(records: ProjectRecords, kind: 'charFacts' | 'charBackstory', name: string, category: string, text: string, slot: number, id = entryId()): { records: ProjectRecords; entry: CharacterEntry } {
  const entry: CharacterEntry = { id, category, text: text.trim(), sceneRefs: [slot] };
  const list = records[kind][name];
  const entries = Array.isArray(list) ? [...(list as unknown[]), entry] : [entry];
  return { records: { ...records, [kind]: { ...records[kind], [name]: entries } }, entry };
}

/** The not-dropped questions whose start, close or a step is this slot. */
export function questionsAt(records: ProjectRecords, slot: number): ArcRecord[] {
  return records.storyQuestions.filter((q) => q['status'] !== 'dropped' && namesSlot(STORY_QUESTION, q, slot));
}

/** The not-dropped plants planted, paid off or appearing at this slot. */
export function plantsAt(records: ProjectRecords, slot: number): ArcRecord[] {
  return records.plantPayoffs.filter((p) => p['status'] !== 'dropped' && namesSlot(PLANT, p, slot));
}
