// The view state of the analysis feature: the Word Count panel, which waves
// the waveform draws, the ticked scenes of the panel's custom selection, and
// the latest analysis of the board. Never saved; pure updates, tested alone.
import { SENSES, type Sense } from '../model/analysis/senses';
import type { BoardAnalysis } from '../model/analysis/analyser';
import type { Remap } from '../model/edits';
import { remapRecord } from '../model/references';
import type { PlannerState } from '../store/plannerStore';
import { viewKey, viewOf, withView } from '../store/views';

export type Wave = 'speed' | 'weight' | 'tension' | 'pressure';

export interface WaveToggles {
  speed: boolean;
  weight: boolean;
  tension: boolean;
  pressure: boolean;
  senses: Readonly<Record<Sense, boolean>>;
  heatmap: boolean;
}

export interface AnalysisView {
  panelOpen: boolean;
  waves: WaveToggles;
  /** Slots ticked for the custom selection, of the board `tickedBoard`. */
  ticked: readonly number[];
  tickedBoard: string | null;
  analysis: BoardAnalysis | null;
}

const noSenses = Object.fromEntries(SENSES.map((s) => [s, false])) as Record<Sense, boolean>;

export const initialAnalysisView: AnalysisView = {
  panelOpen: false,
  waves: { speed: true, weight: true, tension: true, pressure: true, senses: noSenses, heatmap: false },
  ticked: [],
  tickedBoard: null,
  analysis: null,
};

/** Another project in place: its scenes are not the ones ticked, nor its analysis the one held. */
const afterProjectReplaced = (view: AnalysisView): AnalysisView =>
  view.ticked.length === 0 && view.analysis === null ? view : { ...view, ticked: [], tickedBoard: null, analysis: null };

/** The ticked scenes follow theirs through an insert, a move or a removal of slots of their board. */
export function ticksAfterEdit(view: AnalysisView, boardId: string, remap: Remap): AnalysisView {
  if (view.tickedBoard !== boardId || view.ticked.length === 0) return view;
  const moved = remapRecord(view, { sceneLists: ['ticked'] }, remap);
  return moved === view ? view : { ...moved, ticked: [...moved.ticked].sort((a, b) => a - b) };
}

export const ANALYSIS_VIEW = viewKey<AnalysisView>('analysis', initialAnalysisView, { projectReplaced: afterProjectReplaced, structuralEdit: ticksAfterEdit });

export const analysisView = (state: PlannerState): AnalysisView => viewOf(state, ANALYSIS_VIEW);

/** The state with the analysis view changed by `change`; the same state when nothing changed. */
export const updateAnalysisView = (state: PlannerState, change: (view: AnalysisView) => AnalysisView): PlannerState =>
  withView(state, ANALYSIS_VIEW, change(analysisView(state)));

const withWaves = (view: AnalysisView, waves: WaveToggles): AnalysisView => ({ ...view, waves });

/** A wave turned on while the heat-map shows takes the heat-map's place. */
export function toggleWave(view: AnalysisView, wave: Wave): AnalysisView {
  const w = view.waves;
  if (w.heatmap) return withWaves(view, { ...w, heatmap: false, [wave]: true });
  return withWaves(view, { ...w, [wave]: !w[wave] });
}

export function toggleSense(view: AnalysisView, sense: Sense): AnalysisView {
  const w = view.waves;
  if (w.heatmap) return withWaves(view, { ...w, heatmap: false, senses: { ...w.senses, [sense]: true } });
  return withWaves(view, { ...w, senses: { ...w.senses, [sense]: !w.senses[sense] } });
}

export function setAllSenses(view: AnalysisView, on: boolean): AnalysisView {
  const senses = Object.fromEntries(SENSES.map((s) => [s, on])) as Record<Sense, boolean>;
  return withWaves(view, { ...view.waves, senses, heatmap: on ? false : view.waves.heatmap });
}

export const toggleHeatmap = (view: AnalysisView): AnalysisView => withWaves(view, { ...view.waves, heatmap: !view.waves.heatmap });

export const togglePanel = (view: AnalysisView): AnalysisView => ({ ...view, panelOpen: !view.panelOpen });

/** The ticked slots of this board (a tick of another board is not carried over). */
export const tickedOf = (view: AnalysisView, boardId: string): readonly number[] => (view.tickedBoard === boardId ? view.ticked : []);

export function toggleTicked(view: AnalysisView, boardId: string, slot: number): AnalysisView {
  const ticked = tickedOf(view, boardId);
  const next = ticked.includes(slot) ? ticked.filter((s) => s !== slot) : [...ticked, slot].sort((a, b) => a - b);
  return { ...view, ticked: next, tickedBoard: boardId };
}

export const setTicked = (view: AnalysisView, boardId: string, slots: readonly number[]): AnalysisView => ({ ...view, ticked: [...slots], tickedBoard: boardId });

export function analysed(view: AnalysisView, analysis: BoardAnalysis | null): AnalysisView {
  return view.analysis === analysis ? view : { ...view, analysis };
}
