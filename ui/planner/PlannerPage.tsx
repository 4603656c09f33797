import { useStore } from '../frame/store';
import type { PlannerStore } from './store/plannerStore';
import { ShortcutsDialog, type ShortcutEditorStore } from './shortcuts/ShortcutsDialog';
import { WelcomeScreen } from './WelcomeScreen';

export function PlannerPage({ store, shortcuts }: { store: PlannerStore; shortcuts: ShortcutEditorStore }) {
  const state = useStore(store);
  return (
    <div id="planner-root" className="planner">
      {state.project === null && <WelcomeScreen openedDocument={state.openedDocument} notice={state.notice} />}
      <ShortcutsDialog store={shortcuts} />
    </div>
  );
}
