import { useEffect, useId, useRef, useState, type ReactNode } from 'react';
import type { OpenedDocument } from './store/plannerStore';
import { NEW_PROJECT_EVENT } from './files/events';
import { IMPORT_SCRIVENER_EVENT } from './import/events';
import { DocumentIcon, ImportIcon, NewProjectIcon, OpenIcon, BoardMark } from './icons';

interface StartChoice {
  label: string;
  event: string;
}

interface StartAction {
  label: string;
  hint: string;
  /** The window event the button sends (for Open and Import the same as the File menu's). */
  event: string;
  /** Offered in a small menu instead of sending `event` at once. */
  choices?: readonly StartChoice[];
  icon: ReactNode;
  primary?: boolean;
}

export const START_ACTIONS: readonly StartAction[] = [
  {
    label: 'New Project',
    hint: 'Start from a story structure',
    event: NEW_PROJECT_EVENT,
    icon: <NewProjectIcon />,
    primary: true,
  },
  { label: 'Open', hint: 'Open a .vlpf project file', event: 'host-file-open', icon: <OpenIcon /> },
  {
    label: 'Import',
    hint: 'Bring in an outline or a Scrivener project',
    event: 'host-file-import',
    choices: [
      { label: 'MultiMarkdown / OPML…', event: 'host-file-import' },
      { label: 'Scrivener Project…', event: IMPORT_SCRIVENER_EVENT },
    ],
    icon: <ImportIcon />,
  },
];

const send = (event: string): void => void window.dispatchEvent(new CustomEvent(event));

/** The choices of an action, under its button; Escape or a click elsewhere closes them. */
function ChoiceMenu({ choices, label, onClose }: { choices: readonly StartChoice[]; label: string; onClose: (refocus: boolean) => void }) {
  const menu = useRef<HTMLUListElement>(null);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  useEffect(() => {
    menu.current?.querySelector('button')?.focus();
    const onDown = (e: MouseEvent): void => {
      if (!menu.current?.parentElement?.contains(e.target as Node)) closeRef.current(false);
    };
    window.addEventListener('mousedown', onDown);
    return () => window.removeEventListener('mousedown', onDown);
  }, []);
  const onKeyDown = (e: React.KeyboardEvent): void => {
    const items = Array.from(menu.current?.querySelectorAll('button') ?? []);
    const at = items.indexOf(document.activeElement as HTMLButtonElement);
    if (e.key === 'Escape') onClose(true);
    else if (e.key === 'ArrowDown') items[(at + 1) % items.length]?.focus();
    else if (e.key === 'ArrowUp') items[(at - 1 + items.length) % items.length]?.focus();
    else return;
    e.preventDefault();
  };
  return (
    <ul ref={menu} className="welcome-choices" role="menu" aria-label={label} onKeyDown={onKeyDown}>
      {choices.map((choice) => (
        <li key={choice.event} role="none">
          <button
            type="button"
            role="menuitem"
            onClick={() => {
              onClose(false);
              send(choice.event);
            }}
          >
            {choice.label}
          </button>
        </li>
      ))}
    </ul>
  );
}

function ActionButton({ action }: { action: StartAction }) {
  const hintId = useId();
  const [open, setOpen] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  const { choices } = action;
  const close = (refocus: boolean): void => {
    setOpen(false);
    if (refocus) button.current?.focus();
  };
  return (
    <li className="welcome-action">
      <button
        ref={button}
        type="button"
        className={action.primary ? 'welcome-button welcome-button--primary' : 'welcome-button'}
        aria-describedby={hintId}
        aria-haspopup={choices ? 'menu' : undefined}
        aria-expanded={choices ? open : undefined}
        onClick={() => (choices ? setOpen(!open) : send(action.event))}
      >
        <span className="welcome-button-icon">{action.icon}</span>
        {action.label}
      </button>
      {choices && open && <ChoiceMenu choices={choices} label={action.label} onClose={close} />}
      <p id={hintId} className="welcome-hint">
        {action.hint}
      </p>
    </li>
  );
}

export interface WelcomeScreenProps {
  openedDocument: OpenedDocument | null;
  notice: string | null;
}

/** What the writer sees while no project is open. */
export function WelcomeScreen({ openedDocument, notice }: WelcomeScreenProps) {
  return (
    <main className="welcome" data-testid="no-project">
      <div className="welcome-inner">
        <BoardMark />
        <h1 className="welcome-title">Vorlith</h1>
        <p className="welcome-tagline">Plan your story, scene by scene.</p>
        <ul className="welcome-actions" aria-label="Get started">
          {START_ACTIONS.map((action) => (
            <ActionButton key={action.event} action={action} />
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
