// The head and filter row every arc side panel shares: icon, title, open count,
// "View all Arcs" and close; then the type, character and status filters.
// Each panel passes its own icon, wording and statuses.
import type { ReactNode } from 'react';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { CloseIcon } from '../../frame/icons';
import type { ArcType } from './kinds';
import type { ArcPanelFilter } from './panelModel';
import { CharacterFilter } from './CharacterFilter';

export interface PanelHeaderProps {
  icon: ReactNode;
  text: { title: string; close: string; viewArcs: string; viewArcsTitle?: string };
  /** Shown as a badge while above zero. */
  openCount: number;
  viewArcsDisabled?: boolean;
  onViewArcs(): void;
  onClose(): void;
}

export function PanelHeader({ icon, text, openCount, viewArcsDisabled, onViewArcs, onClose }: PanelHeaderProps) {
  return (
    <header className="arc-panel-head">
      {icon}
      <h2 className="arc-panel-title">{text.title}</h2>
      {openCount > 0 && <span className="arc-badge" aria-label={`${openCount} open`}>{openCount}</span>}
      <span className="arc-spacer" />
      <button type="button" className="arc-link-button" title={text.viewArcsTitle} disabled={viewArcsDisabled} onClick={onViewArcs}>
        {text.viewArcs}
      </button>
      <button type="button" className="arc-icon-button" title={text.close} aria-label={text.close} onClick={onClose}>
        <CloseIcon />
      </button>
    </header>
  );
}

export interface FilterBarProps<S extends string> {
  filter: ArcPanelFilter<S>;
  types: readonly ArcType[];
  /** The type select's text colour while a type is chosen (none when left out). */
  typeOnColor?: string;
  characters: readonly string[];
  statuses: readonly S[];
  statusTitle: Record<S, string>;
  setFilter(patch: Partial<ArcPanelFilter<S>>): void;
}

export function FilterBar<S extends string>({ filter, types, typeOnColor, characters, statuses, statusTitle, setFilter }: FilterBarProps<S>) {
  const choices: (S | 'all')[] = ['all', ...statuses];
  return (
    <div className="arc-filters">
      <select className="arc-select" aria-label="Type filter" value={filter.type} style={typeOnColor !== undefined && filter.type !== 'all' ? { color: typeOnColor } : undefined} onChange={(e) => setFilter({ type: e.target.value })}>
        <option value="all">All types</option>
        {types.map((t) => (
          <option key={t.value} value={t.value}>
            {t.label}
          </option>
        ))}
      </select>
      <CharacterFilter characters={characters} ticked={filter.characters} onChange={(next) => setFilter({ characters: next })} />
      <div className="arc-status-chips" role="group" aria-label="Status filter">
        {choices.map((s) => (
          <button key={s} type="button" className={`arc-chip${filter.status === s ? ' is-on' : ''}`} aria-pressed={filter.status === s} onClick={() => setFilter({ status: s })}>
            {s === 'all' ? 'All' : statusTitle[s]}
          </button>
        ))}
      </div>
    </div>
  );
}

/**
 * The panel's "+ Add …" row: adds an element through `add` (an edit of the
 * planner state that reports the new id) and expands it for editing.
 */
export function AddElementButton({ label, store, add, before, expand }: { label: string; store: PlannerStore; add(state: PlannerState): { state: PlannerState; id: string | null }; before?: () => void; expand(id: string): void }) {
  return (
    <button
      type="button"
      className="arc-add-button"
      onClick={() => {
        before?.();
        let id: string | null = null;
        store.update((s) => {
          const r = add(s);
          id = r.id;
          return r.state;
        });
        if (id !== null) expand(id);
      }}
    >
      {label}
    </button>
  );
}

/**
 * The panel's list, or what stands in for it: the kind's example and
 * introduction while it has no element (and, for a panel without its own
 * text for it, while the filters leave none), else the no-match text.
 */
export function ArcList({ text, total, shown, children }: { text: { example: string; intro: string; noMatch?: string }; total: number; shown: number; children: ReactNode }) {
  if (total === 0 || (shown === 0 && text.noMatch === undefined)) {
    return (
      <div className="arc-empty">
        <p className="arc-example">{text.example}</p>
        <p>{text.intro}</p>
      </div>
    );
  }
  if (shown === 0) return <p className="arc-empty">{text.noMatch}</p>;
  return <>{children}</>;
}
