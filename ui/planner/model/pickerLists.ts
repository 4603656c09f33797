// The board-wide names a scene's pickers offer (characters, locations, acts),
// shared by the scene card and the manuscript editor's header. Read when a
// picker opens, never on every draw.
import { characterColour } from './labels';
import type { Board, Project } from './types';

export interface PickerLists {
  characters: string[];
  locations: string[];
  acts: string[];
  colourOf(name: string): string;
}

/** Every character and location named in the project, sorted; the board's act zones (Act 1–3 when it has none). */
export function pickerLists(project: Project | null, board: Board | null): PickerLists {
  const records = project?.records;
  const chars = new Set<string>(records?.extraChars ?? []);
  const locations = new Set<string>(records?.extraLocations ?? []);
  for (const p of project?.planners ?? []) {
    for (const list of p.sceneChars ?? []) for (const c of list ?? []) chars.add(c);
    for (const outer of p.stackChars ?? []) for (const list of outer ?? []) for (const c of list ?? []) chars.add(c);
    for (const l of p.slotLocations ?? []) if (l) locations.add(l);
  }
  const colours = records?.charColors ?? {};
  return {
    characters: [...chars].sort((a, b) => a.localeCompare(b)),
    locations: [...locations].sort((a, b) => a.localeCompare(b)),
    acts: board && board.actZones.length > 0 ? [...board.actZones] : ['Act 1', 'Act 2', 'Act 3'],
    colourOf: (name) => characterColour(name, colours),
  };
}
