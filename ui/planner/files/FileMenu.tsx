import { ChevronDownIcon } from '../../frame/icons';
import { useEffect, useRef } from 'react';
import { moveInMenu, usePopover } from '../../frame/popover';
import type { Project } from '../model/types';
import { recentBoards } from '../store/projectList';

/** The File menu's items: each runs the action of that id, as the native menu does. */
export const FILE_MENU: readonly ({ label: string; action: string } | 'recents' | 'separator')[] = [
  { label: 'New Project', action: 'new-project' },
  { label: 'Open…', action: 'file-open' },
  { label: 'Import Scrivener Project…', action: 'import-scrivener' },
  { label: 'Import MultiMarkdown / OPML…', action: 'file-import' },
  'recents',
  'separator',
  { label: 'Save', action: 'file-save' },
  { label: 'Save As…', action: 'file-save-as' },
  { label: 'Save for Collaboration…', action: 'file-save-collab' },
  { label: 'Merge Story…', action: 'file-merge' },
  { label: 'Export…', action: 'file-export' },
  'separator',
  { label: 'Close Project', action: 'file-close' },
];

export interface FileMenuProps {
  /** Runs an action by id. */
  run: (action: string) => void;
  project: Project;
  /** The board ids of `fw-recents-v1`, read when the menu opens. */
  recents: () => string[];
  onSwitchBoard: (boardId: string) => void;
}

/** The planner's own File menu. */
export function FileMenu({ run, project, recents, onSwitchBoard }: FileMenuProps) {
  const button = useRef<HTMLButtonElement>(null);
  const [open, setOpen, root] = usePopover({ returnFocus: button });
  const list = useRef<HTMLUListElement>(null);
  // An opened menu takes the keyboard on its first item.
  useEffect(() => {
    if (open) list.current?.querySelector<HTMLElement>('[role="menuitem"]')?.focus();
  }, [open]);
  const choose = (action: () => void) => () => {
    setOpen(false);
    action();
  };
  const boards = open ? recentBoards(recents(), project) : [];
  return (
    <div className="vl-popover-root files-menu" ref={root}>
      <button
        ref={button}
        type="button"
        className="vl-tool"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
        onKeyDown={(e) => e.key === 'ArrowDown' && (e.preventDefault(), setOpen(true))}
      >
        File <ChevronDownIcon />
      </button>
      {open && (
        <ul
          ref={list}
          className="vl-popover files-menu-list"
          role="menu"
          aria-label="File"
          onKeyDown={(e) => {
            if (moveInMenu(e, list.current)) return;
            if (e.key === 'Tab') setOpen(false);
          }}
        >
          {FILE_MENU.map((item, k) => {
            if (item === 'separator') return <li key={k} role="separator" className="files-menu-separator" />;
            if (item === 'recents') {
              return [
                <li key="recents" role="none" className="files-menu-section">
                  Recents
                </li>,
                boards.length === 0 ? (
                  <li key="no-recents" role="none" className="files-menu-empty">
                    No other boards
                  </li>
                ) : (
                  boards.map((b) => (
                    <li role="none" key={b.id}>
                      <button type="button" role="menuitem" tabIndex={-1} className="files-menu-recent" onClick={choose(() => onSwitchBoard(b.id))}>
                        {b.name}
                      </button>
                    </li>
                  ))
                ),
              ];
            }
            return (
              <li role="none" key={item.action}>
                <button type="button" role="menuitem" tabIndex={-1} data-action={item.action} onClick={choose(() => run(item.action))}>
                  {item.label}
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
