import { CloseIcon } from '../../frame/icons';
import { useId } from 'react';
import { ModalDialog } from '../../frame/ModalDialog';
import { useStore } from '../../frame/store';
import type { ImportCommands } from './commands';
import {
  addBoard,
  canImport,
  counted,
  depthChoices,
  isChapter,
  leftOut,
  leftOutMessage,
  previewFor,
  removeBoard,
  renameBoard,
  setDepth,
  setMode,
  setTarget,
  toggleChapter,
  type RoutingState,
} from './routing';
import { isFolder, type BinderNode, type GroupRole } from './scrivener';
import './imports.css';

const plural = (n: number, one: string, many: string): string => `${n} ${n === 1 ? one : many}`;

const ROLE_LABEL: Record<GroupRole, string> = {
  manuscript: 'Manuscript',
  characters: 'Characters',
  locations: 'Locations',
  exclude: 'Usually skipped',
  board: 'Other material',
};

/** The reading and building steps: the engine works, the writer waits. */
export function ImportProgress({ text }: { text: string }) {
  return (
    <div className="imp-progress-backdrop">
      <div className="imp-progress" role="status" aria-live="polite" data-testid="import-progress">
        <span className="vl-spinner" aria-hidden="true" />
        <span>{text}</span>
      </div>
    </div>
  );
}

function FolderGlyph() {
  return (
    <svg viewBox="0 0 16 16" width="14" height="14" aria-hidden="true" focusable="false">
      <path d="M1.8 4.3a1.3 1.3 0 0 1 1.3-1.3h3l1.4 1.5h5.4a1.3 1.3 0 0 1 1.3 1.3v6.1a1.3 1.3 0 0 1-1.3 1.3H3.1a1.3 1.3 0 0 1-1.3-1.3z" fill="currentColor" opacity="0.85" />
    </svg>
  );
}

function DocumentGlyph() {
  return (
    <svg viewBox="0 0 16 16" width="14" height="14" aria-hidden="true" focusable="false">
      <path d="M4 1.8h5l3 3v9a.9.9 0 0 1-.9.9H4a.9.9 0 0 1-.9-.9V2.7a.9.9 0 0 1 .9-.9z" fill="none" stroke="currentColor" strokeWidth="1.2" />
      <path d="M5.5 8h5M5.5 10.5h4" stroke="currentColor" strokeWidth="1.1" />
    </svg>
  );
}

interface TreeProps {
  routing: RoutingState;
  group: number;
  onToggle: (uuid: string) => void;
}

function BinderBranch({ items, routing, group, onToggle }: TreeProps & { items: BinderNode[] }) {
  return (
    <ul className="imp-tree-list">
      {items.map((item) => {
        const folder = isFolder(item);
        const chapter = folder && isChapter(routing, group, item.uuid);
        return (
          <li key={item.uuid}>
            <div className={chapter ? 'imp-tree-row imp-tree-row--chapter' : 'imp-tree-row'}>
              {folder && routing.mode === 'manual' ? (
                <label className="imp-tree-tick">
                  <input type="checkbox" checked={chapter} onChange={() => onToggle(item.uuid)} />
                  <FolderGlyph />
                  <span className="imp-tree-title">{item.title}</span>
                </label>
              ) : (
                <span className="imp-tree-plain">
                  {folder ? <FolderGlyph /> : <DocumentGlyph />}
                  <span className="imp-tree-title">{item.title}</span>
                </span>
              )}
              {chapter && <span className="imp-tag">Chapter</span>}
            </div>
            {folder && <BinderBranch items={item.children} routing={routing} group={group} onToggle={onToggle} />}
          </li>
        );
      })}
    </ul>
  );
}

