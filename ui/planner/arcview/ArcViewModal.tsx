// The arc view of one element: its chain of scenes as cards under a small
// tension curve, each with its arc note. It shows the element as it was when
// opened and follows its own note edits, which go to the live record by
// (id, slot): an older copy is never written back.
import { useState } from 'react';
import { CloseIcon } from '../../frame/icons';
import type { ArcRecord, Board } from '../model/types';
import { BAR_COLOURS, type BarRow, type Bars } from '../board/cardFaces';
import { shownTitle, typeOf, type ArcKind, type ArcRole } from '../arcs/kinds';
import { ArcNoteEditor } from './ArcNoteEditor';
import { arcCardScene, arcNoteAt, chainOf, CLOSE_GREEN, curvePoint, KIND_TEXT, namedBoards, two, withArcNote, type ArcNote } from './model';

const STATUS_TEXT: Record<string, string> = { answered: '✓ Answered', 'paid-off': '✓ Paid Off', resolved: '✓ Resolved', dropped: '– Dropped' };

export function roleColor(kind: ArcKind, element: ArcRecord, role: ArcRole): string {
  const type = typeOf(kind, element).color;
  if (role === 'close') return CLOSE_GREEN;
  if (kind.list === 'storyQuestions') return role === 'start' ? '#f59e0b' : type;
  if (role === 'start') return type;
  return kind.list === 'plantPayoffs' ? 'rgba(255,255,255,0.5)' : '#d1d5db';
}

const METERS: { row: BarRow; label: string }[] = [
  { row: 'speed', label: 'Pacing' },
  { row: 'demand', label: 'Cognitive load' },
  { row: 'tension', label: 'Suspense' },
];

/** The technique card's three meters of three steps each. */
function Meters({ bars }: { bars: Bars }) {
  return (
    <span className="av-meters">
      {METERS.map(({ row, label }) => (
        <span key={row} className="av-meter" role="meter" aria-label={label} aria-valuemin={0} aria-valuemax={3} aria-valuenow={bars[row]} title={`${label}: ${bars[row]} of 3`}>
          {[1, 2, 3].map((n) => (
            <i key={n} style={n <= bars[row] ? { background: BAR_COLOURS[row] } : undefined} />
          ))}
        </span>
      ))}
    </span>
  );
}

export interface ArcViewProps {
  kind: ArcKind;
  element: ArcRecord;
  board: Board;
  /** Every board of the project, for the chips of the boards the element names. */
  boards: readonly Pick<Board, 'id' | 'name'>[];
  charColors: Record<string, string>;
  close(): void;
  setNote(slot: number, value: ArcNote | null): void;
}

export function ArcView({ kind, element, board, boards, charColors, close, setNote }: ArcViewProps) {
  // The element as opened, with this view's own note edits applied.
  const [shown, setShown] = useState(element);
  const chain = chainOf(kind, shown);
  const type = typeOf(kind, shown);
  const status = typeof shown['status'] === 'string' ? shown['status'] : 'open';
  const width = Math.max(212 * chain.length - 12, 400);
  const points = chain.map((e, i) => curvePoint(board, e.slot, i));
  const path = points.map((p, i) => {
    if (i === 0) return `M${p.x},${p.y}`;
    const a = points[i - 1]!;
    const dx = (p.x - a.x) / 3;
    return `C${a.x + dx},${a.y} ${p.x - dx},${p.y} ${p.x},${p.y}`;
  });
  const text = KIND_TEXT[kind.list];
  return (
    <div className="av-backdrop" onMouseDown={(e) => e.target === e.currentTarget && close()}>
      <div className="av-view" role="dialog" aria-label={shownTitle(kind, shown)} data-testid="arc-view">
        <header className="av-head">
          <strong className="av-view-name">{shownTitle(kind, shown)}</strong>
          <span className="arc-type-badge arc-type-text" style={{ ['--type-color' as string]: type.color, borderColor: type.color }}>
            {type.label}
          </span>
          <span className={`av-status av-status--${status}`}>{STATUS_TEXT[status] ?? '◌ Open'}</span>
          <span className="arc-muted">
            {chain.length} {chain.length === 1 ? 'scene' : 'scenes'} in chain
          </span>
          {namedBoards(kind, shown, boards).map((name) => (
            <span key={name} className="arc-chip av-board-chip">
              {name}
            </span>
          ))}
          <span className="arc-spacer" />
          <button type="button" className="arc-icon-button" aria-label="Close" onClick={close}>
            <CloseIcon />
          </button>
        </header>
        {chain.length === 0 ? (
          <p className="arc-empty">{text.empty}</p>
        ) : (
          <div className="av-strip">
            <svg width={width} height={56} className="av-curve" aria-hidden="true">
              {chain.map((_, i) => (
                <line key={i} x1={212 * i} x2={212 * i} y1={0} y2={56} className="av-curve-grid" />
              ))}
              <path d={path.join(' ')} fill="none" stroke={type.color} strokeOpacity={0.5} strokeWidth={2} />
              {points.map((p, i) => (
                <g key={i}>
                  <text x={p.x} y={10} textAnchor="middle" className="av-curve-num">
                    {two(i + 1)}
                  </text>
                  <circle cx={p.x} cy={p.y} r={6} fill={roleColor(kind, shown, chain[i]!.role)} fillOpacity={0.18} />
                  <circle cx={p.x} cy={p.y} r={3.5} fill={roleColor(kind, shown, chain[i]!.role)} />
                </g>
              ))}
            </svg>
            <div className="av-cards" style={{ width }}>
              {chain.map((entry, i) => {
                const scene = arcCardScene(board, entry.slot, charColors);
                return (
                <div key={`${entry.slot}-${i}`} className="av-entry" data-slot={entry.slot}>
                <div className={`av-card${scene.fill ? (scene.fill.dark ? ' av-card--dark' : ' av-card--light') : ''}`} style={scene.fill ? { background: scene.fill.colour } : undefined}>
                  <div className="av-card-bar" style={{ background: roleColor(kind, shown, entry.role) }}>
                    {text.words[entry.role]}
                    {entry.role === 'close' ? ' ✓' : ''}
                  </div>
                  <div className="av-card-num">#{two(entry.slot + 1)}</div>
                  <div className="av-card-title">{scene.title}</div>
                  <div className="av-card-text">{scene.text}</div>
                  {scene.characters.length > 0 && (
                    <div className="arc-chips">
                      {scene.characters.map((c) => (
                        <span key={c.name} className="arc-chip av-char" style={{ background: c.colour, borderColor: c.colour, color: c.text }}>
                          {c.name}
                        </span>
                      ))}
                    </div>
                  )}
                  {scene.technique && (
                    <div className="av-technique">
                      <span className="av-technique-name">{scene.technique.name}</span>
                      {scene.technique.category && <span className="av-technique-cat">{scene.technique.category}</span>}
                      <Meters bars={scene.technique.bars} />
                    </div>
                  )}
                </div>
                  <ArcNoteEditor
                    value={arcNoteAt(shown, entry.slot)}
                    onChange={(v) => {
                      setShown((e) => withArcNote(e, entry.slot, v));
                      setNote(entry.slot, v);
                    }}
                  />
                </div>
                );
              })}
            </div>
          </div>
        )}
      </div>
    </div>
  );
}
