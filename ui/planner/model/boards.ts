// The board list of a project (the board switcher). The project id always
// follows the first board; the working copy moves the per-project records when
// it changes, so they are neither lost nor left behind.
import { newBoard } from './board';
import type { Board, Project } from './types';

function withPlanners(project: Project, planners: Board[], activeId: string): Project {
  const first = planners[0] as Board;
  return { ...project, planners, activeId, projectId: first.id };
}

export function addBoard(project: Project, board?: Board): Project {
  const added = board ?? newBoard({ name: `Thread ${project.planners.length + 1}`, slots: 3, actMarkers: [1, 2] });
  return withPlanners(project, [...project.planners, added], added.id);
}

/** A trimmed name; an empty one cancels. */
export function renameBoard(project: Project, id: string, name: string): Project {
  const trimmed = name.trim();
  const index = project.planners.findIndex((b) => b.id === id);
  const board = project.planners[index];
  if (trimmed === '' || !board || board.name === trimmed) return project;
  const planners = project.planners.slice();
  planners[index] = { ...board, name: trimmed };
  return { ...project, planners };
}

export function reorderBoards(project: Project, from: number, to: number): Project {
  const n = project.planners.length;
  if (!Number.isInteger(from) || !Number.isInteger(to) || from < 0 || to < 0 || from >= n || to >= n || from === to) return project;
  const planners = project.planners.slice();
  const [board] = planners.splice(from, 1);
  planners.splice(to, 0, board as Board);
  return withPlanners(project, planners, project.activeId);
}

export function deleteBoard(project: Project, id: string): Project {
  if (!project.planners.some((b) => b.id === id)) return project;
  const planners = project.planners.filter((b) => b.id !== id);
  if (planners.length === 0) {
    const fresh = newBoard({ name: 'Thread 1', slots: 12, actMarkers: [4, 8] });
    return withPlanners(project, [fresh], fresh.id);
  }
  const activeId = project.activeId === id ? (planners[0] as Board).id : project.activeId;
  return withPlanners(project, planners, activeId);
}
