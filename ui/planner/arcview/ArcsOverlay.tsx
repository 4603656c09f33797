// The Arcs overlay: every element of the project as one row of its scenes,
// with filters, arc notes and buttons that build a missing arc step.
import { memo, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { CloseIcon } from '../../frame/icons';
import { useStore, useStoreSelector, type Store } from '../../frame/store';
import { activeBoard } from '../model/project';
import type { ArcRecord, Board, Project } from '../model/types';
import { characterList } from '../export/cast';
import type { PlannerState } from '../store/plannerStore';
import { shownTitle, typeOf, type ArcKind, type ArcRole } from '../arcs/kinds';
import { ArcNoteEditor } from './ArcNoteEditor';
import { ArcsIcon } from './ArcsIcon';
import { arcNoteAt, cellsOf, freshFilter, isClosed, isFresh, KIND_ORDER, KIND_TEXT, KINDS, missingSteps, overlayRows, two, type ArcNote, type OverlayFilter, type StatusChoice } from './model';

export const OVERLAY_TEXT = {
  back: 'Planner',
  title: 'Arcs',
  subtitle: 'Every element\u2019s arc in one view',
  search: 'Search arcs…',
  none: 'No arcs match these filters.',
  edit: 'Edit arc details',
  editTitle: 'Open this arc in its panel to edit characters, remove steps, or delete it',
  build: 'Build a step',
  buildTitle: 'Create a placeholder scene in Orphan Scenes and link it to this arc step',
  book: 'Open beat writer',
} as const;

function BookIcon() {
  return (
    <svg viewBox="0 0 16 16" width="12" height="12" aria-hidden="true" focusable="false">
      <path d="M8 4c-1.5-1-3.5-1.3-5.5-1v9.5c2-.3 4 0 5.5 1 1.5-1 3.5-1.3 5.5-1V3C11.5 2.7 9.5 3 8 4zM8 4v9.5" fill="none" stroke="currentColor" strokeWidth="1.3" strokeLinejoin="round" />
    </svg>
  );
}

const BUILD_LABEL: Record<ArcRole, string> = { start: '+ Arc Start', step: '+ Arc Step', close: '+ Arc Close' };

export interface OverlayServices {
  close(): void;
  setNote(kind: ArcKind, id: string, slot: number, value: ArcNote | null): void;
  buildStep(kind: ArcKind, id: string, role: ArcRole): void;
  editArc(kind: ArcKind, id: string): void;
  /** Absent while no scene editor is installed. */
  openScene?: (slot: number) => void;
}

const selectProject = (s: PlannerState): Project | null => s.project;

/**
 * Once opened, the overlay stays in the page, hidden while closed, so opening it
 * again shows what is already built instead of building every row anew. While
 * hidden it keeps the project it last showed and so is not redrawn by the
 * writer's edits; it catches up when shown.
 */
export function ArcsOverlay({ store, open, services }: { store: Store<PlannerState>; open: Store<boolean>; services: OverlayServices }) {
  const shown = useStore(open);
  const live = useStoreSelector(store, selectProject);
  const [everShown, setEverShown] = useState(false);
  const lastShown = useRef<Project | null>(null);
  if (live === null) lastShown.current = null;
  else if (shown) lastShown.current = live;
  if (shown && live !== null && !everShown) setEverShown(true);
  if (live === null && everShown) setEverShown(false);
  const project = lastShown.current;
  if (!everShown || !project) return null;
  return <OverlayBody project={project} hidden={!shown} services={services} />;
}

const OverlayBody = memo(function OverlayBody({ project, hidden, services }: { project: Project; hidden: boolean; services: OverlayServices }) {
  const [filter, setFilter] = useState<OverlayFilter>(freshFilter);
  const rows = useMemo(() => overlayRows(project, filter), [project, filter]);
  const chars = useMemo(() => characterList(project), [project]);
  const board = activeBoard(project);
  const list = useRef<HTMLDivElement>(null);
  // Filters start fresh, and the list at its top, at each opening: both are reset on closing.
  useEffect(() => {
    if (!hidden) return;
    setFilter((f) => (isFresh(f) ? f : freshFilter()));
    if (list.current) list.current.scrollTop = 0;
  }, [hidden]);
  useEffect(() => {
    if (hidden) return;
    const key = (e: KeyboardEvent): void => {
      if (e.key === 'Escape') services.close();
    };
    window.addEventListener('keydown', key);
    return () => window.removeEventListener('keydown', key);
  }, [services, hidden]);
  return (
    <div className="av-overlay" role="dialog" aria-label={OVERLAY_TEXT.title} data-testid="arcs-overlay" hidden={hidden}>
      <header className="av-head">
        <button type="button" className="vl-button" onClick={services.close}>
          ‹ {OVERLAY_TEXT.back}
        </button>
        <ArcsIcon />
        <h2 className="av-title">{OVERLAY_TEXT.title}</h2>
        <span className="av-subtitle">{OVERLAY_TEXT.subtitle}</span>
        <span className="arc-spacer" />
        <button type="button" className="arc-icon-button" aria-label="Close" title="Close" onClick={services.close}>
          <CloseIcon />
        </button>
      </header>
      <div className="av-main">
        <aside className="av-filters">
          <input className="arc-input" aria-label="Search arcs" placeholder={OVERLAY_TEXT.search} value={filter.search} onChange={(e) => setFilter({ ...filter, search: e.target.value })} />
          <h4 className="arc-subhead">Type</h4>
          {KIND_ORDER.map((list) => {
            const on = filter.kinds.has(list);
            return (
              <button
                key={list}
                type="button"
                className={`arc-chip${on ? ' is-on' : ''}`}
                aria-pressed={on}
                onClick={() => {
                  const kinds = new Set(filter.kinds);
                  if (!kinds.delete(list)) kinds.add(list);
                  setFilter({ ...filter, kinds });
                }}
              >
                {KIND_TEXT[list].toggle}
              </button>
            );
          })}
          <h4 className="arc-subhead">Status</h4>
          <div className="arc-chips" role="group" aria-label="Status">
            {(['all', 'open', 'closed'] as StatusChoice[]).map((s) => (
              <button key={s} type="button" className={`arc-chip${filter.status === s ? ' is-on' : ''}`} aria-pressed={filter.status === s} onClick={() => setFilter({ ...filter, status: s })}>
                {s[0]!.toUpperCase() + s.slice(1)}
              </button>
            ))}
          </div>
          {chars.length > 0 && (
            <>
              <h4 className="arc-subhead">Characters</h4>
              <div className="arc-chips">
                {chars.map((c) => {
                  const on = filter.characters.includes(c);
                  return (
                    <button key={c} type="button" className={`arc-chip${on ? ' is-on' : ''}`} aria-pressed={on} onClick={() => setFilter({ ...filter, characters: on ? filter.characters.filter((x) => x !== c) : [...filter.characters, c] })}>
                      {c}
                    </button>
                  );
                })}
              </div>
            </>
          )}
        </aside>
        <div className="av-rows" ref={list}>
          {rows.length === 0 ? <p className="arc-empty">{OVERLAY_TEXT.none}</p> : rows.map(({ kind, element }) => <LazyRow key={`${kind.list}:${element.id}`}><ArcRow kind={kind} element={element} board={board} services={services} /></LazyRow>)}
        </div>
      </div>
    </div>
  );
});

/** A row is built only when it comes within 400 px of the visible area; until then it holds its place. */
function LazyRow({ children }: { children: ReactNode }) {
  const ref = useRef<HTMLDivElement>(null);
  const [near, setNear] = useState(typeof IntersectionObserver === 'undefined');
  useEffect(() => {
    if (near || !ref.current) return;
    const seen = new IntersectionObserver((entries) => entries.some((e) => e.isIntersecting) && setNear(true), { rootMargin: '400px' });
    seen.observe(ref.current);
    return () => seen.disconnect();
  }, [near]);
  return near ? <>{children}</> : <div ref={ref} className="av-row-placeholder" />;
}

function ArcRow({ kind, element, board, services }: { kind: ArcKind; element: ArcRecord; board: Board; services: OverlayServices }) {
  const type = typeOf(kind, element);
  const cells = cellsOf(kind, element);
  const missing = missingSteps(kind, element);
  const closed = isClosed(element);
  const status = typeof element['status'] === 'string' ? element['status'] : 'open';
  return (
    <div className="av-row" data-arc={element.id} data-kind={kind.list}>
      <div className="av-row-head">
        <span className="arc-type-badge arc-type-text" style={{ ['--type-color' as string]: type.color, borderColor: type.color }}>
          {type.label}
        </span>
        <span className="av-row-name">{shownTitle(kind, element)}</span>
        <span className="av-row-status" style={closed ? { color: '#4ade80' } : undefined}>
          {status}
        </span>
        <button type="button" className="arc-link-button" title={OVERLAY_TEXT.editTitle} onClick={() => services.editArc(kind, element.id)}>
          {OVERLAY_TEXT.edit}
        </button>
      </div>
      {cells.map((cell) => (
        <div key={cell.slot} className={`av-cell av-cell--${cell.role}`} data-slot={cell.slot}>
          <div className="av-cell-top">
            <span className="av-cell-num">#{two(cell.slot + 1)}</span>
            {cell.label && (
              <span className="av-cell-role arc-type-text" style={{ ['--type-color' as string]: cell.label.color }}>
                {cell.label.text}
              </span>
            )}
            {services.openScene && (
              <button type="button" className="arc-icon-button" aria-label={OVERLAY_TEXT.book} title={OVERLAY_TEXT.book} onClick={() => services.openScene?.(cell.slot)}>
                <BookIcon />
              </button>
            )}
          </div>
          <div className="av-cell-title">{board.titles[cell.slot] || `Scene ${cell.slot + 1}`}</div>
          <ArcNoteEditor dark value={arcNoteAt(element, cell.slot)} onChange={(v) => services.setNote(kind, element.id, cell.slot, v)} />
        </div>
      ))}
      {missing.length > 0 && (
        <div className="av-cell av-build">
          <div className="av-cell-top">{OVERLAY_TEXT.build}</div>
          {missing.map((role) => (
            <button key={role} type="button" className="arc-mini-button" title={OVERLAY_TEXT.buildTitle} onClick={() => services.buildStep(kind, element.id, role)}>
              {BUILD_LABEL[role]}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
