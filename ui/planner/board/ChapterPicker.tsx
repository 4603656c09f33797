// A card's chapter: "+ chapter" or the chapter's name with "✕", and the picker
// that filters the chapter list or creates a chapter. A name another card
// already carries goes through the conflict dialog first, so two scenes never
// share a chapter by accident.
import { useState } from 'react';
import { ModalDialog } from '../../frame/ModalDialog';
import { escapeClosesOnly, usePopover } from '../../frame/popover';
import { chapterColour, chapterMatches, chapterUsedElsewhere, cleanChapterName } from '../model/chapters';
import { useCardServices } from './cardServices';

export interface ChapterPickerProps {
  slot: number;
  /** 0 the slot's card, j + 1 its stack entry j. */
  position: number;
  /** The card's own tag. */
  chapter: string | null;
  /** A stack entry without its own tag follows its slot's chapter. */
  inherited: string | null;
}

export function ChapterPicker({ slot, position, chapter, inherited }: ChapterPickerProps) {
  const services = useCardServices();
  const [open, setOpen, ref] = usePopover<HTMLDivElement>();
  const [typed, setTyped] = useState('');
  const [conflict, setConflict] = useState<string | null>(null);
  const board = services.board();
  const entry = position > 0;
  const place = { slot, stack: position - 1 };
  const close = (): void => {
    setOpen(false);
    setTyped('');
  };
  const set = (name: string | null): void => services.setChapter(slot, position, name);
  const pick = (raw: string): void => {
    const name = raw.trim();
    close();
    if (!name || name === chapter) return;
    const now = services.board();
    if (now && chapterUsedElsewhere(now, name, place)) setConflict(name);
    else set(name);
  };
  const matches = open && board ? chapterMatches(board, typed) : null;
  const colour = chapter && board ? chapterColour(board, chapter) : null;
  const shownTitle = chapter ? `Chapter: ${chapter} — click to change` : entry && inherited ? `Follows primary chapter: ${inherited} — click to assign independently` : 'Assign to a chapter';
  return (
    <div className="sc-popup-root" ref={ref}>
      <button type="button" className={`sc-pill sc-chapter${chapter ? ' is-set' : ''}`} title={shownTitle} aria-expanded={open} onClick={() => (open ? close() : setOpen(true))} style={colour ? { borderColor: colour } : undefined}>
        {colour && <span className="sc-chapter-dot" style={{ background: colour }} aria-hidden="true" />}
        {chapter ?? '+ chapter'}
      </button>
      {chapter && (
        <button type="button" className="sc-chapter-x" aria-label={`Remove chapter ${chapter}`} title="Remove chapter" onClick={() => set(null)}>
          ✕
        </button>
      )}
      {matches && (
        <div className="sc-popup sc-menu sc-chapter-menu" role="menu" aria-label="Chapters" onKeyDown={escapeClosesOnly(close)}>
          <input
            autoFocus
            value={typed}
            placeholder={entry && !chapter && !inherited ? 'Assign chapter…' : 'Chapter name…'}
            aria-label="Chapter name"
            onChange={(e) => setTyped(e.target.value)}
            onKeyDown={(e) => e.key === 'Enter' && typed.trim() && (e.preventDefault(), pick(typed))}
          />
          {matches.names.map((n) => (
            <button key={n} type="button" role="menuitem" onClick={() => pick(n)}>
              <span className="sc-chapter-dot" style={{ background: board ? chapterColour(board, n) : undefined }} aria-hidden="true" />
              {n}
              {n === chapter && <span className="sc-chapter-current">current</span>}
            </button>
          ))}
          {matches.create && (
            <button type="button" role="menuitem" onClick={() => pick(matches.create as string)}>
              {`+ Create "${matches.create}"`}
            </button>
          )}
          {chapter && !entry && (
            <button type="button" role="menuitem" className="sc-link" onClick={() => (set(null), close())}>
              Remove chapter
            </button>
          )}
          {chapter && entry && (
            <button type="button" role="menuitem" className="sc-link" onClick={() => (set(null), close())}>
              Reset — follow primary chapter
            </button>
          )}
        </div>
      )}
      {conflict !== null && <ChapterConflict name={conflict} rename={(name) => (set(name), setConflict(null))} cancel={() => setConflict(null)} />}
    </div>
  );
}

/** "Chapter name already in use": give this card its own name, or leave things as they were. */
function ChapterConflict({ name, rename, cancel }: { name: string; rename(name: string): void; cancel(): void }) {
  const [renaming, setRenaming] = useState(false);
  const [typed, setTyped] = useState('');
  const cleaned = cleanChapterName(typed).trim();
  const confirm = (): void => {
    if (cleaned) rename(cleaned);
  };
  return (
    <ModalDialog
      title="Chapter name already in use"
      size="narrow"
      onClose={() => (renaming ? setRenaming(false) : cancel())}
      footer={
        renaming ? (
          <>
            <button type="button" className="vl-button" onClick={() => setRenaming(false)}>
              Back
            </button>
            <button type="button" className="vl-button vl-button--primary" disabled={!cleaned} onClick={confirm}>
              Confirm
            </button>
          </>
        ) : (
          <button type="button" className="vl-button" onClick={cancel}>
            Cancel
          </button>
        )
      }
    >
      {renaming ? (
        <label className="sc-conflict-field">
          <span>Enter a new chapter name for this card:</span>
          <input
            className="sc-conflict-input"
            autoFocus
            maxLength={100}
            placeholder="Chapter name…"
            value={typed}
            onChange={(e) => setTyped(cleanChapterName(e.target.value))}
            onKeyDown={(e) => e.key === 'Enter' && (e.preventDefault(), confirm())}
          />
        </label>
      ) : (
        <>
          <p>{`“${name}” is already assigned to another card. Choose how to handle this.`}</p>
          <button type="button" className="sc-conflict-choice" onClick={() => setRenaming(true)}>
            <strong>Rename this card</strong>
            <span>Give this card its own unique chapter name.</span>
          </button>
        </>
      )}
    </ModalDialog>
  );
}
