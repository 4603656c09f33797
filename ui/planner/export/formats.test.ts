import { describe, expect, it } from 'vitest';
import { coversAllBoards, defaultScope, exportStem, exportSubtitle, formatRow, PLAN_FORMATS, saveTarget, scopeOffered } from './formats';

describe('export formats', () => {
  it('offers the scope switch only with more than one board, defaulting to all boards', () => {
    expect([scopeOffered(1), defaultScope(1)]).toEqual([false, 'active']);
    expect([scopeOffered(2), defaultScope(2)]).toEqual([true, 'all']);
  });

  it('dims and marks the formats that cannot do all boards, only in the all-boards scope', () => {
    const marked = (scope: 'active' | 'all') => PLAN_FORMATS.filter((f) => formatRow(f, scope).dimmed).map((f) => f.format);
    expect(PLAN_FORMATS.map((f) => f.title)).toEqual(['Plain Text', 'OPML', 'PDF · Data', 'PDF · A4 Visual', 'PDF · A3 Visual', 'SVG Image', 'Image · A4', 'Image · A3']);
    expect(marked('all')).toEqual(['pdf-data', 'pdf-a4-visual', 'pdf-a3-visual', 'svg', 'img-a4', 'img-a3']);
    expect(marked('active')).toEqual([]);
    expect(formatRow(PLAN_FORMATS[2]!, 'all').note).toBe('Active board only');
    // A dimmed format still runs, on the active board.
    expect(coversAllBoards('pdf-data', 'all')).toBe(false);
    expect(coversAllBoards('txt', 'all')).toBe(true);
    expect(coversAllBoards('txt', 'active')).toBe(false);
  });

  it('names the scope in the subtitle', () => {
    expect(exportSubtitle('Draft Two', 'active')).toBe('Draft Two — choose a format');
    expect(exportSubtitle('Draft Two', 'all')).toBe('All boards — choose a format');
  });

  it.each([
    ['Acts & Scenes!', 'Acts___Scenes_'],
    ['  ', 'Arc'],
    ['Über 2', '_ber_2'],
    ['🐉 Saga', '___Saga'],
  ])('stem of %j is %j', (name, stem) => expect(exportStem(name)).toBe(stem));

  it.each([
    ['txt', false, 'Acts___Scenes__arc.txt', 'File', 'txt'],
    ['txt', true, 'Salt_Road_all_threads.txt', 'File', 'txt'],
    ['opml', false, 'Acts___Scenes_.opml', 'OPML Structure', 'opml'],
    ['opml', true, 'Salt_Road_all_threads.opml', 'OPML Structure', 'opml'],
    ['svg', false, 'Acts___Scenes__arc.svg', 'SVG Image', 'svg'],
    ['img-a4', false, 'Acts___Scenes__arc_a4.svg', 'File', 'svg'],
    ['img-a3', false, 'Acts___Scenes__arc_a3.svg', 'File', 'svg'],
  ] as const)('%s (all boards: %s) suggests %s', (format, all, name, filter, extension) => {
    expect(saveTarget(format, all, 'Acts & Scenes!', 'Salt: Road')).toEqual({ defaultName: name, filter: { name: filter, extensions: [extension] } });
  });

  it('print formats have no save target; an unnamed project is "My Story"', () => {
    expect(saveTarget('pdf-data', false, 'A', 'B')).toBeNull();
    expect(saveTarget('txt', true, 'A', '')?.defaultName).toBe('My_Story_all_threads.txt');
  });
});