function BinderTree({ routing, onRoute }: { routing: RoutingState; onRoute: ImportCommands['route'] }) {
  return (
    <ul className="imp-tree" data-testid="scrivener-binder">
      {routing.read.binder.map((group, g) => {
        const target = routing.routes[g]?.target ?? null;
        const board = routing.boards.find((b) => b.id === target);
        return (
          <li key={group.uuid} className={board ? 'imp-tree-group' : 'imp-tree-group imp-tree-group--skipped'}>
            <div className="imp-tree-row imp-tree-row--group">
              <span className="imp-tree-plain">
                {isFolder(group) ? <FolderGlyph /> : <DocumentGlyph />}
                <span className="imp-tree-title">{group.title}</span>
              </span>
              <span className="imp-route">{board ? `→ ${board.name.trim() || 'Board'}` : 'Skipped'}</span>
            </div>
            {isFolder(group) && (
              <BinderBranch items={group.children} routing={routing} group={g} onToggle={(uuid) => onRoute((r) => toggleChapter(r, g, uuid))} />
            )}
          </li>
        );
      })}
    </ul>
  );
}

function TargetBoards({ routing, onRoute }: { routing: RoutingState; onRoute: ImportCommands['route'] }) {
  return (
    <section className="imp-section" aria-labelledby="imp-boards">
      <h3 id="imp-boards" className="imp-heading">
        Boards
      </h3>
      <ul className="imp-boards">
        {routing.boards.map((board, i) => (
          <li key={board.id} className="imp-board">
            <input
              className="imp-input"
              value={board.name}
              aria-label={`Name of board ${i + 1}`}
              onChange={(e) => {
                const name = e.currentTarget.value;
                onRoute((r) => renameBoard(r, board.id, name));
              }}
            />
            {routing.boards.length > 1 && (
              <button type="button" className="imp-icon-button" aria-label={`Remove ${board.name.trim() || 'board'}`} onClick={() => onRoute((r) => removeBoard(r, board.id))}>
                <CloseIcon />
              </button>
            )}
          </li>
        ))}
      </ul>
      <button type="button" className="imp-link" onClick={() => onRoute(addBoard)}>
        + Add board
      </button>
    </section>
  );
}

function ChapterDepth({ routing, onRoute }: { routing: RoutingState; onRoute: ImportCommands['route'] }) {
  const name = useId();
  return (
    <fieldset className="imp-section imp-modes">
      <legend className="imp-heading">Chapter depth</legend>
      <label className="imp-mode">
        <input type="radio" name={name} checked={routing.mode === 'auto'} onChange={() => onRoute((r) => setMode(r, 'auto'))} />
        Auto (by depth)
      </label>
      <label className="imp-mode">
        <input type="radio" name={name} checked={routing.mode === 'manual'} onChange={() => onRoute((r) => setMode(r, 'manual'))} />
        Select manually
      </label>
      {routing.mode === 'manual' && <p className="imp-hint">Tick the folders in the binder that become chapters.</p>}
    </fieldset>
  );
}

