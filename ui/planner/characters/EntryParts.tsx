// The pieces both engines draw for an entry: its date chip and box, its scene
// links with "+ Link scene" and "+ New Orphan Scene", the entry row itself,
// and the photo picker with its error line.
import { useRef, useState, type ReactNode } from 'react';
import { ModalDialog } from '../../frame/ModalDialog';
import { CloseIcon } from '../../frame/icons';
import { usePopover } from '../../frame/popover';
import { slotChoices, slotLabel } from '../arcs/slotChoices';
import type { Board } from '../model/types';
import { agePreview, chipText, dateAtAge, DATE_PRESETS, daysBefore, longDate } from './dating';
import { categoryOf, linkedSlotsOn, linkScene, unlinkScene, type Category, type CategoryKey, type Entry } from './entries';
import { PhotoError, PHOTO_ERRORS, preparePhoto, type PhotoRules } from './photos';

export interface AgeDating {
  /** The bio's current age, or null when it is not a whole number. */
  currentAge: number | null;
  name: string;
  tabLabel: string;
  singular: boolean;
  saveAge(age: number): void;
}

function CalendarSymbol() {
  return (
    <svg viewBox="0 0 16 16" width="12" height="12" aria-hidden="true" focusable="false">
      <path d="M3 4h10v9H3zM3 7h10M6 2.5v3M10 2.5v3" fill="none" stroke="currentColor" strokeWidth="1.4" />
    </svg>
  );
}

/** The chip and its box: "Calendar" and either "Age" (characters) or "Year" (locations), and "Clear". */
export function DateChip({ entry, onChange, age, years }: { entry: Entry; onChange(next: Entry): void; age?: AgeDating; years?: boolean }) {
  const [open, setOpen, ref] = usePopover<HTMLSpanElement>();
  const [tab, setTab] = useState<'calendar' | 'other'>('calendar');
  const [number, setNumber] = useState('');
  const [below, setBelow] = useState(true);
  const text = chipText(entry);
  const set = (patch: Partial<Entry>): void => {
    onChange({ ...entry, ...patch });
    setOpen(false);
  };
  const other = age ? age.tabLabel : years ? 'Year' : null;
  return (
    <span ref={ref} className="ce-date">
      <button
        type="button"
        className="ce-date-chip"
        title={text ? (entry.date ? longDate(entry.date) : text) : 'Add date'}
        aria-label={text ?? 'Add date'}
        aria-expanded={open}
        onClick={(e) => {
          setBelow(window.innerHeight - e.currentTarget.getBoundingClientRect().bottom >= 350);
          setOpen(!open);
        }}
      >
        {text ?? <CalendarSymbol />}
      </button>
      {open && (
        <div className={`ce-date-box ${below ? 'is-below' : 'is-above'}`} role="group" aria-label="Date">
          {other && (
            <div className="ce-tabs" role="tablist">
              <button type="button" role="tab" aria-selected={tab === 'calendar'} className={tab === 'calendar' ? 'is-on' : ''} onClick={() => setTab('calendar')}>
                Calendar
              </button>
              <button type="button" role="tab" aria-selected={tab === 'other'} className={tab === 'other' ? 'is-on' : ''} onClick={() => setTab('other')}>
                {other}
              </button>
            </div>
          )}
          {tab === 'calendar' ? (
            <>
              <div className="ce-date-long">{entry.date ? longDate(entry.date) : 'Choose a date…'}</div>
              <input type="date" className="arc-input" aria-label="Date" value={entry.date ?? ''} onChange={(e) => e.target.value && set({ date: e.target.value, ageAtEvent: null })} />
              <div className="ce-presets">
                {DATE_PRESETS.map((p) => (
                  <button key={p.label} type="button" className="arc-chip" onClick={() => set({ date: daysBefore(p.days), ageAtEvent: null })}>
                    {p.label}
                  </button>
                ))}
              </div>
            </>
          ) : age ? (
            age.currentAge === null ? (
              <>
                <p className="arc-muted">Set {age.name}&apos;s current age to use this feature.</p>
                <input type="number" min={0} max={150} className="arc-input" aria-label="Current age" placeholder="Current age" value={number} onChange={(e) => setNumber(e.target.value)} />
                <button type="button" className="vl-button" disabled={!/^\d+$/.test(number) || Number(number) > 150} onClick={() => age.saveAge(Number(number))}>
                  Save to Bio
                </button>
              </>
            ) : (
              <>
                <div>Current age: {age.currentAge}</div>
                <label className="ce-field">
                  Age when it happened:
                  <input type="number" min={0} max={age.currentAge} className="arc-input" placeholder={`0 – ${age.currentAge}`} value={number} onChange={(e) => setNumber(e.target.value)} />
                </label>
                {/^\d+$/.test(number) && <div className="arc-muted">{agePreview(age.currentAge, Number(number), age.singular)}</div>}
                <button type="button" className="vl-button" disabled={!/^\d+$/.test(number) || Number(number) > age.currentAge} onClick={() => set(dateAtAge(age.currentAge as number, Number(number)))}>
                  Set
                </button>
              </>
            )
          ) : (
            <>
              <label className="ce-field">
                Years before present:
                <input type="number" min={0} className="arc-input" placeholder="e.g. 200" value={number} onChange={(e) => setNumber(e.target.value)} />
              </label>
              <button type="button" className="vl-button" disabled={!/^\d+$/.test(number)} onClick={() => set({ date: daysBefore(365 * Number(number)), ageAtEvent: null })}>
                Set
              </button>
            </>
          )}
          {(entry.date || typeof entry.ageAtEvent === 'number') && (
            <button type="button" className="arc-link-button" onClick={() => set({ date: null, ageAtEvent: null })}>
              Clear
            </button>
          )}
        </div>
      )}
    </span>
  );
}

