import { describe, expect, it } from 'vitest';
import { newBoard } from '../model/board';
import { newProject } from '../model/project';
import { initialPlannerState, type PlannerState } from '../store/plannerStore';
import { editCompileMeta, matterPageId, movePage, pageFromPreset, presetsOf, readCompileMeta, type MatterPage } from './compileMeta';

const NOW = Date.UTC(2031, 4, 6, 12);
const fixed = () => 0.123456789;

describe('compile settings', () => {
  it('reads defaults for missing settings and builds pages from the older texts', () => {
    expect(readCompileMeta(null)).toEqual({ title: '', format: 'docx', structure: null, readerName: '', readerEmail: '', author: '', contact: '', pages: [], headingStyle: 'number', separator: 'hash', font: 'times', includeToc: false });
    const meta = readCompileMeta({ author: 'Ada Vale', dedication: 'For Tom\n\nand Mae', aboutAuthor: 'Lives by the sea.', alsoBy: ' ', headingStyle: 'odd' });
    expect(meta.headingStyle).toBe('number');
    expect(meta.pages).toEqual([
      { id: 'mp-older-1', kind: 'front', title: 'Dedication', html: '<p>For Tom</p><p>and Mae</p>', align: 'center', vertical: 'middle', size: 'normal' },
      { id: 'mp-older-2', kind: 'back', title: 'About the Author', html: '<p><strong>About the Author</strong></p><p>Lives by the sea.</p>', align: 'left', vertical: 'top', size: 'normal' },
    ]);
    // Once pages exist the older texts are only history.
    expect(readCompileMeta({ dedication: 'x', pages: [] }).pages).toEqual([]);
  });

  it('a change is saved to the board as an edit that makes the project unsaved; a no-op is no edit', () => {
    const board = newBoard({ name: 'B' });
    const state: PlannerState = { ...initialPlannerState, project: newProject(board) };
    const same = editCompileMeta(state, board.id, { font: 'times' });
    expect(same).toBe(state);
    const changed = editCompileMeta(state, board.id, { font: 'courier' });
    expect(changed.unsaved).toBe(true);
    expect(changed.project?.planners[0]?.compileMeta).toEqual({ font: 'courier' });
  });
});

describe('matter pages', () => {
  it('ids are "mp-", the time and six base-36 digits', () => {
    expect(matterPageId(NOW, fixed)).toMatch(new RegExp(`^mp-${NOW}-[0-9a-z]{6}$`));
    expect(matterPageId(NOW, () => 0.5)).toBe(`mp-${NOW}-i00000`);
  });

  it('offers four presets per kind with the texts of each', () => {
    expect(presetsOf('front').map((p) => p.label)).toEqual(['Copyright', 'Dedication', 'Epigraph', 'Custom']);
    expect(presetsOf('back').map((p) => p.label)).toEqual(['Acknowledgements', 'About the Author', 'Also By', 'Custom']);
    const make = (kind: 'front' | 'back', label: string, author = '') =>
      pageFromPreset(presetsOf(kind).find((p) => p.label === label)!, author, NOW, fixed);
    expect(make('front', 'Copyright')).toMatchObject({ title: 'Copyright', html: '<p>Copyright © 2031 Author Name</p><p>All rights reserved.</p>', align: 'center', vertical: 'middle', size: 'small' });
    expect(make('front', 'Copyright', 'Ada <Vale>').html).toContain('Ada &lt;Vale&gt;');
    expect(make('front', 'Dedication').html).toBe('<p><em>For </em></p>');
    expect(make('front', 'Epigraph').html).toBe('<p><em>Quotation</em></p><p>Attribution</p>');
    expect(make('front', 'Custom')).toMatchObject({ title: 'New Page', html: '', align: 'center', vertical: 'middle' });
    expect(make('back', 'Acknowledgements')).toMatchObject({ html: '<p><strong>Acknowledgements</strong></p><p><br></p>', align: 'left', vertical: 'top' });
    expect(make('back', 'Also By').title).toBe('Also by');
    expect(make('back', 'Also By', 'Ada Vale')).toMatchObject({ title: 'Also by Ada Vale', align: 'center', vertical: 'top' });
    expect(make('back', 'Custom')).toMatchObject({ title: 'New Page', align: 'left', vertical: 'top' });
  });

  it('reorders a page among its own kind only, and not past either end', () => {
    const page = (id: string, kind: 'front' | 'back'): MatterPage => ({ id, kind, title: id, html: '', align: 'center', vertical: 'middle', size: 'normal' });
    const pages = [page('f1', 'front'), page('b1', 'back'), page('f2', 'front'), page('b2', 'back'), page('f3', 'front')];
    const ids = (list: MatterPage[]) => list.map((p) => p.id);
    expect(ids(movePage(pages, 'f2', -1))).toEqual(['f2', 'b1', 'f1', 'b2', 'f3']);
    expect(ids(movePage(pages, 'f2', 1))).toEqual(['f1', 'b1', 'f3', 'b2', 'f2']);
    expect(ids(movePage(pages, 'b1', 1))).toEqual(['f1', 'b2', 'f2', 'b1', 'f3']);
    expect(ids(movePage(pages, 'f1', -1))).toEqual(ids(pages));
    expect(ids(movePage(pages, 'b2', 1))).toEqual(ids(pages));
  });
});
