import { describe, expect, it } from 'vitest';
import {
  badgeOf,
  conflictWarning,
  groupItems,
  mergeButtonLabel,
  NEW_BOARDS_INTRO,
  PATCHED_BOARDS_INTRO,
  secondLine,
  tickAll,
  toggleTicked,
  type ChangeItem,
} from './mergeView';
import { cleanCollaboratorName, collaborationFileName } from './names';

let next = 0;
const item = (kind: string, extra: Partial<ChangeItem> = {}): ChangeItem => ({ id: String(next++), kind, label: kind, ...extra });

describe('badges and the line under each item', () => {
  it.each([
    ['char-new', 'ADD'],
    ['board-new', 'ADD'],
    ['ki-new', 'ADD'],
    ['slot-changed', 'UPDATE'],
    ['char-color', 'REPLACE'],
    ['board-structure', 'REPLACE'],
    ['chapter-act-map', 'REPLACE'],
  ])('%s without a badge from the engine is %s', (kind, badge) => {
    expect(badgeOf(item(kind))).toBe(badge);
  });

  it('takes the badge the engine sends', () => {
    expect(badgeOf(item('char-new', { badge: 'REPLACE' }))).toBe('REPLACE');
  });

  it.each<[string, Partial<ChangeItem>, string | null]>([
    ['board-new', { detail: '8 scenes' }, 'Entire board will be added to your project (8 scenes)'],
    // A collaborator's 13th scene on a board of 12 is slot 12.
    ['slot-changed', { affected: ['12'] }, '1 scene patched — everything else in this board stays unchanged. Scene: 13'],
    ['slot-changed', { affected: ['0', '4'] }, '2 scenes patched — everything else in this board stays unchanged. Scenes: 1, 5'],
    ['board-structure', {}, 'Act markers and chapter layout will be updated'],
    ['rel-changed', {}, 'Your current relationship map will be replaced'],
    ['timeline', {}, 'Your current story timeline will be replaced'],
    ['chapter-act-map', {}, 'Your chapter-to-act assignments will be replaced'],
    ['char-color', { detail: '#2b5a8f' }, '#2b5a8f'],
    ['char-bio', {}, 'Your current version will be replaced'],
    ['sq-changed', {}, 'Your current version will be replaced'],
    ['char-new', {}, null],
    ['cmm-link-new', {}, null],
  ])('%s %j reads "%s"', (kind, extra, line) => {
    expect(secondLine(item(kind, extra))).toBe(line);
  });
});

describe('groups', () => {
  it('puts every kind in its group, in the groups\' order, with new and patched boards introduced apart', () => {
    const items = [
      item('timeline'),
      item('slot-changed', { affected: ['1'] }),
      item('board-new', { detail: '3 scenes' }),
      item('ki-changed'),
      item('loc-photo'),
      item('char-new'),
      item('board-structure'),
      item('rel-changed'),
    ];
    const groups = groupItems(items);
    expect(groups.map((g) => [g.title, g.sections.flatMap((s) => s.items.map((i) => i.kind))])).toEqual([
      ['Characters', ['char-new']],
      ['Locations', ['loc-photo']],
      ['Story Elements', ['ki-changed', 'rel-changed']],
      ['Scene Boards', ['board-new', 'slot-changed', 'board-structure']],
      ['Timeline & Structure', ['timeline']],
    ]);
    const boards = groups[3]!;
    expect(boards.intro).toBe('New boards are added whole. Boards you both worked on show only the scenes that changed.');
    expect(boards.sections.map((s) => s.intro)).toEqual([NEW_BOARDS_INTRO, PATCHED_BOARDS_INTRO]);
    expect(groupItems([item('board-new')])[0]!.sections.map((s) => s.intro)).toEqual([NEW_BOARDS_INTRO]);
  });
});

describe('selection', () => {
  it('"Merge (N)" counts the ticked items, plain "Merge" at none', () => {
    expect(mergeButtonLabel(0)).toBe('Merge');
    expect(mergeButtonLabel(3)).toBe('Merge (3)');
  });

  it('"Select all" takes conflicts too, and the warning counts the newer scenes it would replace', () => {
    const clean = item('slot-changed', { affected: ['1'] });
    const conflict = item('slot-changed', { affected: ['2', '3'], conflict: true });
    const items = [item('char-new'), clean, conflict];
    expect(conflictWarning(items, [clean.id])).toBeNull();
    const all = tickAll(items);
    expect(all).toHaveLength(3);
    expect(conflictWarning(items, all)).toBe("2 ticked scenes you changed after their copy was made will be replaced by your collaborator's version.");
    expect(conflictWarning(items, toggleTicked(all, conflict.id))).toBeNull();
  });
});

describe('the collaborator\'s name', () => {
  it.each([
    ['Maya', 'Maya'],
    ['  Ann/Lee: "B"  ', 'AnnLee B'],
    ['/:*?', 'Collaborator'],
    ['   ', 'Collaborator'],
  ])('%j is kept as %j', (typed, kept) => {
    expect(cleanCollaboratorName(typed)).toBe(kept);
  });

  it('names the file after the project, the collaborator and the UTC day', () => {
    expect(collaborationFileName('Salt: Road', 'Maya', new Date('2026-03-01T23:30:00-05:00'))).toBe('Salt Road_Maya_2026-03-02.vlpf');
  });
});