export interface LinkServices {
  board: Board;
  homeBoardId: string;
  openScene(slot: number): void;
  /** A placeholder scene for the entry, linked to it. */
  orphanScene(entry: Entry): void;
}

export function SceneLinks({ entry, onChange, links }: { entry: Entry; onChange(next: Entry): void; links: LinkServices }) {
  const { board } = links;
  // The picker lists up to every scene of the board: it is built when asked for, not with every entry.
  const [picking, setPicking] = useState(false);
  const linked = linkedSlotsOn(entry, board.id, links.homeBoardId);
  return (
    <div className="ce-links">
      {linked.map((slot) => (
        <span key={slot} className="ce-link">
          <button type="button" className="arc-link-button" onClick={() => links.openScene(slot)}>
            {slotLabel(board, slot)} ↗
          </button>
          <button type="button" className="arc-chip-x ce-link-x" title="Remove link" aria-label="Remove link" onClick={() => onChange(unlinkScene(entry, slot))}>
            <CloseIcon />
          </button>
        </span>
      ))}
      {board.slotIds.length > 0 &&
        (picking ? (
          <select
            className="arc-select ce-link-picker"
            aria-label="+ Link scene"
            autoFocus
            value=""
            onBlur={() => setPicking(false)}
            onChange={(e) => {
              setPicking(false);
              if (e.target.value !== '') onChange(linkScene(entry, board.id, Number(e.target.value.split(':')[1]), links.homeBoardId));
            }}
          >
            <option value="">+ Link scene</option>
            {slotChoices(board, new Set(linked)).map((c, k) => (
              <option key={k} value={`${k}:${c.slot}`}>
                {c.label}
              </option>
            ))}
          </select>
        ) : (
          <button type="button" className="arc-link-button" onClick={() => setPicking(true)}>
            + Link scene
          </button>
        ))}
      <button type="button" className="arc-link-button" title="Generate new orphan scene" onClick={() => links.orphanScene(entry)}>
        + New Orphan Scene
      </button>
    </div>
  );
}

/** An entry: category, text (click to edit), date chip, links and "✕". */
export function EntryRow({
  entry,
  categoryKey,
  categories,
  showCategory,
  onChange,
  onDelete,
  links,
  dating,
}: {
  entry: Entry;
  categoryKey: CategoryKey;
  categories: readonly Category[];
  showCategory: boolean;
  onChange(next: Entry): void;
  onDelete(): void;
  links: LinkServices;
  dating: { age?: AgeDating; years?: boolean };
}) {
  const [editing, setEditing] = useState<string | null>(null);
  const category = categoryOf(entry, categoryKey, categories);
  const save = (): void => {
    const text = (editing ?? '').trim();
    if (text !== '' && text !== entry.text) onChange({ ...entry, text });
    setEditing(null);
  };
  return (
    <li className="ce-entry" style={{ ['--ce-cat' as string]: category.color }} data-entry={entry.id}>
      <div className="ce-entry-head">
        {showCategory && <span className="ce-cat">{category.label}</span>}
        <DateChip entry={entry} onChange={onChange} {...dating} />
        <span className="arc-spacer" />
        <button type="button" className="arc-icon-button" aria-label="Delete entry" title="Delete" onClick={onDelete}>
          <CloseIcon />
        </button>
      </div>
      {editing === null ? (
        <button type="button" className="ce-entry-text" onClick={() => setEditing(entry.text)}>
          {entry.text}
        </button>
      ) : (
        <textarea
          className="arc-input"
          aria-label="Entry text"
          autoFocus
          value={editing}
          onChange={(e) => setEditing(e.target.value)}
          onBlur={save}
          onKeyDown={(e) => {
            if (e.key === 'Escape') {
              e.stopPropagation();
              setEditing(null);
            } else if (e.key === 'Enter' && !e.shiftKey) {
              e.preventDefault();
              save();
            }
          }}
        />
      )}
      <SceneLinks entry={entry} onChange={onChange} links={links} />
    </li>
  );
}

