import { useStore } from '../frame/store';
import { setStorageFull, type PlannerStore } from './store/plannerStore';
import { ProjectPlaceholder } from './store/ProjectPlaceholder';
import { StorageFullNotice } from './store/StorageFullNotice';
import { ShortcutsDialog, type ShortcutEditorStore } from './shortcuts/ShortcutsDialog';
import { WelcomeScreen } from './WelcomeScreen';

export function PlannerPage({ store, shortcuts }: { store: PlannerStore; shortcuts: ShortcutEditorStore }) {
  const state = useStore(store);
  return (
    <div id="planner-root" className="planner">
      {state.project === null && !state.loading && <WelcomeScreen openedDocument={state.openedDocument} notice={state.notice} />}
      {state.project !== null && <ProjectPlaceholder project={state.project} />}
      <StorageFullNotice shown={state.storageFull} onClose={() => store.update((s) => setStorageFull(s, false))} />
      <ShortcutsDialog store={shortcuts} />
    </div>
  );
}
