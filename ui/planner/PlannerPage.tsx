import { useStore } from '../frame/store';
import { setStorageFull, type PlannerStore } from './store/plannerStore';
import { ProjectPlaceholder } from './store/ProjectPlaceholder';
import { StorageFullNotice } from './store/StorageFullNotice';
import { ShortcutsDialog, type ShortcutEditorStore } from './shortcuts/ShortcutsDialog';
import { WelcomeScreen } from './WelcomeScreen';
import { HistoryPanels } from './history/HistoryPanels';
import type { HistoryServices } from './history/install';
import { FilesDialogs, FilesToolbar } from './files/FilesLayer';
import type { FilesUi } from './files/install';

export function PlannerPage({ store, shortcuts, files, history }: { store: PlannerStore; shortcuts: ShortcutEditorStore; files?: FilesUi; history?: HistoryServices }) {
  const state = useStore(store);
  return (
    <div id="planner-root" className="planner">
      {state.project === null && !state.loading && <WelcomeScreen openedDocument={state.openedDocument} notice={state.notice} />}
      {files && <FilesToolbar ui={files} planner={store} />}
      {state.project !== null && <ProjectPlaceholder project={state.project} />}
      <StorageFullNotice shown={state.storageFull} onClose={() => store.update((s) => setStorageFull(s, false))} />
      <ShortcutsDialog store={shortcuts} />
      {history && <HistoryPanels store={store} services={history} />}
      {files && <FilesDialogs ui={files} />}
    </div>
  );
}
