// New arc records and character entries made from a scene: a story question
// raised there, a plant planted there, a knowledge item introduced there, a
// fact or backstory entry that names the scene. Pure: each returns new records
// for the edit entry point; the panels that list them are their own features.
import { newId } from './ids';
import type { ArcRecord, ProjectRecords } from './types';

export const QUESTION_TYPES = [
  { type: 'central', label: 'Central', color: '#f59e0b' },
  { type: 'theme', label: 'Theme', color: '#fb7185' },
  { type: 'subplot', label: 'Sub Plot', color: '#a78bfa' },
  { type: 'character', label: 'Character', color: '#3b82f6' },
] as const;

export const PLANT_TYPES = [
  { type: 'object', label: 'Object', color: '#0d9488' },
  { type: 'phrase', label: 'Phrase', color: '#ea580c' },
  { type: 'information', label: 'Information', color: '#3b82f6' },
  { type: 'character', label: 'Character', color: '#8b5cf6' },
  { type: 'symbol', label: 'Symbol', color: '#f43f5e' },
  { type: 'event', label: 'Event', color: '#ef4444' },
  { type: 'location', label: 'Location', color: '#10b981' },
] as const;

export const KNOWLEDGE_TYPES = [
  { type: 'reveal', label: 'Reveal', color: '#3b82f6' },
  { type: 'confession', label: 'Confession', color: '#ec4899' },
  { type: 'realisation', label: 'Realisation', color: '#f59e0b' },
  { type: 'misdirection', label: 'Misdirection', color: '#ef4444' },
  { type: 'correction', label: 'Correction', color: '#22c55e' },
  { type: 'reframe', label: 'Reframe', color: '#a78bfa' },
  { type: 'foreshadowing', label: 'Foreshadowing', color: '#fb923c' },
  { type: 'unreliable-narrator', label: 'Unreliable Narrator', color: '#64748b' },
] as const;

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

export function addStoryQuestion(records: ProjectRecords, text: string, type: string, at: ScenePosition, id = newId('storyQuestion')): { records: ProjectRecords; record: ArcRecord } {
  const record: ArcRecord = { id, text, type, status: 'open', raisedAt: at.slot, answeredAt: null, stages: [], notes: '', stackIdx: null, plannerIds: [at.boardId] };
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
  return records.storyQuestions.filter((q) => q['status'] !== 'dropped' && (q['raisedAt'] === slot || q['answeredAt'] === slot || (Array.isArray(q['stages']) && q['stages'].includes(slot))));
}

export function plantsAt(records: ProjectRecords, slot: number): ArcRecord[] {
  return records.plantPayoffs.filter((p) => p['status'] !== 'dropped' && (p['plantedAt'] === slot || p['payoffAt'] === slot || (Array.isArray(p['appearances']) && p['appearances'].includes(slot))));
}
