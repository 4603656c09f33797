import { ignoreFailure } from '../frame/host';
import { mountPage } from '../frame/PageFrame';
import { app } from '../frame/platform';
import { plannerCommands } from './hostEvents';
import { PlannerPage } from './PlannerPage';
import { createPlannerStore } from './store/plannerStore';
import { startPlannerSession } from './session';
import { hostAppData } from './store/appData';
import { browserStore } from './store/kv';
import { runPhotoCache } from './store/photoCache';
import { startWorkingCopy } from './store/workingCopySession';
import { installShortcutsEditor } from './shortcuts/ShortcutsDialog';
import './planner.css';

const container = document.getElementById('root');
if (!container) throw new Error('The planner page has no #root element.');

const store = createPlannerStore();
startPlannerSession(store);
startWorkingCopy(store, {
  ports: { store: browserStore(), files: hostAppData(), photos: runPhotoCache },
  run: window.sessionStorage,
});
const shortcuts = installShortcutsEditor(plannerCommands);
// The menu's commands reach the planner's features only while this page is shown.
plannerCommands.listen();
// Tells the shell that the planner's first frame is on screen.
mountPage(container, <PlannerPage store={store} shortcuts={shortcuts} />, {
  onFirstPaint: () => ignoreFailure(app.firstPaint()),
});
