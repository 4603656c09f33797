import { describe, expect, it } from 'vitest';
import { newBoard } from '../model/board';
import { newProject } from '../model/project';
import { projectOf, REPLACE_STEPS, replaceProject, type ReplacePorts } from './replace';

function recordingPorts(): { ports: ReplacePorts; steps: string[] } {
  const steps: string[] = [];
  const step = (name: string) => async () => void steps.push(name);
  return {
    steps,
    ports: {
      deleteOldData: step('deleteOldData'),
      cleanFor: (id, boards) => void steps.push(`cleanFor:${id}:${boards.length}`),
      removeClosedFlag: () => void steps.push('removeClosedFlag'),
      show: () => void steps.push('show'),
      forgetFile: (then) => void steps.push(`forgetFile:${then.path ?? ''}`),
      persist: step('persist'),
      loadActiveBoard: step('loadActiveBoard'),
      markLoaded: () => void steps.push('markLoaded'),
    },
  };
}

describe('replacing the project', () => {
  it('runs the replacing steps in order', async () => {
    const { ports, steps } = recordingPorts();
    const next = projectOf([newBoard({ id: 'b1' }), newBoard({ id: 'b2' })]);
    await replaceProject(ports, newProject(), next, {
      deleteOld: true,
      file: { path: '/a.vlpf' },
      storeSideRecords: async () => void steps.push('storeSideRecords'),
    });
    expect(steps).toEqual([
      'deleteOldData',
      'cleanFor:b1:2',
      'removeClosedFlag',
      'show',
      'forgetFile:/a.vlpf',
      'persist',
      'storeSideRecords',
      'loadActiveBoard',
      'markLoaded',
    ]);
    expect(steps.map((s) => s.split(':')[0])).toEqual([...REPLACE_STEPS]);
  });

  it('deletes nothing when there was no project or the command says not to', async () => {
    const { ports, steps } = recordingPorts();
    await replaceProject(ports, null, projectOf([newBoard()]), { deleteOld: true });
    await replaceProject(ports, newProject(), projectOf([newBoard()]), { deleteOld: false });
    expect(steps.filter((s) => s === 'deleteOldData')).toEqual([]);
  });

  it('takes the project id from the first board and starts every record empty unless supplied', () => {
    const project = projectOf([newBoard({ id: 'first' }), newBoard({ id: 'second' })], 'second', { chapterActMap: { One: 'Act 1' } });
    expect(project.projectId).toBe('first');
    expect(project.activeId).toBe('second');
    expect(project.records.chapterActMap).toEqual({ One: 'Act 1' });
    expect(project.records.storyQuestions).toEqual([]);
    expect(projectOf([newBoard({ id: 'x' })], 'nope').activeId).toBe('x');
  });
});
