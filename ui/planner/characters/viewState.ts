// What the Character Engine remembers while the planner is open: whether it is
// wide, the chosen character, its tab, the board filter, the canvas and the
// scan dialog. Not project data: no undo step, nothing saved.
import { viewKey } from '../store/views';
import type { EngineViewBase } from './engineWiring';

export type CharacterTab = 'bio' | 'facts' | 'backstory' | 'motivations';

export interface CharacterView extends EngineViewBase {
  tab: CharacterTab;
  /** The board character filter: names whose scenes the board highlights. */
  filter: string[];
  canvas: boolean;
  scanning: boolean;
}

export const initialCharacterView: CharacterView = { wide: false, chosen: null, tab: 'motivations', filter: [], canvas: false, scanning: false };

export const CHARACTER_VIEW = viewKey<CharacterView>('characters', initialCharacterView, () => initialCharacterView);

/** Closing clears the choice (and the canvas). */
export const closedView = (v: CharacterView): CharacterView => ({ ...v, chosen: null, canvas: false });

/** A click on a name: narrow, it chooses and widens; wide, it chooses or clears the choice. */
export function clickName(v: CharacterView, name: string): CharacterView {
  if (!v.wide) return { ...v, wide: true, chosen: name };
  return { ...v, chosen: v.chosen === name ? null : name };
}

export function toggleFilter(v: CharacterView, name: string): CharacterView {
  return { ...v, filter: v.filter.includes(name) ? v.filter.filter((n) => n !== name) : [...v.filter, name] };
}

export function renamedInView(v: CharacterView, from: string, to: string): CharacterView {
  return { ...v, chosen: v.chosen === from ? to : v.chosen, filter: v.filter.map((n) => (n === from ? to : n)) };
}

export function deletedInView(v: CharacterView, name: string): CharacterView {
  return { ...v, chosen: v.chosen === name ? null : v.chosen, filter: v.filter.filter((n) => n !== name) };
}
