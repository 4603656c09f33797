// The planner page's entry. It puts the core in place (the store, the working
// copy, the action registry) and paints; the features load after the first
// frame, so the no-project screen never waits for the board's code.
import { ignoreFailure } from '../frame/host';
import { mountPage } from '../frame/PageFrame';
import { app } from '../frame/platform';
import { createPlannerActions } from './actions';
import { FEATURES } from './features';
import { createContributionStore, loadFeatures, type InstalledFeatures } from './loadFeatures';
import { PlannerPage } from './PlannerPage';
import { createPlannerStore, mayCloseWithoutAsking } from './store/plannerStore';
import { startPlannerSession } from './session';
import { hostAppData } from './store/appData';
import { browserStore } from './store/kv';
import { runPhotoCache } from './store/photoCache';
import { startWorkingCopy } from './store/workingCopySession';
import './planner.css';
import { markStartup } from '../frame/startupTimings';

// Every module this page imports has run by now.
markStartup('script');

const container = document.getElementById('root');
if (!container) throw new Error('The planner page has no #root element.');

const store = createPlannerStore();
const kv = browserStore();
const appData = hostAppData();
const run = window.sessionStorage;
const session = startWorkingCopy(store, {
  ports: { store: kv, files: appData, photos: runPhotoCache },
  run,
  persistAfterPaint: true,
});

let installed: InstalledFeatures | null = null;
let markLoaded: (features: InstalledFeatures) => void = () => undefined;
const loaded = new Promise<InstalledFeatures>((resolve) => (markLoaded = resolve));
const actions = createPlannerActions({
  context: () => {
    if (!installed) throw new Error('The planner features are not installed yet.');
    return installed.context;
  },
  state: store.getState,
  whenLoaded: () => loaded.then(() => undefined),
});
const contributions = createContributionStore();

startPlannerSession(store, {
  // A file handed over while the working copy still loads opens once it is in place.
  openDocument: async (path) => {
    const features = await loaded;
    await session.ready;
    await features.context.files.commands.openDelivered(path);
  },
  mayCloseWindow: () => (installed ? installed.context.files.commands.mayCloseWindow() : mayCloseWithoutAsking(store.getState())),
  ready: session.ready,
  featuresReady: loaded,
});
// The menu's commands and the page's keys reach the actions only while this page is shown.
actions.listen();

const startFeatures = (): void => {
  void loadFeatures({ store, actions, kv, appData, session, run }, FEATURES).then((features) => {
    installed = features;
    contributions.update(() => features.contributions);
    markLoaded(features);
  });
};

// Tells the shell that the planner's first frame is on screen, then brings in the features.
mountPage(container, <PlannerPage store={store} actions={actions} contributions={contributions} />, {
  onFirstPaint: () => {
    ignoreFailure(app.firstPaint());
    startFeatures();
  },
});
