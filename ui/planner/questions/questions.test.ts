// Story questions: defaults by origin, what cards and pickers show, the panel's
// sections, and the edits through the one edit entry point (undo, unsaved).
import { describe, expect, it } from 'vitest';
import { normaliseBoard } from '../model/board';
import { activeBoard, newProject } from '../model/project';
import type { ArcRecord, Board, Project } from '../model/types';
import { undo } from '../store/undo';
import { initialPlannerState, projectLoaded, type PlannerState } from '../store/plannerStore';
import * as cmd from './commands';
import { cardQuestions, indexQuestions, markersForSlot, needsFilter, newQuestion, panelSections, pickerSections, sceneCardCount, sceneCardQuestions, countLabel, suggestionScore, toggleBoard, NO_FILTER, type Origin } from './model';

const q = (id: string, over: Record<string, unknown> = {}): ArcRecord => ({ id, text: id, type: 'central', status: 'open', raisedAt: null, answeredAt: null, stages: [], notes: '', ...over });
const board: Board = normaliseBoard({
  id: 'b1',
  slotIds: [-1, -1, -1, -1],
  titles: ['The ball', 'Anna', 'Station', null],
  slotPovChars: [null, null, 'Kitty', null],
  sceneChars: [['Anna', 'Vronsky'], null, null, null],
  slotLocations: ['Moscow', null, null, null],
});
const loaded = (records: ArcRecord[]): PlannerState => {
  const p = newProject(board);
  return projectLoaded(initialPlannerState, { ...p, records: { ...p.records, storyQuestions: records } });
};
const list = (s: PlannerState): ArcRecord[] => (s.project as Project).records.storyQuestions;

describe('a new question', () => {
  it.each<[Origin, Record<string, unknown>]>([
    ['panel', { id: expect.stringMatching(/^sq-/), text: '', type: 'central', raisedAt: null, plannerIds: ['b1'] }],
    ['scene-card', { id: expect.stringMatching(/^sq-/), text: 'Will he?', type: 'theme', raisedAt: 2, stackIdx: null, plannerIds: ['b1'] }],
    ['stack-card', { text: 'Will he?', type: 'theme', raisedAt: 2, stackIdx: 1, plannerIds: ['b1'] }],
    ['quick-add', { id: expect.stringMatching(/^qa-/), text: 'Will he?', type: 'central', raisedAt: null, stackIdx: null, charNames: null }],
    ['document', { text: 'Will he?', type: 'theme', raisedAt: null, stackIdx: null, plannerIds: ['b1'] }],
  ])('from the %s', (origin, expected) => {
    const made = newQuestion(origin, { text: 'Will he?', type: 'theme', slot: 2, stack: 1, boardId: 'b1' });
    expect(made).toMatchObject({ status: 'open', answeredAt: null, stages: [], notes: '', ...expected });
    if (origin === 'panel') expect('stackIdx' in made).toBe(false);
    if (origin === 'quick-add') expect('plannerIds' in made).toBe(false);
  });
});

describe('questions on a scene card', () => {
  const questions = [
    q('sub', { type: 'subplot', stages: [0] }),
    q('both', { raisedAt: 0, answeredAt: 0, status: 'answered' }),
    q('by-name', { type: 'character', charNames: ['The ball'] }),
    q('on-stack', { raisedAt: 0, stackIdx: 1 }),
    q('elsewhere', { raisedAt: 1 }),
  ];
  it('lists linked questions once, in type order, and counts only those naming the slot', () => {
    expect(sceneCardQuestions(questions, board, 0).map((x) => x.id)).toEqual(['both', 'sub', 'by-name']);
    expect(sceneCardCount(questions, 0)).toBe(3);
    expect([0, 1, 2].map(countLabel)).toEqual(['+ Question', '1 Question', '2 Questions']);
  });

  it('the picker: linked, then suggestions by score, then the open rest by type; a filter hides suggestions', () => {
    const pool = [
      q('linked', { raisedAt: 0 }),
      q('low', { text: 'Is the ball over?' }),
      q('top', { text: 'Does Anna love Vronsky in Moscow?' }),
      q('plain', { text: 'Who wins?', type: 'theme' }),
      q('shut', { text: 'Anna?', status: 'dropped' }),
    ];
    expect(suggestionScore(pool[2]!, ['Anna', 'Vronsky'], 'Moscow', 'The ball')).toBe(25);
    const s = pickerSections(pool, board, 0, '');
    expect(s.linked.map((x) => x.id)).toEqual(['linked']);
    expect(s.suggested.map((x) => x.id)).toEqual(['top', 'low']);
    expect(s.groups.map((g) => [g.type.value, g.questions.map((x) => x.id)])).toEqual([['central', []], ['theme', ['plain']], ['subplot', []], ['character', []]]);
    const filtered = pickerSections(pool, board, 0, 'WINS');
    expect(filtered.suggested).toEqual([]);
    expect(filtered.groups[1]?.questions.map((x) => x.id)).toEqual(['plain']);
    expect(pickerSections(pool, board, 0, 'nothing').empty).toBe(true);
  });

  it('shows the filter field from four open questions on', () => {
    const three = [q('a'), q('b'), q('c'), q('d', { status: 'answered' })];
    expect(needsFilter(three)).toBe(false);
    expect(needsFilter([...three, q('e')])).toBe(true);
  });

  it('gives the scene editor markers of every question not dropped that names the slot', () => {
    const long = 'x'.repeat(80);
    const markers = markersForSlot([q('a', { stages: [3], text: long, type: 'odd' }), q('b', { raisedAt: 3, status: 'dropped' })], 3);
    expect(markers).toEqual([{ id: 'a', label: `${'x'.repeat(70)}…`, color: '#f59e0b', subtype: 'odd' }]);
  });
});

