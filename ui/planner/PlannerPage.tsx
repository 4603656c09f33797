import { useStore } from '../frame/store';
import type { PlannerStore } from './plannerStore';
import { WelcomeScreen } from './WelcomeScreen';

export function PlannerPage({ store }: { store: PlannerStore }) {
  const state = useStore(store);
  return (
    <div id="planner-root" className="planner">
      {state.project === null && <WelcomeScreen openedDocument={state.openedDocument} notice={state.notice} />}
    </div>
  );
}
