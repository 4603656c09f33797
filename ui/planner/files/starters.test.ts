import { describe, expect, it } from 'vitest';
import { blankProjectBoard, buildStarter, STARTER_CATEGORIES, starterFooter, STARTERS, startersOf } from './starters';

const starter = (id: string) => {
  const found = STARTERS.find((s) => s.id === id);
  if (!found) throw new Error(id);
  return found;
};

describe('starter structures', () => {
  it('has 24 starters in six categories, each with a description and one act label more than markers', () => {
    expect(STARTER_CATEGORIES.map((c) => c.label)).toEqual(['Empty', 'Fiction', 'Series', 'Scriptwriting', 'Non-Fiction', 'Game Narrative']);
    expect(STARTERS).toHaveLength(24);
    expect(STARTER_CATEGORIES.map((c) => startersOf(c.id).length)).toEqual([1, 6, 4, 5, 4, 4]);
    for (const s of STARTERS) {
      expect(s.description.length).toBeGreaterThan(10);
      if (s.labels.length > 0) expect(s.labels).toHaveLength(s.markers.length + 1);
    }
    expect(starter('novel-3act').description).toBe('Classic setup, confrontation, resolution. 30 scenes across three proportional acts.');
    expect(starter('tv-season').markers).toEqual([5, 10, 15, 20, 25, 30, 35, 40, 45]);
    expect(starter('tv-drama-hour').labels).toEqual(['Teaser', 'Act 1', 'Act 2', 'Act 3', 'Act 4', 'Act 5', 'Tag']);
    expect(starter('open-world').labels).toEqual(['Zone 1', 'Zone 2', 'Zone 3', 'Zone 4', 'Zone 5']);
  });

  it('"Novel — Save the Cat" gives 16 slots: 15 named chapters in the four act zones and "Orphan Scenes"', () => {
    const { boards, chapterActMap } = buildStarter(starter('novel-save-the-cat'));
    expect(boards).toHaveLength(1);
    const board = boards[0]!;
    expect(board.name).toBe('Board');
    expect(board.slotIds).toEqual(Array(16).fill(-1));
    expect(board.actMarkers).toEqual([3, 9, 13]);
    expect(board.actLabels).toEqual(['Setup', 'Response', 'Attack', 'Resolution']);
    expect(board.actZones).toEqual(['Setup', 'Response', 'Attack', 'Resolution']);
    expect(board.titles.slice(0, 3)).toEqual(['Opening Image', 'Theme Stated', 'Setup']);
    expect(board.titles[15]).toBeNull();
    expect(board.slotChapterTags?.slice(0, 15)).toEqual(board.titles.slice(0, 15));
    expect(board.slotChapterTags?.[15]).toBeNull();
    expect(board.chapterOrder).toHaveLength(15);
    expect(board.slotActTags?.slice(0, 4)).toEqual(['Setup', 'Setup', 'Setup', 'Response']);
    expect(board.slotActTags?.[14]).toBe('Resolution');
    expect(board.chapterTitles?.[0]).toBe('Track 1');
    expect(board.chapterTitles?.[15]).toBe('Orphan Scenes');
    expect(board.writingStyle).toBe('book');
    expect(chapterActMap['Catalyst']).toBe('Response');
    expect(chapterActMap['Closing Image']).toBe('Resolution');
    for (const list of [board.notes, board.statuses, board.slotModes, board.slotStacks]) expect(list).toHaveLength(16);
  });

  it('a series starter makes one board per track, each with the scenes, markers and labels', () => {
    const { boards } = buildStarter(starter('series-4vol'));
    expect(boards.map((b) => b.name)).toEqual(['Book One', 'Book Two', 'Book Three', 'Book Four']);
    for (const b of boards) {
      expect(b.slotIds).toHaveLength(11);
      expect(b.actMarkers).toEqual([3, 7]);
      expect(b.slotChapterTags).toBeNull();
    }
    expect(new Set(boards.map((b) => b.id)).size).toBe(4);
  });

  it('scripts are written as scripts, non-fiction without a style; Blank has no acts', () => {
    expect(buildStarter(starter('feature-film')).boards[0]!.writingStyle).toBe('script');
    expect(buildStarter(starter('memoir')).boards[0]!.writingStyle).toBeNull();
    const blank = buildStarter(starter('blank')).boards[0]!;
    expect(blank.slotIds).toEqual([-1, -1]);
    expect(blank.actLabels).toBeNull();
    expect(blank.slotActTags).toBeNull();
  });

  it('writes the footer', () => {
    expect(starterFooter(null)).toBe('Select a template to continue');
    expect(starterFooter(starter('novel-3act'))).toBe('Starts with 30 scenes · 3 acts · 70k–100k words is typical for this format');
    expect(starterFooter(starter('trilogy'))).toBe('Starts with 3 tracks · 12 scenes, 3 acts each · 240k–360k words total is typical for this format');
    expect(starterFooter(starter('research-dev'))).toBe('Starts with 16 scenes · 4 acts');
    expect(starterFooter(starter('blank'))).toBe('Starts with 1 scene · 1 act');
  });

  it('the blank project is three empty slots and the "Orphan Scenes" slot with a blank card', () => {
    const board = blankProjectBoard();
    expect(board.name).toBe('Board');
    expect(board.slotIds).toEqual([null, null, null, -1]);
    expect(board.chapterTitles).toEqual(['Track 1', null, null, 'Orphan Scenes']);
    expect(board.targetWordCount).toBeNull();
    expect(board.writingStyle).toBeNull();
  });
});
