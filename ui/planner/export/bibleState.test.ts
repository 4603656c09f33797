import { describe, expect, it } from 'vitest';
import { newBoard } from '../model/board';
import { newProject } from '../model/project';
import {
  allSummary,
  bibleFileName,
  bibleOptions,
  bibleSlug,
  boardHasChapters,
  generateLabel,
  offeredSections,
  openBibleDialog,
  runBible,
  selectedSections,
  toggleSection,
} from './bibleState';
import type { ExportHost } from './engine';

describe('story bible choices', () => {
  it('offers the chapter outline only for a board with chapters', () => {
    expect(offeredSections(true)).toHaveLength(10);
    expect(offeredSections(false).map((s) => s.key)).toEqual([
      'overview', 'scenes', 'characters', 'locations', 'story-questions', 'plants-payoffs', 'knowledge', 'relationships', 'notes',
    ]);
    const board = newBoard();
    expect(boardHasChapters(board)).toBe(false);
    expect(boardHasChapters({ ...board, slotChapterTags: [null, 'Harbour', null] })).toBe(true);
    expect(boardHasChapters({ ...board, chapterOrder: ['Harbour'] })).toBe(true);
  });

  it('counts the chosen sections in table order, or all of them', () => {
    let state = openBibleDialog(false);
    expect(selectedSections(state, false)).toEqual(['overview', 'scenes', 'characters', 'locations']);
    state = toggleSection(toggleSection(state, 'notes'), 'overview');
    expect(selectedSections(state, false)).toEqual(['scenes', 'characters', 'locations', 'notes']);
    expect(selectedSections({ ...state, mode: 'all' }, true)).toHaveLength(10);
    expect(generateLabel(4, false)).toBe('Generate (4)');
    expect(generateLabel(4, true)).toBe('Generating…');
    expect(allSummary(10, 4, 2)).toBe('All 10 sections · all 4 characters · all 2 locations');
    expect(allSummary(9, 0, 0)).toBe('All 9 sections');
  });

  it('passes a pick only while its section is chosen; picking nobody means everybody', () => {
    const base = { ...openBibleDialog(false), characters: ['Ada', 'Gone'], locations: ['Quay'] };
    expect(bibleOptions(base, false, ['Ada', 'Tom'], ['Quay'])).toEqual({ sections: ['overview', 'scenes', 'characters', 'locations'], characters: ['Ada'], locations: ['Quay'] });
    expect(bibleOptions(toggleSection(base, 'characters'), false, ['Ada'], ['Quay']).characters).toBeUndefined();
    expect(bibleOptions({ ...base, characters: [] }, false, ['Ada'], []).characters).toBeUndefined();
    expect(bibleOptions({ ...base, mode: 'all' }, false, ['Ada'], ['Quay'])).toEqual({ sections: offeredSections(false).map((s) => s.key) });
  });

  it.each([
    ['My Story: Part 1!', 'my-story-part-1'],
    ['  Über   Alles  ', 'über-alles'],
    ['a_b-c', 'a_b-c'],
    ['!!!', 'untitled'],
    ['x'.repeat(70), 'x'.repeat(60)],
  ])('slug of %j is %j', (name, slug) => expect(bibleSlug(name)).toBe(slug));

  it('Markdown goes through the save dialog as a ZIP; PDF is the print page opened by the system', async () => {
    const calls: string[] = [];
    const host = {
      chooseSavePath: async (o: { defaultName?: string; filters?: unknown[] }) => (calls.push(`save ${o.defaultName} ${JSON.stringify(o.filters)}`), '/out/b.zip'),
      printPath: async () => '/data/print-export.html',
      openWithDefaultApp: async (p: string) => void calls.push(`open ${p}`),
      bibleExport: async (a: { path: string; format: string }) => (calls.push(`bible ${a.format} ${a.path}`), { path: a.path, fileName: '', sections: 1, bytes: 1 }),
    } as unknown as ExportHost;
    const project = newProject(newBoard({ name: 'Salt Road' }));
    await runBible(host, project, { sections: ['overview'] }, 'md');
    await runBible(host, project, { sections: ['overview'] }, 'pdf');
    expect(calls).toEqual([
      'save salt-road-bible.zip [{"name":"ZIP Archive","extensions":["zip"]}]',
      'bible md /out/b.zip',
      'bible html /data/print-export.html',
      'open /data/print-export.html',
    ]);
    expect(bibleFileName('')).toBe('untitled-bible.zip');
  });
});
