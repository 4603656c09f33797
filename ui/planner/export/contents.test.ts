import { describe, expect, it } from 'vitest';
import { anythingCompiles, chapterTick, chapterWords, toggleBeat, toggleChapter, untickedRefs } from './contents';
import type { CompileContents, ContentsBeat, ContentsChapter } from './engine';

const beat = (slotIdx: number, stackIdx: number | null, words: number, research = false): ContentsBeat => ({
  slotIdx,
  stackIdx,
  title: `Beat ${slotIdx}`,
  words,
  research,
  empty: words === 0,
});

const chapter: ContentsChapter = { name: 'Harbour', heading: ['Chapter One'], words: 0, beats: [beat(0, null, 100), beat(0, 0, 50), beat(1, null, 300, true), beat(2, null, 0)] };

describe('contents ticks', () => {
  it('reads a chapter as ticked, mixed or unticked over its selectable beats', () => {
    expect(chapterTick(chapter, new Set())).toBe('checked');
    expect(chapterTick(chapter, new Set(['0:0']))).toBe('mixed');
    expect(chapterTick(chapter, new Set(['0', '0:0', '2']))).toBe('unchecked');
    // Research beats have no tick box: a chapter of research only has nothing to tick.
    expect(chapterTick({ ...chapter, beats: [beat(1, null, 300, true)] }, new Set())).toBe('unchecked');
  });

  it('a ticked chapter unticks all its beats, a mixed or unticked one ticks them all', () => {
    const none = toggleChapter(new Set(), chapter);
    expect([...none].sort()).toEqual(['0', '0:0', '2']);
    expect([...toggleChapter(new Set(['0:0', '9']), chapter)]).toEqual(['9']);
    expect([...toggleChapter(none, chapter)]).toEqual([]);
    expect([...toggleBeat(toggleBeat(new Set(), beat(0, 0, 1)), beat(0, 0, 1))]).toEqual([]);
  });

  it('counts only what would compile, and knows when nothing would', () => {
    expect(chapterWords(chapter, new Set())).toBe(150);
    expect(chapterWords(chapter, new Set(['0']))).toBe(50);
    const contents: CompileContents = { hasChapters: true, structure: 'chapters', chapters: [chapter] };
    expect(anythingCompiles(contents, new Set())).toBe(true);
    expect(anythingCompiles(contents, new Set(['0', '0:0']))).toBe(false);
    expect(anythingCompiles(null, new Set())).toBe(false);
    expect(untickedRefs(new Set(['3', '4:1']))).toEqual([{ slotIdx: 3, stackIdx: null }, { slotIdx: 4, stackIdx: 1 }]);
  });
});
