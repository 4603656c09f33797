import { CloseIcon } from '../../frame/icons';
import { useEffect, useRef, useState, type KeyboardEvent as ReactKeyboardEvent, type ReactNode } from 'react';
import { useStore } from '../../frame/store';
import type { PlannerStore } from '../store/plannerStore';
import type { HistoryServices } from './install';
import { closePanel, restoreRevision } from './panelState';
import { historyView } from './historyState';
import { formatAge } from './revisions';
import { snapshotMeta } from './snapshots';
import './history.css';

const AGE_REFRESH_MS = 30_000;

function useNow(active: boolean): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (!active) return undefined;
    setNow(Date.now());
    const timer = setInterval(() => setNow(Date.now()), AGE_REFRESH_MS);
    return () => clearInterval(timer);
  }, [active]);
  return now;
}

function Drawer({ id, title, subtitle, onClose, children }: { id: string; title: string; subtitle: string; onClose: () => void; children: ReactNode }) {
  const ref = useRef<HTMLElement>(null);
  useEffect(() => {
    // The panel takes the focus so the keyboard reaches it at once; it goes back where it was.
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    ref.current?.focus();
    return () => before?.focus();
  }, []);
  const onKeyDown = (event: ReactKeyboardEvent): void => {
    if (event.key === 'Escape') {
      event.stopPropagation();
      onClose();
    }
  };
  return (
    <aside ref={ref} id={id} className="history-drawer" role="dialog" aria-labelledby={`${id}-title`} tabIndex={-1} onKeyDown={onKeyDown}>
      <header className="history-header">
        <div>
          <h2 id={`${id}-title`}>{title}</h2>
          <p>{subtitle}</p>
        </div>
        <button type="button" className="history-close" aria-label="Close" title="Close" onClick={onClose}>
          <CloseIcon />
        </button>
      </header>
      {children}
    </aside>
  );
}

function RevisionHistoryPanel({ store }: { store: PlannerStore }) {
  const state = useStore(store);
  const now = useNow(true);
  const revisions = historyView(state).revisions;
  const entries = revisions && state.project && revisions.boardId === state.project.activeId ? [...revisions.entries].reverse() : [];
  return (
    <Drawer id="history-panel" title="Revision History" subtitle="This board’s arc, recorded as you work" onClose={() => store.update(closePanel)}>
      {entries.length === 0 ? (
        <div className="history-empty">
          <p>No history yet — edits are saved automatically</p>
        </div>
      ) : (
        <ol className="history-list" data-testid="history-list">
          {entries.map((entry, i) => (
            <li key={`${entry.ts}-${i}`} className="history-item">
              <span className="history-dot" aria-hidden="true" />
              <span className="history-item-text">
                <span className="history-item-name">{entry.label}</span>
                <time className="history-item-meta" dateTime={new Date(entry.ts).toISOString()}>
                  {formatAge(entry.ts, now)}
                </time>
              </span>
              <button
                type="button"
                className="history-button"
                aria-label={`Restore “${entry.label}”, ${formatAge(entry.ts, now)}`}
                onClick={() => store.update((s) => restoreRevision(s, entry.ts))}
              >
                Restore
              </button>
            </li>
          ))}
        </ol>
      )}
    </Drawer>
  );
}

function ArcSnapshotsPanel({ store, services }: { store: PlannerStore; services: HistoryServices }) {
  const state = useStore(store);
  const [name, setName] = useState('');
  const [busy, setBusy] = useState(false);
  const { snapshots, message } = historyView(state);
  const canSave = name.trim() !== '' && state.project !== null && !busy;
  const save = async (): Promise<void> => {
    if (!canSave) return;
    setBusy(true);
    try {
      await services.capture(name);
      if (historyView(store.getState()).message === null) setName('');
    } finally {
      setBusy(false);
    }
  };
  return (
    <Drawer id="snapshots-panel" title="Arc Snapshots" subtitle="Named restore points for the whole project" onClose={() => store.update(closePanel)}>
      <form
        className="snapshot-capture"
        onSubmit={(event) => {
          event.preventDefault();
          void save();
        }}
      >
        <label htmlFor="snapshot-name">Capture current state</label>
        <div className="snapshot-capture-row">
          <input
            id="snapshot-name"
            type="text"
            value={name}
            placeholder="e.g. After Act II restructure…"
            autoComplete="off"
            onChange={(event) => setName(event.target.value)}
          />
          <button type="submit" className="history-button history-button-primary" disabled={!canSave}>
            Save
          </button>
        </div>
      </form>
      {message && (
        <p className="history-message" role="alert">
          {message}
        </p>
      )}
      {snapshots.length === 0 ? (
        <div className="history-empty">
          <p>No snapshots yet.</p>
          <p className="history-empty-hint">Save one to capture your current arc structure.</p>
        </div>
      ) : (
        <ul className="history-list" data-testid="snapshot-list">
          {snapshots.map((entry) => (
            <li key={entry.id} className="history-item snapshot-item">
              <span className="history-item-text">
                <span className="history-item-name">{entry.name}</span>
                <span className="history-item-meta">{snapshotMeta(entry)}</span>
              </span>
              <button type="button" className="history-button" aria-label={`Restore “${entry.name}”`} onClick={() => void services.restoreSnapshot(entry)}>
                Restore
              </button>
              <button
                type="button"
                className="history-delete"
                title="Delete snapshot"
                aria-label={`Delete snapshot “${entry.name}”`}
                onClick={() => void services.deleteSnapshot(entry.id)}
              >
                <CloseIcon />
              </button>
            </li>
          ))}
        </ul>
      )}
    </Drawer>
  );
}

/** The "Revision History" and "Arc Snapshots" panels; at most one is open. */
export function HistoryPanels({ store, services }: { store: PlannerStore; services: HistoryServices }) {
  const panel = historyView(useStore(store)).panel;
  if (panel === 'history') return <RevisionHistoryPanel store={store} />;
  if (panel === 'snapshots') return <ArcSnapshotsPanel store={store} services={services} />;
  return null;
}
