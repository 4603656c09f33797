// What the arc side panels share of their list: the filter (type, status,
// characters) and the "By Character" grouping. Pure functions of the records.
import type { ArcRecord } from '../model/types';
import { namesOf } from './kinds';

export interface ArcPanelFilter<S extends string> {
  type: string;
  status: S | 'all';
  characters: readonly string[];
}

/** Every filter at "all". */
export const NO_ARC_FILTER: ArcPanelFilter<never> = { type: 'all', status: 'all', characters: [] };

/** Whether an element of status `status` shows under filter `f`: its type, its status and any ticked character must match. */
export function passesFilter<S extends string>(element: ArcRecord, status: S, f: ArcPanelFilter<S>): boolean {
  if (f.type !== 'all' && element['type'] !== f.type) return false;
  if (f.status !== 'all' && status !== f.status) return false;
  return f.characters.length === 0 || namesOf(element).some((n) => f.characters.includes(n));
}

/** The name of the "By Character" group of elements without a character. */
export const UNASSIGNED = 'Unassigned';

/** One group per name in order of first appearance; an element sits in each of its names, or in "Unassigned". */
export function groupByCharacter(elements: readonly ArcRecord[]): [string, ArcRecord[]][] {
  // Keyed by the writer's names: a map, so "__proto__" or "constructor" is a name like any other.
  const groups = new Map<string, ArcRecord[]>();
  for (const e of elements) {
    const names = [...new Set(namesOf(e))];
    for (const name of names.length > 0 ? names : [UNASSIGNED]) {
      const group = groups.get(name);
      if (group) group.push(e);
      else groups.set(name, [e]);
    }
  }
  return [...groups];
}

export interface StatusBox<S extends string> {
  status: S;
  /** The elements not of type "character", in list order. */
  plain: ArcRecord[];
  /** "By Character": one group per name in order of first appearance; an element sits in each of its names. */
  byCharacter: { name: string; elements: ArcRecord[] }[];
  characterCount: number;
  count: number;
}

/** The panel's boxes in status order (only those not empty), each with its elements grouped as the panel shows them. */
export function statusBoxes<S extends string>(list: readonly ArcRecord[], statuses: readonly S[], statusOf: (e: ArcRecord) => S, f: ArcPanelFilter<S>): StatusBox<S>[] {
  const shown = list.filter((e) => passesFilter(e, statusOf(e), f));
  const out: StatusBox<S>[] = [];
  for (const status of statuses) {
    const here = shown.filter((e) => statusOf(e) === status);
    if (here.length === 0) continue;
    const chars = here.filter((e) => e['type'] === 'character');
    out.push({ status, plain: here.filter((e) => e['type'] !== 'character'), byCharacter: groupByCharacter(chars).map(([name, elements]) => ({ name, elements })), characterCount: chars.length, count: here.length });
  }
  return out;
}

/** `text` cut to `n` characters, an ellipsis marking the cut. */
export const cut = (text: string, n: number): string => (text.length > n ? `${text.slice(0, n)}…` : text);
