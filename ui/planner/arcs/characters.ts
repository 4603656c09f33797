// A character renamed or deleted everywhere is renamed or deleted in the
// `charNames` of every arc element. Names match exactly.
import type { ArcRecord, ProjectRecords } from '../model/types';
import type { ArcListKey } from './kinds';

const ARC_LISTS: readonly ArcListKey[] = ['storyQuestions', 'knowledgeItems', 'plantPayoffs'];

function mapNames(records: ProjectRecords, change: (names: string[]) => string[] | null): ProjectRecords {
  let next = records;
  for (const key of ARC_LISTS) {
    let changed = false;
    const list = records[key].map((e): ArcRecord => {
      const names = e['charNames'];
      if (!Array.isArray(names)) return e;
      const out = change(names as string[]);
      if (out === null) return e;
      changed = true;
      return { ...e, charNames: out };
    });
    if (changed) next = { ...next, [key]: list };
  }
  return next;
}

export function renameCharacterInArcs(records: ProjectRecords, from: string, to: string): ProjectRecords {
  if (from === to) return records;
  return mapNames(records, (names) => (names.includes(from) ? [...new Set(names.map((n) => (n === from ? to : n)))] : null));
}

export function deleteCharacterFromArcs(records: ProjectRecords, name: string): ProjectRecords {
  return mapNames(records, (names) => (names.includes(name) ? names.filter((n) => n !== name) : null));
}
