// One title keystroke on a 1,000-slot board: the board record replaced, the
// project list rebuilt and written to the store (an in-memory store here; the
// file write is handed to the platform and not waited for). Goal: median ≤ 4 ms.
//
//   cd ui && npm run bench:model
import { memoryAppData } from '../../ui/planner/store/appData';
import { memoryStore } from '../../ui/planner/store/kv';
import { newPhotoCache } from '../../ui/planner/store/photoCache';
import { WorkingCopy } from '../../ui/planner/store/workingCopy';
import type { Board, Project } from '../../ui/planner/model/types';
import { measure, report } from './measure';
import { syntheticProject } from './fixtures';

let project: Project = syntheticProject(1000, 300);
const files = memoryAppData();
const copy = new WorkingCopy({ store: memoryStore(), files, photos: newPhotoCache() }, { now: () => undefined, later: () => undefined });

report([
  measure('persist project list after a title keystroke, 1000 slots', 4, 1000, (i) => {
    const board = project.planners[0] as Board;
    const titles = board.titles.slice();
    titles[i % 1000] = `${titles[i % 1000] ?? ''}x`;
    const next: Project = { ...project, planners: [{ ...board, titles }] };
    copy.persist(project, next);
    project = next;
  }),
]);
