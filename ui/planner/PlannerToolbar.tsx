// The planner's toolbar: the items the installed features contribute, in their
// order, and a round button for each panel that asks for one. Nothing is drawn
// for a feature that is not there.
import type { PlannerActions } from './actions';
import type { Contribution, Panel } from './feature';
import { useStoreSelector } from '../frame/store';
import type { PlannerState, PlannerStore } from './store/plannerStore';

const NO_PROJECT = 'Open or create a project first';
const selectHasProject = (s: PlannerState): boolean => s.project !== null;

export function PlannerToolbar({ store, actions, contributions }: { store: PlannerStore; actions: PlannerActions; contributions: readonly Contribution[] }) {
  const hasProject = useStoreSelector(store, selectHasProject);
  const items = contributions.flatMap((c) => c.toolbarItems ?? []).sort((a, b) => a.order - b.order);
  const buttons = contributions.flatMap((c) => c.panels ?? []).flatMap((p) => (p.button ? [{ id: p.id, ...p.button }] : []));
  if (items.length === 0 && buttons.length === 0) return null;
  return (
    <div className="planner-toolbar" role="toolbar" aria-label="Planner">
      {items.map(({ id, Component }) => (
        <Component key={id} />
      ))}
      {buttons.length > 0 && (
        <div className="planner-toolbar-panels">
          {buttons.map((button) => (
            <PanelButton key={button.id} button={button} hasProject={hasProject} actions={actions} />
          ))}
        </div>
      )}
    </div>
  );
}

const closedPanel = (): boolean => false;

function PanelButton({ button, hasProject, actions }: { button: NonNullable<Panel['button']>; hasProject: boolean; actions: PlannerActions }) {
  const { label, Icon, action } = button;
  const open = (button.useOpen ?? closedPanel)();
  const title = open && button.openTitle ? button.openTitle : button.title;
  return (
    <button
      type="button"
      className={`planner-round${hasProject ? '' : ' is-dimmed'}${open ? ' is-on' : ''}`}
      aria-disabled={!hasProject}
      aria-pressed={button.useOpen ? open : undefined}
      title={hasProject ? title : NO_PROJECT}
      aria-label={`${label}: ${hasProject ? title : NO_PROJECT}`}
      onClick={() => hasProject && void actions.run(action)}
    >
      <Icon />
    </button>
  );
}
