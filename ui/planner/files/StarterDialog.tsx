import { useId, useRef, useState, type KeyboardEvent } from 'react';
import { keepTabInside, useDialogFocus } from '../../frame/dialogFocus';
import { focusBoardWhenShown } from '../board/BoardView';
import type { Store } from '../../frame/store';
import { useStore } from '../../frame/store';
import type { PendingStarter } from './dialogs';
import { STARTER_CATEGORIES, starterFooter, startersOf, type Starter, type StarterCategory } from './starters';

function StarterChooser({ pending }: { pending: PendingStarter }) {
  const [category, setCategory] = useState<StarterCategory>('fiction');
  const [chosen, setChosen] = useState<Starter | null>(null);
  const titleId = useId();
  const tabsId = useId();
  const panel = useRef<HTMLDivElement>(null);
  const tabs = useRef<HTMLUListElement>(null);
  useDialogFocus(panel);
  const create = (starter: Starter | null): void => {
    pending.choose(starter);
    // The New Project button that opened the dialog goes with the welcome screen: the keyboard goes to the new board.
    if (starter) focusBoardWhenShown();
  };
  const onKey = (e: KeyboardEvent): void => {
    if (e.key === 'Escape') {
      e.stopPropagation();
      pending.choose(null);
      return;
    }
    keepTabInside(e, panel.current);
  };
  // The category tabs: one Tab stop, arrow keys move and choose (WAI-ARIA tabs with automatic activation).
  const onTabKey = (e: KeyboardEvent, k: number): void => {
    const n = STARTER_CATEGORIES.length;
    const to = e.key === 'ArrowDown' || e.key === 'ArrowRight' ? (k + 1) % n : e.key === 'ArrowUp' || e.key === 'ArrowLeft' ? (k - 1 + n) % n : e.key === 'Home' ? 0 : e.key === 'End' ? n - 1 : -1;
    const next = STARTER_CATEGORIES[to];
    if (!next) return;
    e.preventDefault();
    setCategory(next.id);
    tabs.current?.querySelectorAll<HTMLElement>('[role="tab"]')[to]?.focus();
  };
  return (
    <div className="files-backdrop">
      <div ref={panel} className="files-dialog files-starters" role="dialog" aria-modal="true" aria-labelledby={titleId} tabIndex={-1} data-testid="starter-dialog" onKeyDown={onKey}>
        <header className="files-starters-head">
          <h2 id={titleId} className="files-dialog-title">
            New Project
          </h2>
          <p className="files-starters-intro">Choose a starting structure — you can adjust everything after.</p>
        </header>
        <div className="files-starters-body">
          <ul ref={tabs} className="files-categories" role="tablist" aria-label="Categories" aria-orientation="vertical">
            {STARTER_CATEGORIES.map((c, k) => (
              <li key={c.id} role="presentation">
                <button
                  type="button"
                  role="tab"
                  id={`${tabsId}-${c.id}`}
                  aria-selected={c.id === category}
                  aria-controls={`${tabsId}-panel`}
                  tabIndex={c.id === category ? 0 : -1}
                  data-autofocus={c.id === category ? true : undefined}
                  onKeyDown={(e) => onTabKey(e, k)}
                  className={c.id === category ? 'files-category files-category--active' : 'files-category'}
                  onClick={() => setCategory(c.id)}
                >
                  <span>{c.label}</span>
                  <span className="files-category-count">
                    {startersOf(c.id).length}
                    <span className="vl-visually-hidden"> starters</span>
                  </span>
                </button>
              </li>
            ))}
          </ul>
          <div className="files-starter-panel" role="tabpanel" id={`${tabsId}-panel`} aria-labelledby={`${tabsId}-${category}`}>
          <ul className="files-starter-cards" aria-label="Starters">
            {startersOf(category).map((s) => (
              <li key={s.id}>
                <button
                  type="button"
                  className={chosen?.id === s.id ? 'files-starter files-starter--chosen' : 'files-starter'}
                  aria-pressed={chosen?.id === s.id}
                  data-starter={s.id}
                  onClick={() => setChosen(s)}
                  onDoubleClick={() => create(s)}
                >
                  <span className="files-starter-name">{s.name}</span>
                  <span className="files-starter-description">{s.description}</span>
                </button>
              </li>
            ))}
          </ul>
          </div>
        </div>
        <footer className="files-starters-foot">
          <p className="files-starters-summary" data-testid="starter-footer">
            {starterFooter(chosen)}
          </p>
          <div className="files-dialog-buttons">
            <button type="button" className="files-button" onClick={() => pending.choose(null)}>
              Cancel
            </button>
            <button type="button" className="files-button files-button--primary" disabled={!chosen} onClick={() => create(chosen)}>
              Create Project
            </button>
          </div>
        </footer>
      </div>
    </div>
  );
}

const requestKeys = new WeakMap<PendingStarter, number>();
let nextKey = 0;
const keyOf = (pending: PendingStarter): number => {
  let key = requestKeys.get(pending);
  if (key === undefined) requestKeys.set(pending, (key = nextKey++));
  return key;
};

/** "New Project": categories on the left, the starters of the chosen one as cards. */
export function StarterDialog({ store }: { store: Store<PendingStarter | null> }) {
  const pending = useStore(store);
  // A new chooser for each request starts from a clean choice.
  return pending ? <StarterChooser key={keyOf(pending)} pending={pending} /> : null;
}
