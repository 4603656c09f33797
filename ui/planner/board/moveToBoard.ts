// "Move to board": what the dialog tells the writer before a scene leaves for
// another board. The move itself is the model's moveSlotToBoard.
import { descriptorCache } from '../model/cards';
import { belongsToBoard, PROJECT_REFERENCES } from '../model/references';
import type { ArcRecord, Board, Project } from '../model/types';

export const MOVE_TEXT = {
  title: 'Move card to board',
  transfersHeading: 'Everything that transfers:',
  leftBehindHeading: 'Left behind (board-specific):',
  ok: 'Move card',
  cancel: 'Cancel',
} as const;

const plural = (n: number, word: string): string => `${n} ${word}${n > 1 ? 's' : ''}`;

/** The scene's name in the dialog: its title, else its card's name, else "Untitled". */
export function sceneTitle(board: Board, i: number): string {
  const title = board.titles[i];
  if (title) return title;
  const card = board.slotIds[i];
  return (card != null ? descriptorCache.get(card)?.name : undefined) || 'Untitled';
}

export interface MoveSummary {
  question: string;
  message: string;
  transfers: string[];
  leftBehind: string[];
}

function countReferencing(records: readonly ArcRecord[], refs: { scenes: readonly string[]; sceneLists: readonly string[] }, boardId: string, i: number): number {
  return records.filter(
    (r) =>
      belongsToBoard(r, boardId) &&
      (refs.scenes.some((k) => r[k] === i) || refs.sceneLists.some((k) => Array.isArray(r[k]) && (r[k] as unknown[]).includes(i))),
  ).length;
}

/** The question asked before slot `i` of `source` moves to the board named `targetName`. */
export function moveSummary(project: Project, source: Board, i: number, targetName: string): MoveSummary {
  const stacked = source.slotStacks[i]?.length ?? 0;
  const photo = source.slotPhotos?.[i] ?? null;
  const date = source.slotDateValues?.[i] ?? null;
  const questions = countReferencing(project.records.storyQuestions, PROJECT_REFERENCES.storyQuestions, source.id, i);
  const plants = countReferencing(project.records.plantPayoffs, PROJECT_REFERENCES.plantPayoffs, source.id, i);
  const notes = (source.stickyNotes ?? []).filter((n) => n.slotIndex === i).length;
  const transfers = ['Card content, title, note, status, colour', 'Characters, location, synopsis, word count'];
  if (stacked > 0) transfers.push(plural(stacked, 'stacked card'));
  if (photo) transfers.push('Scene photo');
  if (date) transfers.push(`Timeline date “${date}”`);
  if (questions > 0) transfers.push(`${plural(questions, 'story question')} (copied with new slot index)`);
  if (plants > 0) transfers.push(`${plural(plants, 'plant/payoff')} (copied with new slot index)`);
  if (notes > 0) transfers.push(`${plural(notes, 'sticky note')} pinned to this beat`);
  const leftBehind: string[] = [];
  const chapter = source.slotChapterTags?.[i];
  const act = source.slotActTags?.[i];
  if (chapter) leftBehind.push(`Chapter assignment “${chapter}”`);
  if (act) leftBehind.push(`Act zone tag “${act}”`);
  return {
    question: `Move to “${targetName}”?`,
    message: `“${sceneTitle(source, i)}” will be copied to the Orphan Scenes track on that board, then removed from here.`,
    transfers,
    leftBehind,
  };
}
