// The words the analysis feature shows, in one place.
import type { Wave } from './analysisState';

export const WC_TEXT = {
  title: 'Word Count',
  target: 'Project Target',
  deadline: 'Deadline',
  activity: 'Writing Activity',
  byTrack: 'By Track',
  selection: 'Custom Selection',
  scenes: 'Scenes',
} as const;

/** The four wave toggles: letter and label ("D · Demand" is the weight wave). */
export const WAVE_TOGGLES: readonly { wave: Wave; letter: string; label: string }[] = [
  { wave: 'speed', letter: 'S', label: 'Speed' },
  { wave: 'weight', letter: 'D', label: 'Demand' },
  { wave: 'tension', letter: 'T', label: 'Tension' },
  { wave: 'pressure', letter: 'P', label: 'Pressure' },
];

export const waveToggleTitle = (label: string, on: boolean): string => `${on ? 'Hide' : 'Show'} ${label} wave`;
export const heatmapTitle = (on: boolean): string => (on ? 'Hide category heatmap' : 'Show category heatmap');
export const WAVE_TEXT = {
  allSenses: 'All',
  allSensesTitle: 'Show all senses',
  noSenses: 'None',
  noSensesTitle: 'Hide all senses',
  heatmap: 'H · Heatmap',
  previousTrack: 'Previous track',
  nextTrack: 'Next track',
  allTracks: 'All Tracks',
  high: 'HIGH',
  low: 'LOW',
} as const;

/** The act-marker handle's name: it moves where act `act` (counted from 1) begins. */
export const actHandleLabel = (act: number): string => `Start of act ${act} (arrow keys move it)`;
