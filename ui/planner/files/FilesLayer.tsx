import { useStore } from '../../frame/store';
import type { PlannerActions } from '../actions';
import type { PlannerStore } from '../store/plannerStore';
import { FileMenu } from './FileMenu';
import type { FilesUi } from './install';
import { StarterDialog } from './StarterDialog';
import { UnsavedDialog } from './UnsavedDialog';
import './files.css';

/** The toolbar row with the File menu, shown while a project is open. */
export function FilesToolbar({ ui, planner, actions }: { ui: FilesUi; planner: PlannerStore; actions: PlannerActions }) {
  const { project } = useStore(planner);
  if (!project) return null;
  return (
    <div className="files-toolbar">
      <FileMenu run={(id) => void actions.run(id)} project={project} recents={ui.recents} onSwitchBoard={ui.switchBoard} />
    </div>
  );
}

/** The dialogs of the file commands, over everything. */
export function FilesDialogs({ ui }: { ui: FilesUi }) {
  return (
    <>
      <StarterDialog store={ui.dialogs.starter} />
      <UnsavedDialog store={ui.dialogs.question} />
    </>
  );
}
