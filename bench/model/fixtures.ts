// Synthetic projects of a given size, every list filled as a writer's would be.
import { normaliseBoard } from '../../ui/planner/model/board';
import { newProject } from '../../ui/planner/model/project';
import type { ArcRecord, Project } from '../../ui/planner/model/types';

export function syntheticProject(slots: number, arcs: number): Project {
  const text = (i: number): string => `<p>Scene ${i} begins where the last one left off, and the rain has not stopped.</p>`;
  const each = <T>(f: (i: number) => T): T[] => Array.from({ length: slots }, (_, i) => f(i));
  const board = normaliseBoard({
    id: 'bench-board',
    name: 'Bench',
    slotIds: each((i) => (i % 7 === 0 ? -1 : i + 1)),
    titles: each((i) => `Scene ${i}`),
    notes: each(text),
    statuses: each((i) => (['draft', 'progress', 'done', null] as const)[i % 4]),
    chapterTitles: each((i) => (i % 25 === 0 ? `Track ${i / 25 + 1}` : null)),
    sceneChars: each((i) => (i % 3 === 0 ? ['Anna', 'Ben'] : null)),
    slotLocations: each((i) => (i % 5 === 0 ? 'Harbour' : null)),
    slotChapterTags: each((i) => `Chapter ${Math.floor(i / 20) + 1}`),
    slotSynopses: each((i) => `Synopsis of scene ${i}`),
    slotStacks: each((i) => (i % 10 === 0 ? [5, 6] : null)),
    stackTitles: each((i) => (i % 10 === 0 ? ['a', 'b'] : null)),
    stackNotes: each((i) => (i % 10 === 0 ? [text(i), text(i + 1)] : null)),
    chapterSlotOrder: { 'Chapter 1': each((i) => i).slice(0, 20) },
    storyMarkers: [{ id: 'm-1', label: 'Day 1', color: '#6366f1', position: 10 }],
  });
  const arc = (k: number): ArcRecord => ({
    id: `sq-${k}`,
    text: `Question ${k}`,
    type: 'central',
    status: 'open',
    raisedAt: (k * 7) % slots,
    answeredAt: (k * 13) % slots,
    stages: [(k * 3) % slots, (k * 5) % slots],
    arcNotes: { [String((k * 7) % slots)]: { note: 'n', color: null } },
  });
  const project = newProject(board);
  const third = Math.floor(arcs / 3);
  return {
    ...project,
    records: {
      ...project.records,
      storyQuestions: Array.from({ length: arcs - 2 * third }, (_, k) => arc(k)),
      plantPayoffs: Array.from({ length: third }, (_, k) => {
        const { raisedAt, answeredAt, stages, ...rest } = arc(k);
        return { ...rest, id: `pp-${k}`, plantedAt: raisedAt, payoffAt: answeredAt, appearances: stages };
      }),
      knowledgeItems: Array.from({ length: third }, (_, k) => {
        const { answeredAt, ...rest } = arc(k);
        return { ...rest, id: `kn-${k}`, resolvedAt: answeredAt };
      }),
    },
  };
}
