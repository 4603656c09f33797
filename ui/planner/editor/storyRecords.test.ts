import { describe, expect, it } from 'vitest';
import { emptyRecords } from '../model/project';
import { addCharacterEntry, addKnowledge, addPlant, addStoryQuestion, questionsAt } from './storyRecords';

const at = { boardId: 'b1', slot: 3, stack: null };

describe('records made from a scene', () => {
  it('a story question is raised at the scene, open, for this board; a plant planted there', () => {
    const { records, record } = addStoryQuestion(emptyRecords(), 'Who lit the fire?', 'central', at, 'sq-1');
    expect(record).toEqual({ id: 'sq-1', text: 'Who lit the fire?', type: 'central', status: 'open', raisedAt: 3, answeredAt: null, stages: [], notes: '', stackIdx: null, plannerIds: ['b1'] });
    expect(questionsAt(records, 3)).toEqual([record]);
    expect(addPlant(records, 'The knife', 'object', at, 'pp-1').record).toMatchObject({ name: 'The knife', plantedAt: 3, payoffAt: null, appearances: [], status: 'open' });
  });

  it('a knowledge item is named by its first 60 characters and keeps the whole text, staged at the scene and its stack entry', () => {
    const text = 'x'.repeat(80);
    const { record } = addKnowledge(emptyRecords(), text, 'reveal', { ...at, stack: 1 }, 'kn-1');
    expect(record).toMatchObject({ name: `${'x'.repeat(60)}…`, notes: text, raisedAt: 3, stages: [3], stackIdx: 1, status: 'open' });
  });

  it('a fact is added to the character’s list with the scene as its reference', () => {
    const first = addCharacterEntry(emptyRecords(), 'charFacts', 'Anna', 'secrets', ' She lied. ', 3, 'e1');
    const second = addCharacterEntry(first.records, 'charFacts', 'Anna', 'habits', 'Smokes.', 4, 'e2');
    expect(second.records.charFacts['Anna']).toEqual([
      { id: 'e1', category: 'secrets', text: 'She lied.', sceneRefs: [3] },
      { id: 'e2', category: 'habits', text: 'Smokes.', sceneRefs: [4] },
    ]);
  });
});
