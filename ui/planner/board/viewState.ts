// The board's own view state: how it is drawn and which track or slot the
// writer is pointing at. Installed into the store by the board feature and lost
// when the planner screen closes (the mode alone is remembered by the page).
import type { PlannerState } from '../store/plannerStore';
import { viewKey, viewOf, withView } from '../store/views';

export type PlannerMode = 'stack' | 'chapter' | 'document';
export type Density = 'full' | 'mini' | 'compact';

/**
 * A track is named by its label and which of the tracks with that label it is,
 * so it keeps its state while slots are inserted or removed before it. The
 * unlabelled group is ''.
 */
export type TrackKey = string;

/** A request to bring a slot's card into view; `seq` tells repeated requests apart. */
export interface RevealRequest {
  slot: number;
  seq: number;
  /** Also put the keyboard focus on the card (else it is centred and highlighted). */
  focus: boolean;
}

export interface BoardViewState {
  mode: PlannerMode;
  density: Density;
  activeTrack: TrackKey | null;
  hovered: number | null;
  collapsed: readonly TrackKey[];
  /** Slots whose stack is drawn inline. */
  expanded: readonly number[];
  starterBeats: boolean;
  /** A track is wanted as soon as a project is open (the Track button with no project). */
  trackPending: boolean;
  /** The pacing waveform under the board is shown. */
  waveform: boolean;
  /** The slot whose card the "Move card to board" dialog is moving, or null. */
  movingSlot: number | null;
  /** A card to bring into view, until its row has done so. */
  reveal: RevealRequest | null;
  /** The slot whose stack panel is open, or null. */
  stackPanel: number | null;
  /** The "Go to slot" field is open. */
  goToOpen: boolean;
  /** The colour new story markers get: the one last chosen. */
  markerColour: string;
  /** The story marker whose label is being edited, or null. */
  markerEditing: string | null;
}

export const initialBoardView: BoardViewState = {
  mode: 'stack',
  density: 'full',
  activeTrack: null,
  hovered: null,
  collapsed: [],
  expanded: [],
  starterBeats: true,
  trackPending: false,
  waveform: false,
  movingSlot: null,
  reveal: null,
  stackPanel: null,
  goToOpen: false,
  markerColour: '#6366f1',
  markerEditing: null,
};

export const BOARD_VIEW = viewKey<BoardViewState>('board', initialBoardView);

export const boardView = (state: PlannerState): BoardViewState => viewOf(state, BOARD_VIEW);

/** The state with the board's view changed by `patch`; the same state when nothing changed. */
export function setView(state: PlannerState, patch: Partial<BoardViewState>): PlannerState {
  const view = boardView(state);
  const changed = (Object.keys(patch) as (keyof BoardViewState)[]).some((k) => !Object.is(view[k], patch[k]));
  return changed ? withView(state, BOARD_VIEW, { ...view, ...patch }) : state;
}
