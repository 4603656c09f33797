import { ignoreFailure } from '../frame/host';
import { mountPage } from '../frame/PageFrame';
import { app } from '../frame/platform';
import { PlannerPage } from './PlannerPage';
import { createPlannerStore } from './plannerStore';
import { startPlannerSession } from './session';
import './planner.css';

const container = document.getElementById('root');
if (!container) throw new Error('The planner page has no #root element.');

const store = createPlannerStore();
startPlannerSession(store);
// Tells the shell that the planner's first frame is on screen.
mountPage(container, <PlannerPage store={store} />, {
  onFirstPaint: () => ignoreFailure(app.firstPaint()),
});
