import { activeBoard } from '../model/project';
import type { Project } from '../model/types';

/** Stands where the board will be drawn: the open project's active board, by name. */
export function ProjectPlaceholder({ project }: { project: Project }) {
  const board = activeBoard(project);
  return (
    <main className="planner-project" data-testid="project" data-board-id={board.id}>
      <h1 className="planner-project-name">{board.name}</h1>
    </main>
  );
}
