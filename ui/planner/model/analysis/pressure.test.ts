import { describe, expect, it } from 'vitest';
import { normaliseBoard } from '../board';
import type { ArcRecord } from '../types';
import { pressure } from './pressure';

const board = normaliseBoard({ id: 'b1', slotIds: [1, 1, 1, 1, 1], titles: ['Anna', null, null, null, null], slotPovChars: [null, 'Ben', null, null, null] });
const q = (id: string, fields: Record<string, unknown>): ArcRecord => ({ id, status: 'open', ...fields });
const records = (storyQuestions: ArcRecord[], plantPayoffs: ArcRecord[] = [], knowledgeItems: ArcRecord[] = []) => ({ storyQuestions, plantPayoffs, knowledgeItems });

describe('pressure', () => {
  it.each([
    ['nothing open', records([]), [0, 0, 0, 0, 0]],
    ['a question open from 1 until its answer at 3', records([q('a', { raisedAt: 1, answeredAt: 3 })]), [0, 1, 1, 0, 0]],
    ['a question never answered stays open', records([q('a', { raisedAt: 2, answeredAt: null })]), [0, 0, 1, 1, 1]],
    ['a question without a start opens nowhere', records([q('a', { raisedAt: null, answeredAt: 3 })]), [0, 0, 0, 0, 0]],
    ['a dropped question counts nowhere', records([q('a', { raisedAt: 0, status: 'dropped' })]), [0, 0, 0, 0, 0]],
    [
      'plants and knowledge items count alike, shared by the largest count',
      records([q('a', { raisedAt: 0 })], [q('p', { plantedAt: 1, payoffAt: 2 })], [q('k', { raisedAt: 1, resolvedAt: 4 })]),
      [1 / 3, 1, 2 / 3, 2 / 3, 1 / 3],
    ],
    ['a question of another board is not seen here', records([q('a', { raisedAt: 0, plannerIds: ['other'] })]), [0, 0, 0, 0, 0]],
    ['one of this board is', records([q('a', { raisedAt: 3, plannerIds: ['other', 'b1'] })]), [0, 0, 0, 1, 1]],
    ['one naming a scene title of the board is', records([q('a', { raisedAt: 4, plannerIds: ['other'], charNames: ['Anna'] })]), [0, 0, 0, 0, 1]],
    ['one naming a point-of-view character is', records([q('a', { raisedAt: 4, plannerIds: ['other'], charNames: ['Ben'] })]), [0, 0, 0, 0, 1]],
  ])('%s', (_why, lists, expected) => {
    expect(pressure(board, lists)).toEqual(expected);
  });
});
