// Locations as the engine changes them: profiles of entries, notes and a photo,
// adding and removing a name on every board, and the scenes that use it.
import { locationList } from '../export/cast';
import type { Board, Project, StackList } from '../model/types';
import { entriesOf, writeLinkedDates, type Entry } from '../characters/entries';
import { own, withKey, withoutKey } from '../characters/nameMaps';
import { acceptedPhoto } from '../characters/photos';

export { locationList };

export interface LocationProfile {
  entries: Entry[];
  notes: string;
  photo: string | null;
}

export function profileOf(project: Project, name: string): LocationProfile {
  const raw = own(project.records.locationProfiles, name);
  const p = (typeof raw === 'object' && raw !== null ? raw : {}) as Record<string, unknown>;
  return { entries: entriesOf(p['entries']), notes: typeof p['notes'] === 'string' ? p['notes'] : '', photo: acceptedPhoto(p['photo']) };
}

/** Replaces the profile; changed entry dates reach the scenes they link first. */
export function setProfile(project: Project, name: string, profile: LocationProfile): Project {
  const dated = writeLinkedDates(project, profileOf(project, name).entries, profile.entries);
  return { ...dated, records: { ...dated.records, locationProfiles: withKey<unknown>(dated.records.locationProfiles, name, profile) } };
}

export function addLocation(project: Project, name: string): Project {
  const trimmed = name.trim();
  if (trimmed === '' || locationList(project).includes(trimmed)) return project;
  return { ...project, records: { ...project.records, extraLocations: [...project.records.extraLocations, trimmed] } };
}

/** Slots of the board whose location is `name`. */
export function slotsAt(board: Board, name: string): number[] {
  const out: number[] = [];
  (board.slotLocations ?? []).forEach((l, s) => {
    if (l === name) out.push(s);
  });
  return out;
}

function clearStacks(list: StackList<string | null>[] | null, name: string): StackList<string | null>[] | null {
  if (!list || !list.some((inner) => inner?.includes(name))) return list;
  return list.map((inner) => (inner?.includes(name) ? inner.map((l) => (l === name ? null : l)) : inner));
}

/**
 * Removes a location: its profile, its place in the added names, and every
 * scene and stack entry that stands there, on every board.
 */
export function removeLocation(project: Project, name: string): Project {
  const planners = project.planners.map((board) => {
    const slots = board.slotLocations?.includes(name) ? board.slotLocations.map((l) => (l === name ? null : l)) : board.slotLocations;
    const stacks = clearStacks(board.stackLocations, name);
    return slots === board.slotLocations && stacks === board.stackLocations ? board : { ...board, slotLocations: slots, stackLocations: stacks };
  });
  const records = {
    ...project.records,
    extraLocations: project.records.extraLocations.filter((l) => l !== name),
    locationProfiles: withoutKey(project.records.locationProfiles, name),
  };
  return { ...project, planners, records };
}

/** What removing a location takes, for the dialog. */
export function removalSummary(project: Project, name: string): { entries: number; linkedScenes: number; scenesUsing: number } {
  const profile = profileOf(project, name);
  const linked = new Set(profile.entries.flatMap((e) => (e.sceneRefs ?? []).map((r) => `${e.sceneBoard ?? ''}:${r}`)));
  const scenesUsing = project.planners.reduce((n, b) => n + slotsAt(b, name).length + (b.stackLocations ?? []).flat().filter((l) => l === name).length, 0);
  return { entries: profile.entries.length, linkedScenes: linked.size, scenesUsing };
}
