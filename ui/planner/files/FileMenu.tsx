import { useEffect, useRef, useState } from 'react';
import type { Project } from '../model/types';
import { recentBoards } from '../store/projectList';
import type { FileCommands } from './commands';
import { IMPORT_SCRIVENER_EVENT } from '../import/events';

const send = (event: string) => () => window.dispatchEvent(new CustomEvent(event));

export interface FileMenuProps {
  commands: FileCommands;
  project: Project;
  /** The board ids of `fw-recents-v1`, read when the menu opens. */
  recents: () => string[];
  onSwitchBoard: (boardId: string) => void;
}

/** The planner's own "File ▾" menu. */
export function FileMenu({ commands, project, recents, onSwitchBoard }: FileMenuProps) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const onDown = (e: MouseEvent): void => {
      if (!root.current?.contains(e.target as Node)) setOpen(false);
    };
    const onKey = (e: KeyboardEvent): void => {
      if (e.key === 'Escape') setOpen(false);
    };
    window.addEventListener('mousedown', onDown);
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('mousedown', onDown);
      window.removeEventListener('keydown', onKey);
    };
  }, [open]);

  const run = (action: () => unknown) => () => {
    setOpen(false);
    void action();
  };
  const boards = open ? recentBoards(recents(), project) : [];
  return (
    <div className="files-menu" ref={root}>
      <button type="button" className="files-menu-button" aria-haspopup="menu" aria-expanded={open} onClick={() => setOpen(!open)}>
        File ▾
      </button>
      {open && (
        <ul className="files-menu-list" role="menu" aria-label="File">
          <li role="none">
            <button type="button" role="menuitem" onClick={run(commands.newFromStarter)}>
              New Project
            </button>
          </li>
          <li role="none">
            <button type="button" role="menuitem" onClick={run(commands.open)}>
              Open…
            </button>
          </li>
          <li role="none">
            <button type="button" role="menuitem" onClick={run(send(IMPORT_SCRIVENER_EVENT))}>
              Import Scrivener Project…
            </button>
          </li>
          <li role="none">
            <button type="button" role="menuitem" onClick={run(send('host-file-import'))}>
              Import MultiMarkdown / OPML…
            </button>
          </li>
          <li role="none" className="files-menu-section">
            Recents
          </li>
          {boards.length === 0 ? (
            <li role="none" className="files-menu-empty">
              No other boards
            </li>
          ) : (
            boards.map((b) => (
              <li role="none" key={b.id}>
                <button type="button" role="menuitem" className="files-menu-recent" onClick={run(() => onSwitchBoard(b.id))}>
                  {b.name}
                </button>
              </li>
            ))
          )}
          <li role="separator" className="files-menu-separator" />
          <li role="none">
            <button type="button" role="menuitem" onClick={run(commands.save)}>
              Save
            </button>
          </li>
          <li role="none">
            <button type="button" role="menuitem" onClick={run(commands.saveAs)}>
              Save As…
            </button>
          </li>
          <li role="none">
            <button type="button" role="menuitem" onClick={run(send('host-file-save-collab'))}>
              Save for Collaboration…
            </button>
          </li>
          <li role="none">
            <button type="button" role="menuitem" onClick={run(send('host-file-merge'))}>
              Merge Story…
            </button>
          </li>
          <li role="none">
            <button type="button" role="menuitem" onClick={run(send('host-file-export'))}>
              Export…
            </button>
          </li>
          <li role="separator" className="files-menu-separator" />
          <li role="none">
            <button type="button" role="menuitem" onClick={run(commands.closeProject)}>
              Close Project
            </button>
          </li>
        </ul>
      )}
    </div>
  );
}
