// Which scene the editor holds, and where its text lives. A scene is known by
// its board and its beat id (the hidden marker at the start of its text), not by
// its position alone: an insert before it moves it, and its words must follow.
import { beatIdOf, beatMarker, stripBeatMarker, visibleText } from '../history/sceneVersions';
import { BUILT_IN } from '../model/cards';
import { encodeTimeCraft, parseTimeCraft } from '../model/encodings';
import type { Board, CardId } from '../model/types';

/** A slot (stack −1) or a stack entry. */
export interface ScenePlace {
  slot: number;
  stack: number;
}

/** What the editor is bound to. */
export interface SceneRef extends ScenePlace {
  boardId: string;
  beatId: string;
  /** Time Craft cards keep their fields in the text: only the notes field is prose. */
  field: 'prose' | 'timeCraftNotes';
}

export function cardAt(board: Board, place: ScenePlace): CardId | null {
  if (place.stack < 0) return board.slotIds[place.slot] ?? null;
  return board.slotStacks[place.slot]?.[place.stack] ?? null;
}

/** How a card's text opens: as prose, as the Time Craft notes field, or not at all (a Note/List keeps a list, a Chapter Header no text). */
export function fieldOf(card: CardId | null): SceneRef['field'] | null {
  if (card === BUILT_IN.noteList || card === BUILT_IN.chapterHeader) return null;
  return card === BUILT_IN.timeCraft ? 'timeCraftNotes' : 'prose';
}

export function rawTextAt(board: Board, place: ScenePlace): string | null {
  if (place.stack < 0) return board.notes[place.slot] ?? null;
  return board.stackNotes?.[place.slot]?.[place.stack] ?? null;
}

/** The editable text of a place: the whole text, or a Time Craft card's notes. */
export function sceneTextAt(board: Board, place: ScenePlace, field: SceneRef['field']): string {
  const raw = rawTextAt(board, place) ?? '';
  return field === 'timeCraftNotes' ? parseTimeCraft(raw).notes : raw;
}

function withRawText(board: Board, place: ScenePlace, text: string): Board {
  if (place.stack < 0) {
    if (board.notes[place.slot] === text) return board;
    const notes = board.notes.slice();
    notes[place.slot] = text;
    return { ...board, notes };
  }
  const outer = (board.stackNotes ?? board.slotIds.map(() => null)).slice();
  const size = board.slotStacks[place.slot]?.length ?? 0;
  const inner = (outer[place.slot] ?? Array.from({ length: size }, () => null)).slice();
  while (inner.length < size) inner.push(null);
  if (inner[place.stack] === text) return board;
  inner[place.stack] = text;
  outer[place.slot] = inner;
  return { ...board, stackNotes: outer };
}

/** Writes the editable text back into its place (a Time Craft card's other fields kept). The same board when nothing changes. */
export function withSceneText(board: Board, place: ScenePlace, field: SceneRef['field'], text: string): Board {
  if (field === 'timeCraftNotes') {
    const raw = rawTextAt(board, place) ?? '';
    return withRawText(board, place, encodeTimeCraft({ ...parseTimeCraft(raw), notes: text }));
  }
  return withRawText(board, place, text);
}

/** Every place of the board that holds text, slots in order, each followed by its stack entries. */
export function* places(board: Board): Generator<ScenePlace> {
  for (let slot = 0; slot < board.slotIds.length; slot++) {
    yield { slot, stack: -1 };
    const stack = board.slotStacks[slot];
    if (stack) for (let j = 0; j < stack.length; j++) yield { slot, stack: j };
  }
}

/**
 * Where the scene is now: its old place when the marker is still there, else
 * wherever its marker went; its old place again when the text never had one
 * (nothing was typed yet). Null when the scene is gone.
 */
export function locateScene(board: Board, ref: SceneRef): ScenePlace | null {
  const here = beatIdOf(sceneTextAt(board, ref, ref.field));
  if (here === ref.beatId) return { slot: ref.slot, stack: ref.stack };
  for (const place of places(board)) {
    if (fieldOf(cardAt(board, place)) === null) continue;
    const field = fieldOf(cardAt(board, place)) as SceneRef['field'];
    if (beatIdOf(sceneTextAt(board, place, field)) === ref.beatId) return place;
  }
  // A text with no marker anywhere: the scene was never written, so it cannot have been followed.
  return here === null && ref.slot < board.slotIds.length && cardAt(board, ref) !== null ? { slot: ref.slot, stack: ref.stack } : null;
}

/**
 * The text as written back. While the scene is open it always carries its
 * marker (so it can be followed); the final write leaves the marker off an
 * empty text without story tags, unless the scene opened with one (its versions
 * must stay reachable).
 */
export function savedText(html: string, beatId: string, keepMarker: boolean): string {
  const text = stripBeatMarker(html);
  const hasTag = /\bdata-bm-type\s*=/.test(text);
  return keepMarker || hasTag || visibleText(text) !== '' ? beatMarker(beatId) + text : text;
}

/** One stop of previous/next: every slot in order, each followed by its stack entries; Chapter Headers, Note/List and Time Craft cards are skipped. */
export interface NavigationStop extends ScenePlace {
  title: string;
}

export function navigationSequence(board: Board, cardName: (card: CardId) => string | null = () => null): NavigationStop[] {
  const stops: NavigationStop[] = [];
  for (const place of places(board)) {
    const card = cardAt(board, place);
    if (card === null || fieldOf(card) !== 'prose') continue;
    if (place.stack < 0) {
      stops.push({ ...place, title: board.titles[place.slot] || `Scene ${place.slot + 1}` });
    } else {
      const title = board.stackTitles?.[place.slot]?.[place.stack] || cardName(card) || `Stack ${place.stack + 1}`;
      stops.push({ ...place, title });
    }
  }
  return stops;
}

/** The neighbour of a place in the sequence; null at either end or when the place is not in it. */
export function neighbour(stops: readonly NavigationStop[], place: ScenePlace, delta: -1 | 1): NavigationStop | null {
  const at = stops.findIndex((s) => s.slot === place.slot && s.stack === place.stack);
  if (at >= 0) return stops[at + delta] ?? null;
  // A place outside the sequence (a Time Craft card's notes): its neighbours by position.
  const order = (s: ScenePlace): number => s.slot * 100000 + (s.stack + 1);
  const here = order(place);
  return delta > 0 ? (stops.find((s) => order(s) > here) ?? null) : ([...stops].reverse().find((s) => order(s) < here) ?? null);
}

/** The editor's title for a place: slot title, else stack title, else the card name. */
export function sceneTitle(board: Board, place: ScenePlace, cardName: (card: CardId) => string | null = () => null): string {
  const card = cardAt(board, place);
  if (card === BUILT_IN.timeCraft) {
    const raw = rawTextAt(board, place) ?? '';
    const title = place.stack < 0 ? board.titles[place.slot] : board.stackTitles?.[place.slot]?.[place.stack];
    return title || parseTimeCraft(raw).subtype || 'Time Craft Notes';
  }
  const title = place.stack < 0 ? board.titles[place.slot] : (board.stackTitles?.[place.slot]?.[place.stack] ?? board.titles[place.slot]);
  return title || (card !== null ? cardName(card) : null) || 'Scene Notes';
}

export { beatIdOf, stripBeatMarker };
