import { Fragment } from 'react';
import { shallowEqual, useStore, useStoreSelector } from '../frame/store';
import type { PlannerActions } from './actions';
import type { ContributionStore } from './loadFeatures';
import { PlannerToolbar } from './PlannerToolbar';
import { setStorageFull, type PlannerState, type PlannerStore } from './store/plannerStore';
import { StorageFullNotice } from './store/StorageFullNotice';
import { WelcomeScreen } from './WelcomeScreen';

// The page redraws only for what it shows itself; the features' parts read their own state.
const selectPage = (s: PlannerState) => ({ noProject: s.project === null, loading: s.loading, openedDocument: s.openedDocument, notice: s.notice, storageFull: s.storageFull });

/** The planner: the toolbar, then every layer and panel the installed features contribute, in their order. */
export function PlannerPage({ store, actions, contributions }: { store: PlannerStore; actions: PlannerActions; contributions: ContributionStore }) {
  const state = useStoreSelector(store, selectPage, shallowEqual);
  const features = useStore(contributions);
  const panels = features.flatMap((f) => f.panels ?? []);
  return (
    // `data-features` tells the end-to-end tests (and anyone looking) that every feature's actions are in.
    <div id="planner-root" className="planner" data-features={features.length > 0 ? 'ready' : 'loading'}>
      <PlannerToolbar store={store} actions={actions} contributions={features} />
      {state.noProject && !state.loading && <WelcomeScreen openedDocument={state.openedDocument} notice={state.notice} actions={actions} />}
      {features.map((f, k) => {
        const Layer = f.layer;
        return Layer ? <Layer key={k} /> : null;
      })}
      <StorageFullNotice shown={state.storageFull} onClose={() => store.update((s) => setStorageFull(s, false))} />
      {panels.map(({ id, View }) => (
        <Fragment key={id}>
          <View />
        </Fragment>
      ))}
    </div>
  );
}
