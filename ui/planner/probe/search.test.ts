import { describe, expect, it } from 'vitest';
import { newBoard } from '../model/board';
import { emptyRecords, newProject } from '../model/project';
import type { Board, Project } from '../model/types';
import { probe, probeCharacters, probeScenes, snippetAround } from './search';

function board(id: string, name: string, fill: (b: Board) => void): Board {
  const b = newBoard({ id, name, slots: 6 });
  fill(b);
  return b;
}

function project(): Project {
  const first = board('b1', 'Draft', (b) => {
    b.slotIds[0] = -1;
    b.titles[0] = 'The harbour at dawn';
    b.notes[0] = '<p>Mara walks to the <b>lighthouse</b> and finds the key under a stone.</p>';
    b.titles[2] = 'Storm';
    b.slotLocations = [null, null, 'Lighthouse', null, null, null];
    b.sceneChars = [null, null, ['Mara', 'Tomas'], null, null, null];
    b.titles[3] = 'Lighthouse keeper';
    b.slotStacks[4] = [-1];
    b.stackTitles = [null, null, null, null, [null], null];
    b.stackNotes = [null, null, null, null, ['A secret room behind the lighthouse stairs'], null];
    b.scenePurposes = [null, { goal: 'Reach the lighthouse before dark', conflict: null, outcome: null }, null, null, null, null];
  });
  const second = board('b2', 'Sequel', (b) => {
    b.titles[1] = 'Return';
    b.slotCharMotivations = [null, { Mara: 'to relight the lighthouse' }, null, null, null, null];
  });
  const records = { ...emptyRecords(), storyQuestions: [{ id: 'q1', text: 'Who built the lighthouse?', raisedAt: 5, stages: [], plannerIds: ['b1'] }] };
  records.charFacts = { Tomas: [{ id: 'f', category: 'x', text: 'Keeps the lighthouse logbook', sceneRefs: [] }] };
  records.charBackstory = { Tomas: [{ id: 'b', category: 'x', text: 'Grew up beside the lighthouse', sceneRefs: [] }] };
  return { ...newProject(first), planners: [first, second], records };
}

describe('Probe over the scenes', () => {
  it('finds the query in every field, orders by board, title matches first, then slot', () => {
    const found = probeScenes(project(), '  LightHouse ');
    expect(found.map((r) => [r.boardId, r.slot, r.fields])).toEqual([
      ['b1', 3, ['Title']],
      ['b1', 0, ['Notes']],
      ['b1', 1, ['Stack Goal']],
      ['b1', 2, ['Location']],
      ['b1', 4, ['Beat']],
      ['b1', 5, ['Story Question']],
      ['b2', 1, ['Motivation']],
    ]);
  });

  it('shows the title or "(untitled)", the slot label, and a snippet of plain text around the match', () => {
    const found = probeScenes(project(), 'lighthouse');
    const notes = found.find((r) => r.slot === 0 && r.boardId === 'b1');
    expect(notes).toMatchObject({ title: 'The harbour at dawn', label: '01', boardName: 'Draft' });
    // The markup of the text is never part of what is shown.
    expect(notes?.snippet).toBe('Mara walks to the lighthouse and finds the key under a stone.');
    expect(found.find((r) => r.slot === 1 && r.boardId === 'b1')?.title).toBe('(untitled)');
  });

  it('lists each matched field once and in search order', () => {
    const found = probeScenes(project(), 'mara');
    expect(found.find((r) => r.slot === 2)?.fields).toEqual(['Characters']);
    expect(found.find((r) => r.boardId === 'b2')?.fields).toEqual(['Motivation']);
  });

  it('returns nothing for a blank query; a story question counts on the board it belongs to', () => {
    expect(probe(project(), '   ')).toEqual({ scenes: [], characters: [] });
    const p = project();
    const moved = { ...p, records: { ...p.records, storyQuestions: [{ ...p.records.storyQuestions[0]!, plannerIds: ['b2'] }] } };
    expect(probeScenes(moved, 'who built').map((r) => [r.boardId, r.slot])).toEqual([['b2', 5]]);
  });

  it('follows an edit of the board (the prepared text is per board value)', () => {
    const p = project();
    expect(probeScenes(p, 'zebra')).toEqual([]);
    const b = { ...p.planners[0]!, titles: p.planners[0]!.titles.map((t, i) => (i === 5 ? 'Zebra crossing' : t)) };
    expect(probeScenes({ ...p, planners: [b, p.planners[1]!] }, 'zebra').map((r) => r.slot)).toEqual([5]);
  });
});

describe('snippets', () => {
  it.each([
    ['match near the start', 'abc MATCH and then some more words after it, well beyond forty characters', 4, 5, 'abc MATCH and then some more words after it, well…'],
    ['cut on both sides', `${'x'.repeat(30)}MATCH${'y'.repeat(50)}`, 30, 5, `…${'x'.repeat(20)}MATCH${'y'.repeat(40)}…`],
    ['short field', 'MATCH', 0, 5, 'MATCH'],
  ])('%s', (_name, text, at, length, expected) => {
    expect(snippetAround(text, at, length)).toBe(expected);
  });
});

describe('Probe over the characters', () => {
  it('finds facts, backstory and motivations, by name then kind, cut to 180 characters', () => {
    const found = probeCharacters(project(), 'lighthouse');
    expect(found.map((c) => [c.name, c.kind])).toEqual([
      ['Mara', 'Motivation'],
      ['Tomas', 'Fact'],
      ['Tomas', 'Backstory'],
    ]);
    const p = project();
    p.records.charFacts = { Ann: [{ text: `lighthouse ${'z'.repeat(300)}` }] };
    expect(probeCharacters(p, 'lighthouse')[0]?.snippet).toHaveLength(181);
  });
});
