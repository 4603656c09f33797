// Pressure: how many arc elements (story questions, plants, knowledge items)
// are open at each slot, as a share of the most open anywhere on the board.
import { belongsToBoard } from '../references';
import type { ArcRecord, Board, ProjectRecords } from '../types';

/** Where each kind of arc element starts and closes. */
const ARC_FIELDS = [
  { list: 'storyQuestions', start: 'raisedAt', end: 'answeredAt' },
  { list: 'plantPayoffs', start: 'plantedAt', end: 'payoffAt' },
  { list: 'knowledgeItems', start: 'raisedAt', end: 'resolvedAt' },
] as const;

const slotIndex = (value: unknown): number | null => (typeof value === 'number' && Number.isInteger(value) && value >= 0 ? value : null);

/**
 * Whether an arc element shows on this board: it belongs to every board or
 * names this one, or one of its characters is a slot title or a point-of-view
 * character of the board.
 */
export function visibleOnBoard(record: ArcRecord, board: Board): boolean {
  if (belongsToBoard(record, board.id)) return true;
  const names = record['charNames'];
  if (!Array.isArray(names) || names.length === 0) return false;
  const onBoard = new Set<string>();
  for (const title of board.titles) if (title) onBoard.add(title);
  for (const pov of board.slotPovChars ?? []) if (pov) onBoard.add(pov);
  return names.some((name) => typeof name === 'string' && onBoard.has(name));
}

type ArcLists = Pick<ProjectRecords, 'storyQuestions' | 'plantPayoffs' | 'knowledgeItems'>;

/**
 * Pressure at every slot, 0..1. An element is open at t from its start (t ≥
 * start) until its close (t < close, or forever without one). An element
 * without a start opens nowhere, and only elements visible on this board count.
 */
export function pressure(board: Board, records: ArcLists): number[] {
  const n = board.slotIds.length;
  // +1 where an element opens, -1 where it closes; the running sum is the count.
  const steps = new Array<number>(n + 1).fill(0);
  for (const { list, start, end } of ARC_FIELDS) {
    for (const record of records[list]) {
      if (record['status'] === 'dropped') continue;
      const from = slotIndex(record[start]);
      if (from === null || from >= n || !visibleOnBoard(record, board)) continue;
      const to = slotIndex(record[end]);
      if (to !== null && to <= from) continue;
      steps[from] = (steps[from] as number) + 1;
      const until = to === null ? n : Math.min(to, n);
      steps[until] = (steps[until] as number) - 1;
    }
  }
  const counts = new Array<number>(n);
  let open = 0;
  let most = 0;
  for (let t = 0; t < n; t++) {
    open += steps[t] as number;
    counts[t] = open;
    if (open > most) most = open;
  }
  const scale = Math.max(1, most);
  return counts.map((c) => c / scale);
}
