import { useId, type ReactNode } from 'react';
import type { OpenedDocument } from './store/plannerStore';
import { NEW_PROJECT_EVENT } from './files/events';
import { DocumentIcon, ImportIcon, NewProjectIcon, OpenIcon, BoardMark } from './icons';

interface StartAction {
  label: string;
  hint: string;
  /** The window event the button sends (for Open and Import the same as the File menu's). */
  event: string;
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
    icon: <ImportIcon />,
  },
];

function ActionButton({ action }: { action: StartAction }) {
  const hintId = useId();
  return (
    <li className="welcome-action">
      <button
        type="button"
        className={action.primary ? 'welcome-button welcome-button--primary' : 'welcome-button'}
        aria-describedby={hintId}
        onClick={() => window.dispatchEvent(new CustomEvent(action.event))}
      >
        <span className="welcome-button-icon">{action.icon}</span>
        {action.label}
      </button>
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
