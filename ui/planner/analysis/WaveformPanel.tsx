// The pacing waveform under the board: the speed, demand, tension and
// pressure waves, the sense lines, or the category heat-map instead, with act
// markers that can be dragged to another slot boundary, and the controls.
import { memo, useMemo, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { shallowEqual, useStoreSelector } from '../../frame/store';
import { descriptorCache } from '../model/cards';
import { activeBoard } from '../model/project';
import { pressure as pressureOf } from '../model/analysis/pressure';
import { SENSE_STYLES, SENSES, senseColour } from '../model/analysis/senses';
import type { Board, ProjectRecords } from '../model/types';
import { editBoard } from '../store/edit';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { setActiveTrack } from '../board/commands';
import { trackKeys } from '../board/trackKeys';
import { groupsOfLabels, layoutTracks } from '../board/tracks';
import { analysisView, setAllSenses, toggleHeatmap, toggleSense, toggleWave, updateAnalysisView, type AnalysisView } from './analysisState';
import { boardView } from '../board/viewState';
import { SenseIcon } from './SenseIcon';
import { actHandleLabel, heatmapTitle, WAVE_TEXT, WAVE_TOGGLES, waveToggleTitle } from './texts';
import { dropActMarker, heatOf, stepActMarker, MID_Y, smoothPath, SLOT_WIDTH, WAVE_HEIGHT, waveModel, type HeatValue, type Point } from './waveform';
import { waveformShown } from './install';

const NO_ORDER: readonly string[] = [];
const selectWave = (s: PlannerState) => ({
  shown: waveformShown(s),
  board: s.project ? activeBoard(s.project) : null,
  storyQuestions: s.project?.records.storyQuestions ?? null,
  plantPayoffs: s.project?.records.plantPayoffs ?? null,
  knowledgeItems: s.project?.records.knowledgeItems ?? null,
  order: s.project?.records.trackOrder ?? NO_ORDER,
  activeTrack: boardView(s).activeTrack,
  expanded: boardView(s).expanded,
  starterBeats: boardView(s).starterBeats,
  descriptors: s.descriptorsVersion,
});

const COLOURS = { speed: '#0ea5e9', weight: '#f59e0b', tension: '#ef4444', pressure: '#14b8a6' } as const;
const HEAT_RGB = { s: '14, 165, 233', w: '245, 158, 11', t: '239, 68, 68' } as const;

function Line({ points, stroke, width, opacity, dashed, className }: { points: readonly Point[]; stroke: string; width: number; opacity: number; dashed?: boolean; className?: string }) {
  if (points.length < 2) return null;
  return <path className={className} d={smoothPath(points)} fill="none" stroke={stroke} strokeWidth={width} strokeOpacity={opacity} strokeDasharray={dashed ? '5 4' : undefined} strokeLinecap="round" />;
}

function Dots({ points, r, fill, className }: { points: readonly Point[]; r: number; fill: string; className?: string }) {
  return (
    <>
      {points.map((p) => (
        <circle key={`${p.x}`} className={className} cx={p.x} cy={p.y} r={r} fill={fill} />
      ))}
    </>
  );
}

function heatFill(value: HeatValue, rgb: string): { fill: string; opacity: number } {
  if (value === 'empty') return { fill: 'var(--an-heat-empty)', opacity: 0.35 };
  if (value === 'none') return { fill: 'var(--an-heat-empty)', opacity: 0.7 };
  return { fill: `rgb(${rgb})`, opacity: 0.12 + 0.82 * value };
}

export const WaveformPanel = memo(function WaveformPanel({ store }: { store: PlannerStore }) {
  const w = useStoreSelector(store, selectWave, shallowEqual);
  const v = useStoreSelector(store, analysisView);
  const view = useMemo(() => ({ update: (change: (x: AnalysisView) => AnalysisView) => store.update((s) => updateAnalysisView(s, change)) }), [store]);
  const [drag, setDrag] = useState<{ index: number; x: number } | null>(null);
  const board = w.board;
  const groups = useMemo(() => (board ? groupsOfLabels(board.chapterTitles, board.slotIds.length) : []), [board]);
  const keys = useMemo(() => trackKeys(groups), [groups]);
  const layout = useMemo(() => layoutTracks(groups, w.order), [groups, w.order]);
  const active = groups.find((g) => keys.get(g.labelSlot) === w.activeTrack && g.title !== null) ?? null;
  const records = useMemo(
    () => ({ storyQuestions: w.storyQuestions ?? [], plantPayoffs: w.plantPayoffs ?? [], knowledgeItems: w.knowledgeItems ?? [] }) as Pick<ProjectRecords, 'storyQuestions' | 'plantPayoffs' | 'knowledgeItems'>,
    [w.storyQuestions, w.plantPayoffs, w.knowledgeItems],
  );
  const pressure = useMemo(() => (board ? pressureOf(board, records) : []), [board, records]);
  const analysis = board && v.analysis?.boardId === board.id ? v.analysis : null;
  const expanded = useMemo(() => new Set<number>(w.expanded), [w.expanded]);
  const model = useMemo(
    () =>
      board && analysis
        ? waveModel({ board, groups, active, expanded, densities: analysis.densities, pressure, describe: (id) => descriptorCache.get(id) })
        : null,
    // The descriptors' version stands for the cache's contents.
    [board, groups, active, expanded, analysis, pressure, w.descriptors],
  );
  if (!w.shown || !board || !model) return null;

  const waves = v.waves;
  const hasTracks = groups.some((g) => g.title !== null);
  const cycle = (step: 1 | -1): void => {
    const tracks = layout.tracks;
    if (tracks.length === 0) return;
    const at = active ? tracks.indexOf(active) : -1;
    const next = tracks[at === -1 ? (step === 1 ? 0 : tracks.length - 1) : (at + step + tracks.length) % tracks.length];
    if (next) store.update((s) => setActiveTrack(s, keys.get(next.labelSlot) ?? null));
  };
  const moveAct = (index: number, x: number): void => {
    const markers = dropActMarker(model, board.actMarkers, index, x);
    if (markers) store.update((s) => editBoard(s, board.id, (b: Board) => ({ ...b, actMarkers: markers })));
  };
  const stepAct = (index: number, step: 1 | -1): void => {
    const markers = stepActMarker(model, board.actMarkers, index, step);
    if (markers) store.update((s) => editBoard(s, board.id, (b: Board) => ({ ...b, actMarkers: markers })));
  };
  const svgX = (event: ReactPointerEvent<SVGElement>): number => {
    const svg = (event.currentTarget as SVGElement).ownerSVGElement ?? (event.currentTarget as SVGSVGElement);
    return event.clientX - svg.getBoundingClientRect().left;
  };

  return (
    // The Starter Beats bar is pinned to the window's foot: the waveform stands just above it.
    // Beside an open Word Count panel it keeps to the left of it, so no control is hidden.
    <section className={`an-wave${w.starterBeats ? ' an-wave--above-starter' : ''}${v.panelOpen ? ' an-wave--beside-panel' : ''}`} aria-label="Pacing waveform" data-testid="waveform">
      <div className="an-wave-controls" role="toolbar" aria-label="Waveform">
        {WAVE_TOGGLES.map(({ wave, letter, label }) => {
          const on = waves[wave] && !waves.heatmap;
          return (
            <button key={wave} type="button" className={`an-toggle an-toggle--${wave}${on ? ' is-on' : ''}`} aria-pressed={on} title={waveToggleTitle(label, on)} onClick={() => view.update((x) => toggleWave(x, wave))}>
              {`${letter} · ${label}`}
            </button>
          );
        })}
        <span className="an-sep" />
        {SENSE_STYLES.map((s) => {
          const on = waves.senses[s.key] && !waves.heatmap;
          return (
            <button
              key={s.key}
              type="button"
              className={`an-sense${on ? ' is-on' : ''}`}
              aria-pressed={on}
              title={`${on ? 'Hide' : 'Show'} ${s.label.toLowerCase()} line`}
              style={{ background: senseColour(s.key, on ? 'activeChip' : 'chip'), borderColor: senseColour(s.key, 'outline') }}
              onClick={() => view.update((x) => toggleSense(x, s.key))}
            >
              <SenseIcon sense={s.key} /> {s.label}
            </button>
          );
        })}
        <button type="button" className="an-toggle" title={WAVE_TEXT.allSensesTitle} onClick={() => view.update((x) => setAllSenses(x, true))}>
          {WAVE_TEXT.allSenses}
        </button>
        <button type="button" className="an-toggle" title={WAVE_TEXT.noSensesTitle} onClick={() => view.update((x) => setAllSenses(x, false))}>
          {WAVE_TEXT.noSenses}
        </button>
        <span className="an-sep" />
        <button type="button" className={`an-toggle${waves.heatmap ? ' is-on' : ''}`} aria-pressed={waves.heatmap} title={heatmapTitle(waves.heatmap)} onClick={() => view.update(toggleHeatmap)}>
          {WAVE_TEXT.heatmap}
        </button>
        {hasTracks && (
          <span className="an-tracks">
            <button type="button" className="an-toggle" title={WAVE_TEXT.previousTrack} aria-label={WAVE_TEXT.previousTrack} onClick={() => cycle(-1)}>
              ‹
            </button>
            <span className="an-track-title" data-testid="wave-track">{active ? (active.title || 'Track').toUpperCase() : WAVE_TEXT.allTracks}</span>
            <button type="button" className="an-toggle" title={WAVE_TEXT.nextTrack} aria-label={WAVE_TEXT.nextTrack} onClick={() => cycle(1)}>
              ›
            </button>
          </span>
        )}
      </div>
      {/* Focusable, so the keys scroll a wave wider than the window. */}
      <div className="an-wave-scroll" tabIndex={0} role="region" aria-label="Waves by scene">
        <svg className="an-wave-svg" width={Math.max(model.width, SLOT_WIDTH)} height={WAVE_HEIGHT} role="group" aria-label="Pacing waveform" data-points={model.speed.length}>
          {model.columns.map((c) =>
            c.lens ? <rect key={`lens${c.x}`} x={c.x - SLOT_WIDTH / 2} y={0} width={SLOT_WIDTH} height={4} fill={c.lens} opacity={0.5} /> : null,
          )}
          {/* The heat-map has rows of its own: the waves' scale would only cross them. */}
          {!waves.heatmap && (
            <g>
              <line className="an-mid" x1={0} x2={model.width} y1={MID_Y} y2={MID_Y} strokeDasharray="4 4" />
              <text className="an-caption" x={6} y={25}>
                {WAVE_TEXT.high}
              </text>
              <text className="an-caption" x={6} y={93}>
                {WAVE_TEXT.low}
              </text>
            </g>
          )}
          {waves.heatmap ? (
            <g data-testid="heatmap">
              {(['s', 'w', 't'] as const).map((channel, row) => (
                <g key={channel}>
                  <text className="an-caption" x={6} y={36 + row * 18}>
                    {channel.toUpperCase()}
                  </text>
                  {model.columns.map((c) => {
                    const { fill, opacity } = heatFill(heatOf(c)[channel], HEAT_RGB[channel]);
                    return <rect key={c.x} x={c.x - 7} y={25 + row * 18} width={14} height={14} rx={3} fill={fill} opacity={opacity} />;
                  })}
                </g>
              ))}
            </g>
          ) : (
            <g>
              <Line points={model.guide} stroke="var(--an-guide)" width={2} opacity={0.6} dashed />
              {model.others.map((o, k) => (
                <g key={k} className="an-other">
                  <Line points={o.speed} stroke={COLOURS.speed} width={1.5} opacity={0.25} dashed />
                  <Line points={o.weight} stroke={COLOURS.weight} width={1.5} opacity={0.25} dashed />
                  <Line points={o.tension} stroke={COLOURS.tension} width={1.5} opacity={0.25} dashed />
                </g>
              ))}
              {waves.speed && model.speed.length >= 2 && (
                <path d={`${smoothPath(model.speed)} L${model.speed[model.speed.length - 1]?.x} ${WAVE_HEIGHT} L${model.speed[0]?.x} ${WAVE_HEIGHT} Z`} fill={COLOURS.speed} opacity={0.08} />
              )}
              {waves.speed && <Line className="an-line-speed" points={model.speed} stroke={COLOURS.speed} width={3} opacity={0.75} />}
              {waves.weight && <Line className="an-line-weight" points={model.weight} stroke={COLOURS.weight} width={2.5} opacity={0.65} />}
              {waves.tension && <Line className="an-line-tension" points={model.tension} stroke={COLOURS.tension} width={2.5} opacity={0.65} />}
              {waves.pressure && <Line className="an-line-pressure" points={model.pressure} stroke={COLOURS.pressure} width={2} opacity={0.7} dashed />}
              {SENSES.map((s) => (waves.senses[s] ? <Line key={s} className={`an-line-${s}`} points={model.senses[s]} stroke={senseColour(s, 'wave')} width={1.5} opacity={1} dashed /> : null))}
              {waves.speed && <Dots points={model.speed} r={4.5} fill={COLOURS.speed} />}
              <Dots points={model.empty} r={2} fill="var(--an-empty-dot)" />
              {waves.weight && <Dots points={model.weight} r={3.5} fill={COLOURS.weight} />}
              {waves.tension && <Dots points={model.tension} r={3.5} fill={COLOURS.tension} />}
              {waves.pressure && <Dots points={model.pressure} r={3} fill={COLOURS.pressure} />}
              {SENSES.map((s) => (waves.senses[s] ? <Dots key={s} className={`an-dot-${s}`} points={model.senses[s]} r={2.5} fill={senseColour(s, 'wave')} /> : null))}
            </g>
          )}
          {model.acts.map((a) => {
            const x = drag?.index === a.marker ? drag.x : a.x;
            return (
              <g key={a.marker} className="an-act">
                <line x1={x} x2={x} y1={0} y2={WAVE_HEIGHT} strokeDasharray="6 4" />
                <text
                  className="an-act-handle"
                  x={x}
                  y={12}
                  textAnchor="middle"
                  tabIndex={0}
                  role="slider"
                  aria-label={actHandleLabel(a.marker + 2)}
                  aria-valuenow={(board.actMarkers[a.marker] ?? 0) + 1}
                  aria-valuemin={1}
                  aria-valuemax={model.lastSlot + 1}
                  onKeyDown={(e) => {
                    const step = e.key === 'ArrowLeft' ? -1 : e.key === 'ArrowRight' ? 1 : 0;
                    if (step === 0) return;
                    e.preventDefault();
                    e.stopPropagation();
                    stepAct(a.marker, step);
                  }}
                  onPointerDown={(e) => {
                    // Captured, the handle keeps the pointer while it is dragged past other parts of the wave.
                    try {
                      (e.currentTarget as SVGElement).setPointerCapture(e.pointerId);
                    } catch {
                      // A pointer that cannot be captured still drags while over the handle.
                    }
                    setDrag({ index: a.marker, x: svgX(e) });
                  }}
                  onPointerMove={(e) => drag?.index === a.marker && setDrag({ index: a.marker, x: svgX(e) })}
                  onPointerUp={(e) => {
                    setDrag(null);
                    moveAct(a.marker, svgX(e));
                  }}
                >
                  ⟺
                </text>
              </g>
            );
          })}
          {model.actNames.map((n) => (
            <text key={`${n.x}${n.name}`} className="an-act-name" x={n.x} y={131} textAnchor="middle">
              {n.name}
            </text>
          ))}
        </svg>
      </div>
    </section>
  );
});
