import { ignoreFailure } from '../frame/host';
import { app, hostWindow } from '../frame/platform';
import { interceptWindowClose, reportUnsavedChanges } from '../frame/windowClose';
import { watchOpenedDocuments } from '../frame/openedDocuments';
import { mayCloseWithoutAsking, type PlannerStore } from './store/plannerStore';

/** The narrowest window the planner lays out in without side panels. */
export const PLANNER_MIN_WIDTH = 900;

function logOpenError(err: unknown): void {
  console.error('Deep-link file open error:', err);
}

/**
 * Opens a document the system delivered (named on the command line, handed over
 * by a second launch, double-clicked while Vorlith runs) as Open does.
 */
export async function openDeliveredDocument(open: (path: string) => Promise<void>, path: string): Promise<void> {
  try {
    await open(path);
  } catch (err) {
    logOpenError(err);
  }
}

export interface PlannerSessionOptions {
  /** Opens a delivered file as the Open command does, its path remembered for Save. */
  openDocument?: (path: string) => Promise<void>;
  /** Decides a close request, asking about unsaved changes; true destroys the window. */
  mayCloseWindow?: () => Promise<boolean> | boolean;
  /**
   * Settles once the working copy is back in the store. Until then the store does
   * not yet know whether the project was left unsaved: the shell is not told, and
   * a close request waits for it before it decides.
   */
  ready?: Promise<unknown>;
  /**
   * Settles once the features that answer the menu are installed. The planner's
   * menu items stay off until then: an event sent earlier would find nobody to run it.
   */
  featuresReady?: Promise<unknown>;
}

/**
 * Everything the planner page tells the shell while it is shown: the menu items
 * that act on a project are live, the window is wide enough, and the close button
 * asks the page first. Returns the function that undoes it all.
 */
export function startPlannerSession(store: PlannerStore, options: PlannerSessionOptions = {}): () => void {
  const ready = (options.ready ?? Promise.resolve()).catch(() => undefined);
  const decide = options.mayCloseWindow ?? (() => mayCloseWithoutAsking(store.getState()));
  const mayClose = async (): Promise<boolean> => {
    await ready;
    return decide();
  };
  const open = options.openDocument ?? (async (path: string) => logOpenError(new Error(`No Open command for ${path}`)));
  ignoreFailure(hostWindow.enforceMinWidth(PLANNER_MIN_WIDTH));

  const featuresReady = (options.featuresReady ?? Promise.resolve()).catch(() => undefined);
  let releaseClose: (() => void) | null = null;
  let shown = false;
  const activate = (): void => {
    shown = true;
    void featuresReady.then(() => {
      if (shown) ignoreFailure(app.setPlannerMenuActive(true));
    });
    releaseClose ??= interceptWindowClose(mayClose);
  };
  const deactivate = (): void => {
    shown = false;
    ignoreFailure(app.setPlannerMenuActive(false));
    releaseClose?.();
    releaseClose = null;
  };
  // A page restored from the back-forward cache gets no new start-up, only pageshow.
  const onPageShow = (event: PageTransitionEvent): void => {
    if (event.persisted) activate();
  };

  activate();
  let stopReporting: (() => void) | null = null;
  let stopped = false;
  void ready.then(() => {
    if (stopped) return;
    stopReporting = reportUnsavedChanges(() => !mayCloseWithoutAsking(store.getState()), store.subscribe);
  });
  window.addEventListener('pagehide', deactivate);
  window.addEventListener('pageshow', onPageShow);
  const stopWatching = watchOpenedDocuments((path) => openDeliveredDocument(open, path), {
    onError: logOpenError,
  });

  return () => {
    stopped = true;
    stopReporting?.();
    window.removeEventListener('pagehide', deactivate);
    window.removeEventListener('pageshow', onPageShow);
    stopWatching();
    deactivate();
  };
}