/** A text area whose Enter (without Shift) adds, and the add button disabled while blank. */
export function EntryAdder({ placeholder, button, onAdd, children }: { placeholder: string; button: string; onAdd(text: string): void; children?: ReactNode }) {
  const [text, setText] = useState('');
  const add = (): void => {
    if (text.trim() === '') return;
    onAdd(text);
    setText('');
  };
  return (
    <div className="ce-adder">
      {children}
      <textarea
        className="arc-input"
        aria-label={placeholder}
        placeholder={placeholder}
        value={text}
        onChange={(e) => setText(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter' && !e.shiftKey) {
            e.preventDefault();
            add();
          }
        }}
      />
      <button type="button" className="arc-add-button" disabled={text.trim() === ''} onClick={add}>
        {button}
      </button>
    </div>
  );
}

/** A hidden file field: JPEG or PNG, prepared as a stored photo; errors are passed back as the writer's text. */
export function usePhotoPicker(rules: PhotoRules, onPhoto: (url: string) => void, onError: (message: string | null) => void): { pick(): void; take(file: File): void; input: ReactNode } {
  const input = useRef<HTMLInputElement>(null);
  const take = (file: File): void => {
    onError(null);
    preparePhoto(file, rules).then(onPhoto, (error: unknown) => onError(error instanceof PhotoError ? error.message : PHOTO_ERRORS.other));
  };
  return {
    pick: () => input.current?.click(),
    take,
    input: (
      <input
        ref={input}
        type="file"
        accept="image/jpeg,image/png"
        hidden
        aria-hidden="true"
        tabIndex={-1}
        onChange={(e) => {
          const file = e.target.files?.[0];
          e.target.value = '';
          if (file) take(file);
        }}
      />
    ),
  };
}

/** "+ Add Character" / "+ Add Location": a field whose Enter or loss of focus adds, Escape cancels. */
export function AddNameButton({ label, placeholder, onAdd }: { label: string; placeholder: string; onAdd(name: string): void }) {
  const [text, setText] = useState<string | null>(null);
  if (text === null) {
    return (
      <button type="button" className="arc-add-button" onClick={() => setText('')}>
        {label}
      </button>
    );
  }
  const done = (): void => {
    if (text.trim() !== '') onAdd(text.trim());
    setText(null);
  };
  return (
    <input
      className="arc-input arc-quick-input"
      autoFocus
      aria-label={placeholder}
      placeholder={placeholder}
      value={text}
      onChange={(e) => setText(e.target.value)}
      onBlur={done}
      onKeyDown={(e) => {
        if (e.key === 'Enter') done();
        else if (e.key === 'Escape') {
          e.stopPropagation();
          setText(null);
        }
      }}
    />
  );
}

/** "Remove “<name>”?" with what goes and what stays, "Cancel" and "Permanently Delete". */
export function RemoveDialog({ name, testId, onCancel, onConfirm, children }: { name: string; testId: string; onCancel(): void; onConfirm(): void; children: ReactNode }) {
  return (
    <ModalDialog
      title={`Remove “${name}”?`}
      size="narrow"
      testId={testId}
      onClose={onCancel}
      footer={
        <>
          <button type="button" className="vl-button" onClick={onCancel}>
            Cancel
          </button>
          <button type="button" className="vl-button arc-danger" onClick={onConfirm}>
            Permanently Delete
          </button>
        </>
      }
    >
      {children}
    </ModalDialog>
  );
}
