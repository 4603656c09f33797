import { useEffect, useId, useRef, type ReactNode } from 'react';
import { usePopover } from '../frame/popover';
import type { OpenedDocument } from './store/plannerStore';
import { DocumentIcon, ImportIcon, NewProjectIcon, OpenIcon, BoardMark } from '../frame/icons';

interface StartChoice {
  label: string;
  action: string;
}

interface StartAction {
  label: string;
  hint: string;
  /** The action the button runs (for Open and Import the same as the File menu's). */
  action: string;
  /** Offered in a small menu instead of sending `event` at once. */
  choices?: readonly StartChoice[];
  icon: ReactNode;
  primary?: boolean;
}

export const START_ACTIONS: readonly StartAction[] = [
  {
    label: 'New Project',
    hint: 'Start from a story structure',
    action: 'new-project',
    icon: <NewProjectIcon />,
    primary: true,
  },
  { label: 'Open', hint: 'Open a .vlpf project file', action: 'file-open', icon: <OpenIcon /> },
  {
    label: 'Import',
    hint: 'Bring in an outline or a Scrivener project',
    action: 'file-import',
    choices: [
      { label: 'MultiMarkdown / OPML…', action: 'file-import' },
      { label: 'Scrivener Project…', action: 'import-scrivener' },
    ],
    icon: <ImportIcon />,
  },
];

/** Runs an action of the page by id. */
type Run = (action: string) => void;

/** The choices of an action, under its button (the popover closes them on Escape or a click elsewhere). */
function ChoiceMenu({ choices, label, onChoose, run }: { choices: readonly StartChoice[]; label: string; onChoose: () => void; run: Run }) {
  const menu = useRef<HTMLUListElement>(null);
  useEffect(() => {
    menu.current?.querySelector('button')?.focus();
  }, []);
  const onKeyDown = (e: React.KeyboardEvent): void => {
    const items = Array.from(menu.current?.querySelectorAll('button') ?? []);
    const at = items.indexOf(document.activeElement as HTMLButtonElement);
    if (e.key === 'ArrowDown') items[(at + 1) % items.length]?.focus();
    else if (e.key === 'ArrowUp') items[(at - 1 + items.length) % items.length]?.focus();
    else return;
    e.preventDefault();
  };
  return (
    <ul ref={menu} className="welcome-choices" role="menu" aria-label={label} onKeyDown={onKeyDown}>
      {choices.map((choice) => (
        <li key={choice.action} role="none">
          <button
            type="button"
            role="menuitem"
            onClick={() => {
              onChoose();
              run(choice.action);
            }}
          >
            {choice.label}
          </button>
        </li>
      ))}
    </ul>
  );
}

function ActionButton({ action, run }: { action: StartAction; run: Run }) {
  const hintId = useId();
  const button = useRef<HTMLButtonElement>(null);
  const [open, setOpen, root] = usePopover<HTMLLIElement>({ returnFocus: button });
  const { choices } = action;
  return (
    <li className="welcome-action" ref={root}>
      <button
        ref={button}
        type="button"
        className={action.primary ? 'welcome-button welcome-button--primary' : 'welcome-button'}
        aria-describedby={hintId}
        aria-haspopup={choices ? 'menu' : undefined}
        aria-expanded={choices ? open : undefined}
        onClick={() => (choices ? setOpen(!open) : run(action.action))}
      >
        <span className="welcome-button-icon">{action.icon}</span>
        {action.label}
      </button>
      {choices && open && <ChoiceMenu choices={choices} label={action.label} onChoose={() => setOpen(false)} run={run} />}
      <p id={hintId} className="welcome-hint">
        {action.hint}
      </p>
    </li>
  );
}

export interface WelcomeScreenProps {
  openedDocument: OpenedDocument | null;
  notice: string | null;
  /** The page's actions: the buttons run them by id. */
  actions: { run(id: string): Promise<boolean> };
}

/** What the writer sees while no project is open. */
export function WelcomeScreen({ openedDocument, notice, actions }: WelcomeScreenProps) {
  const run: Run = (id) => void actions.run(id);
  return (
    <main className="welcome" data-testid="no-project">
      <div className="welcome-inner">
        <BoardMark />
        <h1 className="welcome-title">Vorlith</h1>
        <p className="welcome-tagline">Plan your story, scene by scene.</p>
        <ul className="welcome-actions" aria-label="Get started">
          {START_ACTIONS.map((action) => (
            <ActionButton key={action.action} action={action} run={run} />
          ))}
        </ul>
        {openedDocument && (
          <p className="welcome-opened" data-testid="opened-document" title={openedDocument.path}>
            <DocumentIcon />
            <span>Opened “{openedDocument.name}”</span>
          </p>
        )}
        {notice && (
          <p className="welcome-notice" role="status">
            {notice}
          </p>
        )}
      </div>
    </main>
  );
}
