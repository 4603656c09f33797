// What a planner feature is: a folder whose `feature.ts` installs it into the
// page. The page draws what the installed features contribute and nothing else;
// features.ts lists them in order.
import type { ComponentType } from 'react';
import type * as service from '../service/calls';
import type { PlannerAction, PlannerActions } from './actions';
import type { FilesUi } from './files/install';
import type { AppDataFiles } from './store/appData';
import type { KeyValueStore } from './store/kv';
import type { PlannerStore } from './store/plannerStore';
import type { WorkingCopySession } from './store/workingCopySession';

/** What every feature is given. */
export interface FeatureContext {
  store: PlannerStore;
  actions: PlannerActions;
  kv: KeyValueStore;
  appData: AppDataFiles;
  session: WorkingCopySession;
  /** Lives for the run of the application (the window's session storage). */
  run: Pick<Storage, 'getItem' | 'setItem'>;
  /** The project-file commands (open, save, replace) and their state. */
  files: FilesUi;
  /** The calls to the Vorlith service. */
  service: typeof service;
}

/** One control of the toolbar; items are drawn by `order` (lower first). */
export interface ToolbarItem {
  id: string;
  order: number;
  Component: ComponentType;
}

/** A panel beside the board; with `button`, the toolbar draws a round button that runs its action. */
export interface Panel {
  id: string;
  View: ComponentType;
  button?: {
    label: string;
    title: string;
    Icon: ComponentType;
    action: string;
    /** Whether the panel is open now (a hook): the button then reads `openTitle` and shows as pressed. */
    useOpen?: () => boolean;
    openTitle?: string;
  };
}

export interface Contribution {
  /** Drawn over or inside the page (the board, a dialog layer). */
  layer?: ComponentType;
  panels?: readonly Panel[];
  toolbarItems?: readonly ToolbarItem[];
  /** Registered by the page when the feature is installed. */
  actions?: readonly PlannerAction[];
  stop(): void;
}

export interface Feature {
  id: string;
  install(context: FeatureContext): Contribution;
}

/** Toolbar positions, so items of different features interleave as the writer expects. */
export const TOOLBAR_ORDER = { skipToBoard: 0, navigation: 10, file: 20, boards: 30 } as const;
