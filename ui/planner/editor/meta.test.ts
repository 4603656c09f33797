import { describe, expect, it } from 'vitest';
import { newBoard } from '../model/board';
import { emptyRecords, newProject } from '../model/project';
import type { Board, Project } from '../model/types';
import { sceneMeta, withSceneMeta, type MetaField, type SceneMeta } from './meta';

function fixture(): Project {
  const base = newBoard({ slots: 3, id: 'b' });
  return newProject({ ...base, slotIds: [1, 1, 1], slotStacks: [null, [1, 1], null] }, emptyRecords());
}
const board = (p: Project): Board => p.planners[0]!;

describe('the metadata strip writes where the scene lives', () => {
  const cases: [string, MetaField, SceneMeta[MetaField], (b: Board) => unknown, unknown][] = [
    ['slot date', 'date', '1921-03-05', (b) => b.slotDateValues?.[1], '1921-03-05'],
    ['slot act', 'act', 'Act 2', (b) => b.slotActTags?.[1], 'Act 2'],
    ['slot location', 'location', 'Harbour', (b) => b.slotLocations?.[1], 'Harbour'],
    ['slot characters', 'characters', ['Zoë', 'Jo'], (b) => b.sceneChars?.[1], ['Zoë', 'Jo']],
    ['slot chapter', 'chapter', 'Dawn', (b) => [b.slotChapterTags?.[1], b.chapterOrder], ['Dawn', ['Dawn']]],
  ];
  it.each(cases)('%s on slot 1', (_name, field, value, read, expected) => {
    const next = withSceneMeta(fixture(), 'b', { slot: 1, stack: -1 }, field, value);
    expect(read(board(next))).toEqual(expected);
    expect(sceneMeta(board(next), { slot: 1, stack: -1 })[field]).toEqual(field === 'chapter' ? 'Dawn' : value);
    // The entry of the same slot is untouched.
    expect(sceneMeta(board(next), { slot: 1, stack: 0 })[field]).toEqual(field === 'characters' ? [] : null);
  });

  it.each<[MetaField, SceneMeta[MetaField]]>([
    ['date', '1850-01-01'],
    ['act', 'Act 3'],
    ['location', 'Mill'],
    ['characters', ['Ann']],
    ['chapter', 'Dusk'],
  ])('%s on stack entry (1, 1) keeps the inner list as long as the stack', (field, value) => {
    const next = board(withSceneMeta(fixture(), 'b', { slot: 1, stack: 1 }, field, value));
    expect(sceneMeta(next, { slot: 1, stack: 1 })[field]).toEqual(value);
    expect(sceneMeta(next, { slot: 1, stack: 0 })[field]).toEqual(field === 'characters' ? [] : null);
    expect(sceneMeta(next, { slot: 1, stack: -1 })[field]).toEqual(field === 'characters' ? [] : null);
  });

  it('an unchanged value or an emptied character list returns the same project or null', () => {
    const p = withSceneMeta(fixture(), 'b', { slot: 0, stack: -1 }, 'date', '2000-01-01');
    expect(withSceneMeta(p, 'b', { slot: 0, stack: -1 }, 'date', '2000-01-01')).toBe(p);
    const emptied = withSceneMeta(withSceneMeta(p, 'b', { slot: 0, stack: -1 }, 'characters', ['A']), 'b', { slot: 0, stack: -1 }, 'characters', []);
    expect(board(emptied).sceneChars?.[0]).toBeNull();
  });
});
