// The editor header's metadata strip: the open scene's story date, act,
// chapter, location and characters, read from the board as it is now and
// written back at once, to wherever the scene sits then.
import { withEntryValue, withStackValue } from '../board/stackEntries';
import { withSlotValues } from '../board/operations';
import { chapterTagAt, setChapterTag } from '../model/chapters';
import { replaceBoard } from '../model/project';
import type { Board, Project } from '../model/types';
import type { ScenePlace } from './scenes';

export interface SceneMeta {
  date: string | null;
  act: string | null;
  chapter: string | null;
  location: string | null;
  characters: readonly string[];
}

export type MetaField = keyof SceneMeta;

const NO_CHARACTERS: readonly string[] = [];

export function sceneMeta(board: Board, place: ScenePlace): SceneMeta {
  const slot = place.stack < 0;
  const entry = <T,>(slotList: (T | null)[] | null, stackList: ((T | null)[] | null)[] | null): T | null =>
    (slot ? slotList?.[place.slot] : stackList?.[place.slot]?.[place.stack]) ?? null;
  return {
    date: entry(board.slotDateValues, board.stackDateValues),
    act: entry(board.slotActTags, board.stackActTags),
    chapter: chapterTagAt(board, place),
    location: entry(board.slotLocations, board.stackLocations),
    characters: entry(board.sceneChars, board.stackChars) ?? NO_CHARACTERS,
  };
}

/** Two readings of the strip are the same (the header redraws only when one differs). */
export function sameMeta(a: SceneMeta | null, b: SceneMeta | null): boolean {
  if (a === null || b === null) return a === b;
  return a.date === b.date && a.act === b.act && a.chapter === b.chapter && a.location === b.location && a.characters.length === b.characters.length && a.characters.every((c, i) => b.characters[i] === c);
}

/** The project with one field of the scene set; the same project when nothing changes. The chapter is set directly (registered, no conflict check). */
export function withSceneMeta<F extends MetaField>(project: Project, boardId: string, place: ScenePlace, field: F, value: SceneMeta[F]): Project {
  if (field === 'chapter') return setChapterTag(project, boardId, place, value as string | null);
  const board = project.planners.find((b) => b.id === boardId);
  if (!board || place.slot >= board.slotIds.length) return project;
  const next = ((): Board => {
    switch (field) {
      case 'date':
        if (sceneMeta(board, place).date === value) return board;
        return place.stack < 0 ? withSlotValues(board, place.slot, { slotDateValues: value }) : withStackValue(board, place.slot, place.stack, 'stackDateValues', value);
      case 'characters': {
        const list = value as readonly string[];
        return withEntryValue(board, place.slot, place.stack + 1, 'chars', list.length > 0 ? [...list] : null);
      }
      default:
        return withEntryValue(board, place.slot, place.stack + 1, field === 'act' ? 'act' : 'location', value);
    }
  })();
  return next === board ? project : replaceBoard(project, next);
}