describe('the panel', () => {
  it('sorts by status, puts character questions by character (names are only names), Unassigned last seen', () => {
    const sections = panelSections(
      [
        q('c1', { type: 'character', charNames: ['__proto__', 'constructor'] }),
        q('p1'),
        q('c2', { type: 'character' }),
        q('c3', { type: 'character', charNames: ['constructor'] }),
        q('done', { status: 'answered' }),
      ],
      NO_FILTER,
    );
    expect(sections.map((s) => s.status)).toEqual(['open', 'answered']);
    const open = sections[0]!;
    expect(open.plain.map((x) => x.id)).toEqual(['p1']);
    expect(open.byCharacter.map((g) => [g.name, g.elements.map((x) => x.id)])).toEqual([
      ['__proto__', ['c1']],
      ['constructor', ['c1', 'c3']],
      ['Unassigned', ['c2']],
    ]);
    expect(open.characterCount).toBe(3);
    expect(panelSections([q('a', { charNames: ['Ann'] })], { ...NO_FILTER, characters: ['ann'] })).toEqual([]);
  });

  it('never lets the board list become empty', () => {
    expect(toggleBoard(q('a', { plannerIds: ['b1'] }), 'b1', ['b1', 'b2'])).toEqual(['b1', 'b2']);
    expect(toggleBoard(q('a'), 'b2', ['b1', 'b2'])).toEqual(['b1']);
  });
});

describe('question edits', () => {
  it('are undo steps that mark the project unsaved; a removal asks nothing and comes back with undo', () => {
    const start = loaded([q('sq-1', { raisedAt: 1 })]);
    const removed = cmd.removeQuestion(start, 'sq-1');
    expect(list(removed)).toEqual([]);
    expect(removed.unsaved).toBe(true);
    expect(list(undo(removed))).toEqual(list(start));
    const added = cmd.addQuestion(start, 'scene-card', { text: 'New?', slot: 2 });
    expect(list(added.state).map((x) => [x.id, x['raisedAt']])).toEqual([['sq-1', 1], [added.id, 2]]);
    expect(added.state.undo.length).toBe(1);
  });

  it('toggles the card picker fields and cycles the status', () => {
    let s = loaded([q('sq-1')]);
    s = cmd.toggleRaised(s, 'sq-1', 2);
    s = cmd.toggleAnswered(s, 'sq-1', 2);
    s = cmd.toggleStage(s, 'sq-1', 3);
    s = cmd.toggleStage(s, 'sq-1', 1);
    expect(list(s)[0]).toMatchObject({ raisedAt: 2, answeredAt: 2, stages: [3, 1] });
    s = cmd.toggleRaised(s, 'sq-1', 2);
    expect(list(s)[0]?.['raisedAt']).toBeNull();
    const statuses = [1, 2, 3].map(() => (s = cmd.cycleQuestionStatus(s, 'sq-1'))).map((x) => list(x)[0]?.['status']);
    expect(statuses).toEqual(['answered', 'dropped', 'open']);
  });

  it('"+ scene" adds the scene and links it in one undo step; a question of other boards is left alone', () => {
    const s = loaded([q('sq-1', { raisedAt: 0 }), q('sq-away', { plannerIds: ['b2'], charNames: ['Anna'] })]);
    const built = cmd.buildQuestionStep(s, 'sq-1', 'close');
    const b = activeBoard(built.project as Project);
    const closed = list(built)[0]?.['answeredAt'] as number;
    expect(b.titles[closed]).toBe('ANSWERED: sq-1');
    expect(built.undo.length).toBe(1);
    expect(undo(built).project).toEqual(s.project);
    expect(cmd.buildQuestionStep(s, 'sq-away', 'close')).toBe(s);
  });
});

describe('the cards\u2019 index', () => {
  it('gives every card what the plain reading gives', () => {
    const pool = [
      q('a', { raisedAt: 0, stages: [1, 0], type: 'theme' }),
      q('b', { answeredAt: 1, charNames: ['Kitty', 'Anna'] }),
      q('c', { raisedAt: 2, stackIdx: 0, stages: [3] }),
      q('d', { type: 'character', charNames: ['The ball'] }),
      q('e', { stages: [0], status: 'answered' }),
    ];
    const index = indexQuestions(pool);
    for (let s = 0; s < 4; s++) {
      expect(cardQuestions(index, board, s)).toEqual({ shown: sceneCardQuestions(pool, board, s), count: sceneCardCount(pool, s) });
    }
  });
});
