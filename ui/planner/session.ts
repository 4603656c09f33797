import { ignoreFailure } from '../frame/host';
import { app, fs, hostWindow } from '../frame/platform';
import { interceptWindowClose } from '../frame/windowClose';
import { watchOpenedDocuments } from '../frame/openedDocuments';
import { documentOpened, mayCloseWithoutAsking, type PlannerStore } from './store/plannerStore';

/** The narrowest window the planner lays out in without side panels. */
export const PLANNER_MIN_WIDTH = 900;

function logOpenError(err: unknown): void {
  console.error('Deep-link file open error:', err);
}

/** Opens a document the system delivered (a project file double-clicked while Vorlith runs). */
export async function openDeliveredDocument(store: PlannerStore, path: string): Promise<void> {
  try {
    // Reading proves the file is there and readable before the page claims to
    // have opened it; turning the text into a project is the project files' job.
    await fs.readText(path);
    store.update((state) => documentOpened(state, path));
  } catch (err) {
    logOpenError(err);
  }
}

/**
 * Everything the planner page tells the shell while it is shown: the menu items
 * that act on a project are live, the window is wide enough, and the close button
 * asks the page first. Returns the function that undoes it all.
 */
export function startPlannerSession(store: PlannerStore): () => void {
  ignoreFailure(hostWindow.enforceMinWidth(PLANNER_MIN_WIDTH));

  let releaseClose: (() => void) | null = null;
  const activate = (): void => {
    ignoreFailure(app.setPlannerMenuActive(true));
    releaseClose ??= interceptWindowClose(() => mayCloseWithoutAsking(store.getState()));
  };
  const deactivate = (): void => {
    ignoreFailure(app.setPlannerMenuActive(false));
    releaseClose?.();
    releaseClose = null;
  };
  // A page restored from the back-forward cache gets no new start-up, only pageshow.
  const onPageShow = (event: PageTransitionEvent): void => {
    if (event.persisted) activate();
  };

  activate();
  window.addEventListener('pagehide', deactivate);
  window.addEventListener('pageshow', onPageShow);
  const stopWatching = watchOpenedDocuments((path) => openDeliveredDocument(store, path), {
    onError: logOpenError,
  });

  return () => {
    window.removeEventListener('pagehide', deactivate);
    window.removeEventListener('pageshow', onPageShow);
    stopWatching();
    deactivate();
  };
}