function GroupRoutes({ routing, onRoute }: { routing: RoutingState; onRoute: ImportCommands['route'] }) {
  return (
    <section className="imp-section" aria-labelledby="imp-groups">
      <h3 id="imp-groups" className="imp-heading">
        Groups
      </h3>
      <ul className="imp-groups">
        {routing.read.groups.map((group, g) => {
          const route = routing.routes[g];
          if (!route) return null;
          const preview = previewFor(routing, g);
          const depths = depthChoices(routing, g);
          return (
            <li key={group.uuid} className={route.target === null ? 'imp-group imp-group--skipped' : 'imp-group'} data-group={group.title}>
              <div className="imp-group-head">
                <span className="imp-group-title">{group.title}</span>
                <span className="imp-group-role">{ROLE_LABEL[group.role]}</span>
              </div>
              <p className="imp-group-counts" data-testid="group-counts">
                {`${counted(group.documents, 'document', 'documents')} · ${counted(group.words, 'word', 'words')}`}
              </p>
              <div className="imp-group-controls">
                <label className="imp-field">
                  <span>To</span>
                  <select
                    className="imp-select"
                    value={route.target ?? ''}
                    aria-label={`Board for ${group.title}`}
                    onChange={(e) => {
                      const value = e.currentTarget.value;
                      onRoute((r) => setTarget(r, g, value === '' ? null : value));
                    }}
                  >
                    {routing.boards.map((b) => (
                      <option key={b.id} value={b.id}>
                        {b.name.trim() || 'Board'}
                      </option>
                    ))}
                    <option value="">Skip</option>
                  </select>
                </label>
                <label className="imp-field">
                  <span>Depth</span>
                  <select
                    className="imp-select"
                    value={route.depth}
                    disabled={routing.mode === 'manual' || route.target === null || depths.length < 2}
                    aria-label={`Chapter depth for ${group.title}`}
                    onChange={(e) => {
                      const depth = Number(e.currentTarget.value);
                      onRoute((r) => setDepth(r, g, depth));
                    }}
                  >
                    {depths.map((d) => (
                      <option key={d} value={d}>
                        {`Level ${d}${d === group.suggestedDepth ? ' (suggested)' : ''}`}
                      </option>
                    ))}
                  </select>
                </label>
              </div>
              <p className="imp-preview" data-testid="group-preview">
                {route.target === null ? 'Not imported' : `${plural(preview.chapters, 'chapter', 'chapters')} · ${plural(preview.scenes, 'scene', 'scenes')}`}
              </p>
            </li>
          );
        })}
      </ul>
    </section>
  );
}

/** What the routing leaves out, said before "Import" so nothing is dropped without a word. */
function LeftOutNote({ routing }: { routing: RoutingState }) {
  const left = leftOut(routing);
  return (
    <p className={left.parts.length > 0 ? 'imp-left-out imp-left-out--some' : 'imp-left-out'} role="status" data-testid="import-left-out">
      {leftOutMessage(left)}
    </p>
  );
}

/** "Import from Scrivener": the binder on the left, where each group goes on the right. */
export function ScrivenerRoutingDialog({ commands, routing, building }: { commands: ImportCommands; routing: RoutingState; building: boolean }) {
  return (
    <ModalDialog
      title="Import from Scrivener"
      subtitle="Your binder is on the left. Route each group and choose its chapters on the right."
      size="wide"
      busy={building}
      testId="scrivener-dialog"
      onClose={commands.cancel}
      footer={
        <>
          <span className="imp-foot-note">Replaces the current project.</span>
          <button type="button" className="vl-button" onClick={commands.cancel} disabled={building}>
            Cancel
          </button>
          <button type="button" className="vl-button vl-button--primary" disabled={building || !canImport(routing)} onClick={() => void commands.build()}>
            Import
          </button>
        </>
      }
    >
      <div className="imp-columns">
        {/* Focusable, so a long binder can be scrolled from the keyboard too. */}
        <section className="imp-binder" aria-labelledby="imp-binder" tabIndex={0}>
          <h3 id="imp-binder" className="imp-heading">
            Binder
          </h3>
          <BinderTree routing={routing} onRoute={commands.route} />
        </section>
        <div className="imp-routing">
          <TargetBoards routing={routing} onRoute={commands.route} />
          <ChapterDepth routing={routing} onRoute={commands.route} />
          <GroupRoutes routing={routing} onRoute={commands.route} />
        </div>
      </div>
      <LeftOutNote routing={routing} />
    </ModalDialog>
  );
}

/** The Scrivener import's dialog and its progress, over everything. */
export function ScrivenerImportLayer({ commands }: { commands: ImportCommands }) {
  const state = useStore(commands.scrivener);
  if (state.phase === 'idle') return null;
  if (state.phase === 'reading') return <ImportProgress text="Reading your Scrivener project…" />;
  return (
    <>
      <ScrivenerRoutingDialog commands={commands} routing={state.routing} building={state.phase === 'building'} />
      {state.phase === 'building' && <ImportProgress text="Building your project…" />}
    </>
  );
}
