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
import { installProjectFiles } from './files/install';
import { installShortcutsEditor } from './shortcuts/ShortcutsDialog';
import { installHistory } from './history/install';
import { installBoard } from './board/install';
import { installExports } from './export/install';
import { installImports } from './import/install';
import { installCollaboration } from './collab/install';
import './planner.css';

const container = document.getElementById('root');
if (!container) throw new Error('The planner page has no #root element.');

const store = createPlannerStore();
const kv = browserStore();
const appData = hostAppData();
const session = startWorkingCopy(store, {
  ports: { store: kv, files: appData, photos: runPhotoCache },
  run: window.sessionStorage,
  persistAfterPaint: true,
});
const files = installProjectFiles({ planner: store, session, kv, appData, registry: plannerCommands, run: window.sessionStorage });
startPlannerSession(store, {
  // A file handed over while the working copy still loads opens once it is in place.
  openDocument: async (path) => {
    await session.ready;
    await files.commands.openDelivered(path);
  },
  mayCloseWindow: files.commands.mayCloseWindow,
  ready: session.ready,
});
const shortcuts = installShortcutsEditor(plannerCommands);
const history = installHistory(store, plannerCommands, { ports: { store: kv, files: appData }, session, run: window.sessionStorage });
const board = installBoard(store, plannerCommands);
const exports = installExports(store, plannerCommands, appData);
const imports = installImports({ registry: plannerCommands, files: files.commands, kv });
const collab = installCollaboration({ planner: store, session, files, kv, appData, registry: plannerCommands });
// The menu's commands reach the planner's features only while this page is shown.
plannerCommands.listen();
// Tells the shell that the planner's first frame is on screen.
mountPage(container, <PlannerPage store={store} shortcuts={shortcuts} files={files} history={history} board={board} imports={imports} collab={collab} exports={exports} />, {
  onFirstPaint: () => ignoreFailure(app.firstPaint()),
});
