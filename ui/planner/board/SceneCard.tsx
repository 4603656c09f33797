// The scene card's face: title, text, characters, location, footer, identity
// and the rest, by card kind and density (cardFaces.ts decides which parts).
// Title and text go through the delayed writes bound to the card's scene.
import { memo, useEffect, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { readableTextOn } from '../../frame/contrast';
import { descriptorCache, withSlotOverrides } from '../model/cards';
import { changeListType, changeTimeCraftSubtype, encodeNoteList, encodeTimeCraft, parseNoteList, parseTimeCraft, TIME_CRAFT_SUBTYPES, type NoteList, type NoteListType } from '../model/encodings';
import { confirmAsync } from '../../frame/dialogs';
import { ModalDialog } from '../../frame/ModalDialog';
import { framingTransform, movedFraming, zoomedFraming, type Framing } from './photoFile';
import { parseColourLabel, textOnFillIsDark } from '../model/labels';
import type { CardId, Photo, SlotMode, SlotSwt, Status } from '../model/types';
import {
  BAR_COLOURS,
  barsOf,
  chevronsOf,
  faceOf,
  LIST_TYPE_CHOICES,
  matchingNames,
  noteListSummary,
  noteText,
  oneLine,
  partsShown,
  PASTEL_COLOURS,
  plainPreview,
  safePhotoUrl,
  stackCountText,
  STRONG_COLOURS,
  swtAfterDot,
  withCharacter,
  wordTargetOf,
  type BarRow,
  type Bars,
  type CardPart,
} from './cardFaces';
import { useCardServices, type CardServices } from './cardServices';
import type { ArcCounts } from './rowData';
import type { EntryField } from './stackEntries';
import { KIND_BADGES, MODE_TOGGLE, NOTE_RESET_QUESTION } from './texts';
import type { Density } from './viewState';

/** The values of one card: a slot's card (position 0) or one of its stack entries. */
export interface FaceValues {
  slot: number;
  position: number;
  card: CardId;
  title: string | null;
  text: string | null;
  synopsis: string | null;
  colour: string | null;
  chars: readonly string[] | null;
  /** Characters only the stack entries carry, drawn faded. */
  stackChars: readonly string[];
  pov: string | null;
  location: string | null;
  stackLocations: readonly string[];
  act: string | null;
  /** The act inherited from the slot's card, for a stack entry without its own. */
  inheritedAct: string | null;
  wordTarget: number | null;
  mode: SlotMode;
  swt: SlotSwt | null;
  photo: Photo | null;
  stackSize: number;
  arcs: ArcCounts;
}

export const STATUS_LABEL: Record<Status | 'none', string> = { none: '○', draft: 'Draft', progress: 'WIP', done: 'Done', revising: 'Rev' };

/** The card's look from its colour label (fill, accent strip) and kind. */
export function cardLook(card: CardId, colour: string | null): { className: string; style: Record<string, string> } {
  const label = parseColourLabel(colour);
  if (label?.kind === 'fill') return { className: `sc-fill ${textOnFillIsDark(label.colour) ? 'sc-on-light' : 'sc-on-dark'}`, style: { '--sc-fill': label.colour } };
  if (label?.kind === 'accent') return { className: 'sc-accent', style: { '--sc-accent': label.colour } };
  if (card === -9) return { className: 'sc-note', style: {} };
  const kind = card < 0 && card >= -10 ? descriptorCache.get(card)?.lensColor : null;
  if (kind && card !== -1) return { className: 'sc-kind', style: { '--sc-accent': kind } };
  const lens = descriptorCache.get(card)?.lensColor;
  return { className: 'sc-plain', style: lens ? { '--sc-lens': lens } : {} };
}

// ---- small parts ----

function BookIcon() {
  return (
    <svg width="13" height="13" viewBox="0 0 16 16" aria-hidden="true" fill="none" stroke="currentColor" strokeWidth="1.5" strokeLinejoin="round">
      <path d="M2.5 3.5c2-1 4-1 5.5.5 1.5-1.5 3.5-1.5 5.5-.5v9c-2-1-4-1-5.5.5-1.5-1.5-3.5-1.5-5.5-.5z M8 4v9" />
    </svg>
  );
}

function PinIcon() {
  return (
    <svg width="11" height="11" viewBox="0 0 16 16" aria-hidden="true" fill="none" stroke="currentColor" strokeWidth="1.6">
      <path d="M8 14.5s4.5-4.2 4.5-7.5a4.5 4.5 0 0 0-9 0c0 3.3 4.5 7.5 4.5 7.5z" />
      <circle cx="8" cy="7" r="1.6" />
    </svg>
  );
}

/** A popup under its button that closes on a click outside or Escape. */
function usePopup(): { open: boolean; toggle(): void; close(): void; ref: React.RefObject<HTMLDivElement | null> } {
  const [open, setOpen] = useState(false);
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const outside = (e: MouseEvent): void => {
      if (ref.current && !ref.current.contains(e.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', outside, true);
    return () => document.removeEventListener('mousedown', outside, true);
  }, [open]);
  return { open, toggle: () => setOpen((o) => !o), close: () => setOpen(false), ref };
}

const popupKeys = (close: () => void) => (e: KeyboardEvent): void => {
  if (e.key === 'Escape') {
    e.stopPropagation();
    close();
  }
};

/**
 * A field's buffer: shows what was typed until it is written, then follows the
 * board (an undo or another view replaces it).
 */
function useBuffer(services: CardServices, slot: number, position: number, field: string, value: string): [string, (v: string) => void, () => void] {
  const [local, setLocal] = useState(value);
  const typing = useRef(false);
  useEffect(() => {
    const waiting = services.writes.waiting(services.scene(slot, position), field);
    if (!waiting) {
      typing.current = false;
      setLocal(value);
    }
  }, [value, services, slot, position, field]);
  const change = (v: string): void => {
    typing.current = true;
    setLocal(v);
    services.writes.schedule(services.scene(slot, position), field, v === '' ? null : v);
  };
  return [local, change, () => services.writes.flush()];
}

function TitleField({ v, placeholder, centred }: { v: FaceValues; placeholder: string; centred?: boolean }) {
  const services = useCardServices();
  const [text, change, flush] = useBuffer(services, v.slot, v.position, 'title', v.title ?? '');
  return (
    <input
      className={`sc-title${centred ? ' sc-title--centre' : ''}`}
      value={text}
      placeholder={placeholder}
      aria-label="Title"
      onChange={(e) => change(oneLine(e.target.value))}
      onBlur={flush}
      onKeyDown={(e) => {
        if (e.key === 'Enter') {
          e.preventDefault();
          (e.target as HTMLInputElement).blur();
        }
      }}
    />
  );
}

function ExpandButton({ v, label = 'Expand notes' }: { v: FaceValues; label?: string }) {
  const services = useCardServices();
  return (
    <button type="button" className="sc-expand" title={label} aria-label={label} onClick={() => services.openEditor(v.slot, v.position)}>
      <BookIcon />
    </button>
  );
}

/**
 * The text field. A slot's card edits its synopsis (the scene text shows as
 * the placeholder); a stack entry shows its scene text as a read-only preview.
 * Neither ever edits the scene's markup: "Expand notes" opens the editor.
 */
function TextField({ v, photo }: { v: FaceValues; photo?: boolean }) {
  const services = useCardServices();
  const [text, change, flush] = useBuffer(services, v.slot, v.position, 'synopsis', v.synopsis ?? '');
  const preview = plainPreview(v.text);
  if (v.position > 0) {
    return (
      <div className="sc-text sc-text--preview">
        <p className={preview ? '' : 'sc-placeholder'}>{preview || 'stack notes…'}</p>
        <ExpandButton v={v} />
      </div>
    );
  }
  return (
    <div className="sc-text">
      <textarea
        value={text}
        rows={3}
        aria-label="Synopsis"
        placeholder={preview || (photo ? 'Caption or scene notes…' : 'Beat Synopsis — or expand to write…')}
        onChange={(e) => change(e.target.value)}
        onBlur={flush}
      />
      <ExpandButton v={v} />
    </div>
  );
}

function ColourPicker({ v }: { v: FaceValues }) {
  const services = useCardServices();
  const popup = usePopup();
  const label = parseColourLabel(v.colour);
  const choose = (value: string | null): void => {
    services.setField(v.slot, v.position, 'colour', value);
    popup.close();
  };
  const row = (kind: 'fill' | 'accent', colours: readonly string[]) => (
    <div className="sc-swatches">
      {colours.map((c) => (
        <button key={c} type="button" className="sc-swatch" style={{ background: c }} title={`${kind === 'fill' ? 'Fill' : 'Accent strip'} ${c}`} aria-label={`${kind === 'fill' ? 'Fill' : 'Accent strip'} ${c}`} onClick={() => choose(`${kind}:${c}`)} />
      ))}
    </div>
  );
  const swatches = (kind: 'fill' | 'accent') => (
    <>
      {row(kind, STRONG_COLOURS)}
      <span className="sc-pastel">Pastel</span>
      {row(kind, PASTEL_COLOURS)}
    </>
  );
  return (
    <div className="sc-popup-root" ref={popup.ref}>
      <button type="button" className="sc-dot" title="Set colour label" aria-label="Set colour label" aria-expanded={popup.open} style={label ? { background: label.colour } : undefined} onClick={popup.toggle} />
      {popup.open && (
        <div className="sc-popup sc-colours" role="dialog" aria-label="Set colour label" onKeyDown={popupKeys(popup.close)}>
          <h4>Fill</h4>
          {swatches('fill')}
          <h4>Accent strip</h4>
          {swatches('accent')}
          {v.colour !== null && (
            <button type="button" className="sc-link" onClick={() => choose(null)}>
              Remove colour
            </button>
          )}
        </div>
      )}
    </div>
  );
}

function Characters({ v, max }: { v: FaceValues; max?: number }) {
  const services = useCardServices();
  const [typed, setTyped] = useState('');
  const [menu, setMenu] = useState<string | null>(null);
  const own = v.chars ?? [];
  const colourOf = services.colourOf;
  const setChars = (next: readonly string[]): void => services.setField(v.slot, v.position, 'chars', next.length ? [...next] : null);
  const add = (raw: string): void => {
    const next = withCharacter(own, raw);
    if (next !== own) setChars(next);
    setTyped('');
  };
  const remove = (name: string): void => {
    setChars(own.filter((c) => c !== name));
    if (v.pov === name) services.setField(v.slot, v.position, 'pov', null);
  };
  const ordered = v.pov && own.includes(v.pov) ? [v.pov, ...own.filter((c) => c !== v.pov)] : [...own];
  const faded = v.stackChars.filter((c) => !own.includes(c));
  const shown = max === undefined ? ordered : ordered.slice(0, max);
  const more = max === undefined ? 0 : ordered.length + faded.length - shown.length;
  const offers = typed ? matchingNames(services.lists().characters, typed, own).slice(0, 6) : [];
  const chip = (name: string, fade: boolean) => {
    const colour = colourOf(name);
    const isPov = name === v.pov;
    const grey = v.pov !== null && !isPov;
    const style = fade || grey ? undefined : { background: colour, color: readableTextOn(colour) };
    return (
      <span
        key={`${fade ? 'f' : 'c'}${name}`}
        className={`sc-chip${isPov ? ' sc-chip--pov' : ''}${fade ? ' sc-chip--faded' : ''}${grey ? ' sc-chip--grey' : ''}`}
        style={isPov ? { borderColor: colour, color: 'inherit' } : style}
        onContextMenu={(e) => {
          if (fade) return;
          e.preventDefault();
          setMenu(name);
        }}
      >
        {isPov ? `POV: ${name}` : name}
        {!fade && !isPov && max === undefined && (
          <button type="button" aria-label={`Remove ${name}`} onClick={() => remove(name)}>
            ✕
          </button>
        )}
      </span>
    );
  };
  return (
    <div className="sc-chars">
      {shown.map((n) => chip(n, false))}
      {max === undefined && faded.map((n) => chip(n, true))}
      {more > 0 && <span className="sc-chip sc-chip--more">+{more}</span>}
      {max === undefined && (
        <div className="sc-popup-root">
          <input
            className="sc-char-input"
            value={typed}
            aria-label="Add character"
            placeholder={own.length === 0 ? 'characters…' : '+ add'}
            onChange={(e) => {
              const t = e.target.value;
              if (t.endsWith(',')) add(t);
              else setTyped(t);
            }}
            onKeyDown={(e) => {
              if (e.key === 'Enter') {
                e.preventDefault();
                add(typed);
              } else if (e.key === 'Backspace' && typed === '' && own.length > 0) {
                remove(own[own.length - 1] as string);
              } else if (e.key === 'Escape') {
                setTyped('');
              }
            }}
          />
          {offers.length > 0 && (
            <ul className="sc-popup sc-offers" role="listbox" aria-label="Characters">
              {offers.map((n) => (
                <li key={n}>
                  <button type="button" onMouseDown={(e) => e.preventDefault()} onClick={() => add(n)}>
                    {n}
                  </button>
                </li>
              ))}
            </ul>
          )}
        </div>
      )}
      {menu !== null && (
        <div className="sc-popup sc-menu" role="menu" onKeyDown={popupKeys(() => setMenu(null))} onMouseLeave={() => setMenu(null)}>
          <button type="button" role="menuitem" autoFocus onClick={() => (services.setField(v.slot, v.position, 'pov', v.pov === menu ? null : menu), setMenu(null))}>
            {v.pov === menu ? 'Remove POV' : 'Set as POV'}
          </button>
          <button type="button" role="menuitem" onClick={() => (remove(menu), setMenu(null))}>
            Remove from scene
          </button>
        </div>
      )}
    </div>
  );
}

function Location({ v }: { v: FaceValues }) {
  const services = useCardServices();
  const [editing, setEditing] = useState(false);
  const [typed, setTyped] = useState('');
  const commit = (): void => {
    const t = typed.trim();
    services.setField(v.slot, v.position, 'location', t === '' ? null : t);
    setEditing(false);
  };
  const others = v.stackLocations.filter((l) => l !== v.location);
  if (editing) {
    const offers = typed ? matchingNames(services.lists().locations, typed, []).filter((l) => l !== typed.trim()).slice(0, 6) : [];
    return (
      <div className="sc-popup-root sc-location">
        <input
          autoFocus
          className="sc-char-input"
          value={typed}
          placeholder="location name…"
          aria-label="Location"
          onChange={(e) => setTyped(e.target.value)}
          onBlur={commit}
          onKeyDown={(e) => (e.key === 'Enter' || e.key === 'Escape') && (e.preventDefault(), commit())}
        />
        {offers.length > 0 && (
          <ul className="sc-popup sc-offers" role="listbox" aria-label="Locations">
            {offers.map((l) => (
              <li key={l}>
                <button type="button" onMouseDown={(e) => (e.preventDefault(), setTyped(l))}>
                  {l}
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
    );
  }
  const start = (): void => (setTyped(v.location ?? ''), setEditing(true));
  if (others.length > 0) {
    return (
      <div className="sc-location">
        <PinIcon />
        {v.location && (
          <span className="sc-chip sc-chip--place">
            {v.location}
            <button type="button" aria-label={`Remove location ${v.location}`} onClick={() => services.setField(v.slot, v.position, 'location', null)}>
              ✕
            </button>
          </span>
        )}
        {others.map((l) => (
          <span key={l} className="sc-chip sc-chip--place sc-chip--faded">
            {l}
          </span>
        ))}
        <button type="button" className="sc-link" onClick={start}>
          {v.location ? 'edit' : '+ add'}
        </button>
      </div>
    );
  }
  return (
    <div className="sc-location">
      <button type="button" className="sc-link sc-pin" onClick={start}>
        <PinIcon /> {v.location ?? '+ location'}
      </button>
    </div>
  );
}

function ActPicker({ v }: { v: FaceValues }) {
  const services = useCardServices();
  const popup = usePopup();
  const [custom, setCustom] = useState('');
  const shown = v.act ?? v.inheritedAct;
  const title = v.act ? `Act: ${v.act} — click to change` : v.inheritedAct ? `Act: ${v.inheritedAct} (inherited from primary — click to override)` : 'Set act';
  const choose = (act: string | null): void => {
    services.setField(v.slot, v.position, 'act', act === v.act ? null : act);
    popup.close();
  };
  return (
    <div className="sc-popup-root" ref={popup.ref}>
      <button type="button" className={`sc-pill${v.act ? ' is-set' : ''}`} title={title} aria-expanded={popup.open} onClick={popup.toggle}>
        {shown ?? '+ act'}
      </button>
      {popup.open && (
        <div className="sc-popup sc-menu" role="menu" onKeyDown={popupKeys(popup.close)}>
          {services.lists().acts.map((a) => (
            <button key={a} type="button" role="menuitemradio" aria-checked={a === v.act} onClick={() => choose(a)}>
              {a}
            </button>
          ))}
          <input
            value={custom}
            placeholder="Custom act…"
            aria-label="Custom act"
            onChange={(e) => setCustom(e.target.value)}
            onKeyDown={(e) => {
              if (e.key !== 'Enter') return;
              const t = custom.trim();
              if (!t) return;
              services.addAct(t);
              services.setField(v.slot, v.position, 'act', t);
              setCustom('');
              popup.close();
            }}
          />
          {v.act && (
            <button type="button" className="sc-link" onClick={() => choose(v.act)}>
              Remove act
            </button>
          )}
        </div>
      )}
    </div>
  );
}

function WordTarget({ v, short }: { v: FaceValues; short?: boolean }) {
  const services = useCardServices();
  const [typed, setTyped] = useState(v.wordTarget === null ? '' : String(v.wordTarget));
  useEffect(() => setTyped(v.wordTarget === null ? '' : String(v.wordTarget)), [v.wordTarget]);
  const commit = (): void => services.setField(v.slot, v.position, 'wordTarget', wordTargetOf(typed));
  return (
    <label className={`sc-target${v.wordTarget !== null ? ' is-set' : ''}`} title="Word target">
      <span>{short ? 'WC' : 'TWC'}</span>
      <input inputMode="numeric" value={typed} aria-label="Word target" onChange={(e) => setTyped(e.target.value)} onBlur={commit} onKeyDown={(e) => e.key === 'Enter' && commit()} />
    </label>
  );
}

const BAR_ROWS: [BarRow, string, string][] = [
  ['speed', 'Speed', 'S'],
  ['demand', 'Demand', 'D'],
  ['tension', 'Tension', 'T'],
];

export function BarsView({ bars, labels = ['Speed', 'Demand', 'Tension'] }: { bars: Bars; labels?: readonly string[] }) {
  return (
    <span className="sc-bars" aria-hidden="true">
      {BAR_ROWS.map(([row], k) => (
        <span key={row} className="sc-bar" title={labels[k]}>
          {[1, 2, 3].map((n) => (
            <i key={n} style={n <= bars[row] ? { background: BAR_COLOURS[row] } : undefined} />
          ))}
        </span>
      ))}
    </span>
  );
}

function Identity({ v, editable }: { v: FaceValues; editable: boolean }) {
  const services = useCardServices();
  const popup = usePopup();
  const d = descriptorCache.get(v.card);
  const shown = d ? withSlotOverrides(d, v.position === 0 ? v.swt : null) : null;
  const bars = barsOf(shown);
  const badge = KIND_BADGES[v.card];
  const name = v.card === -1 ? 'Blank Scene Card' : badge ?? d?.name ?? 'Card unavailable';
  const sub = v.card === -1 ? 'manual' : badge ? null : (d?.categoryName ?? null);
  const setDot = (row: BarRow, n: 1 | 2 | 3): void => services.setSlotField(v.slot, 'slotSwt', swtAfterDot(bars, row, n));
  return (
    <div className="sc-identity">
      <div className="sc-identity-name">
        {(v.card > 0 || v.card < -100000) && services.canOpenCardDetail() ? (
          <button type="button" className="sc-link sc-card-name" title="Open card detail" onClick={() => services.openCardDetail(v.card)}>
            {name}
          </button>
        ) : (
          <span className="sc-card-name" style={d?.lensColor && v.card !== -1 ? { color: d.lensColor } : undefined}>
            {name}
          </span>
        )}
        {sub && <span className="sc-card-sub">{sub}</span>}
      </div>
      <div className="sc-popup-root" ref={popup.ref}>
        {editable ? (
          <button type="button" className="sc-bars-button" title="Speed / Demand / Tension — click to edit" aria-label="Speed / Demand / Tension — click to edit" aria-expanded={popup.open} onClick={popup.toggle}>
            <BarsView bars={bars} />
          </button>
        ) : (
          <span title="Speed / Demand / Tension of the slot's card">
            <BarsView bars={bars} />
          </span>
        )}
        {popup.open && (
          <div className="sc-popup sc-swt" role="dialog" aria-label="Speed, demand and tension" onKeyDown={popupKeys(popup.close)}>
            {BAR_ROWS.map(([row, label, key]) => (
              <div key={row} className="sc-swt-row">
                <span>{label}</span>
                {([1, 2, 3] as const).map((n) => (
                  <button key={n} type="button" className={n <= bars[row] ? 'is-lit' : ''} style={n <= bars[row] ? { background: BAR_COLOURS[row] } : undefined} title={`${key} = ${n}`} aria-label={`${label} ${n}`} onClick={() => setDot(row, n)} />
                ))}
              </div>
            ))}
          </div>
        )}
      </div>
    </div>
  );
}

function Footer({ v }: { v: FaceValues }) {
  const services = useCardServices();
  const research = v.mode === 'research';
  const toggleMode = (): void => {
    if (v.position === 0) services.setField(v.slot, 0, 'mode', research ? 'writing' : 'research');
    else services.setExcluded(v.slot, v.position - 1, !research, true);
  };
  return (
    <div className="sc-footer">
      {/* The scene's story questions ("+ Question", "n Questions") are the questions' own card part, drawn under the card. */}
      <button type="button" className="sc-foot" title="Add a sticky note pinned to this card" onClick={() => services.addNote(v.slot, v.position)}>
        {noteText(v.arcs.notes)}
      </button>
      <button type="button" className={`sc-foot sc-mode${research ? ' is-research' : ''}`} aria-pressed={research} title={research ? MODE_TOGGLE.research : MODE_TOGGLE.writing} onClick={toggleMode}>
        {research ? 'Research' : 'Writing'}
      </button>
      <WordTarget v={v} />
    </div>
  );
}

function TimeCraftFields({ v }: { v: FaceValues }) {
  const services = useCardServices();
  const tc = parseTimeCraft(v.text);
  const [notes, setNotes] = useState(tc.notes);
  useEffect(() => setNotes(parseTimeCraft(v.text).notes), [v.text]);
  const write = (next: typeof tc): void => services.setField(v.slot, v.position, 'text', encodeTimeCraft(next));
  const ranged = tc.subtype === 'Flashback' || tc.subtype === 'Flash Forward' || tc.subtype === 'Time Jump';
  return (
    <div className="sc-timecraft">
      <select aria-label="Time Craft type" value={tc.subtype} onChange={(e) => write(changeTimeCraftSubtype(tc, e.target.value))}>
        <option value="">{tc.subtype ? 'cancel' : 'Select type'}</option>
        {TIME_CRAFT_SUBTYPES.map((t) => (
          <option key={t} value={t}>
            {t}
          </option>
        ))}
      </select>
      {tc.subtype &&
        (ranged ? (
          <div className="sc-dates">
            <input aria-label="From" placeholder="From" defaultValue={tc.from} onBlur={(e) => e.target.value !== tc.from && write({ ...tc, from: e.target.value })} />
            <input aria-label="Until" placeholder="Until" defaultValue={tc.to} onBlur={(e) => e.target.value !== tc.to && write({ ...tc, to: e.target.value })} />
          </div>
        ) : (
          <input aria-label="Date / Time" placeholder="Date / Time" defaultValue={tc.from} onBlur={(e) => e.target.value !== tc.from && write({ ...tc, from: e.target.value })} />
        ))}
      <span className="sc-chevrons" aria-hidden="true">
        {chevronsOf(tc.subtype).map((d, k) => (
          <svg key={k} viewBox="0 0 8 10" width={8} height={10}>
            <path d={d === 'back' ? 'M6 1 2 5l4 4' : 'M2 1l4 4-4 4'} fill="none" stroke="currentColor" strokeWidth={1.6} strokeLinecap="round" strokeLinejoin="round" />
          </svg>
        ))}
      </span>
      <div className="sc-text">
        <textarea rows={2} value={notes} placeholder="Time Craft Notes" aria-label="Time Craft Notes" onChange={(e) => setNotes(e.target.value)} onBlur={() => notes !== tc.notes && write({ ...tc, notes })} />
        <ExpandButton v={v} />
      </div>
    </div>
  );
}

function NoteListEditor({ v }: { v: FaceValues }) {
  const services = useCardServices();
  const list = parseNoteList(v.text);
  const write = (next: NoteList): void => services.setField(v.slot, v.position, 'text', encodeNoteList(next));
  const ticked = list.t !== 'note' && list.t !== 'bullet' && list.t !== 'num';
  const chooseType = async (type: NoteListType): Promise<void> => {
    const change = changeListType(list, type);
    if (change.list === list) return;
    // Turning a list into a note clears what was written in its items: asked first.
    if (change.asks && !(await confirmAsync(NOTE_RESET_QUESTION.message, { title: NOTE_RESET_QUESTION.title, okLabel: NOTE_RESET_QUESTION.ok }))) return;
    write(change.list);
  };
  const setItem = (k: number, x: string): void => write({ ...list, i: list.i.map((it, m) => (m === k ? { ...it, x } : it)) });
  return (
    <div className="sc-notelist">
      <select aria-label="Select list type" value={list.t} onChange={(e) => void chooseType(e.target.value as NoteListType)}>
        {LIST_TYPE_CHOICES.map(({ type, label, description }) => (
          <option key={type} value={type} title={description}>
            {label}
          </option>
        ))}
      </select>
      <TitleField v={v} placeholder="list title…" />
      {list.t === 'note' ? (
        <textarea
          key={list.i[0]?.x ?? ''}
          rows={3}
          aria-label="Note"
          placeholder="Write your note here…"
          defaultValue={list.i[0]?.x ?? ''}
          onBlur={(e) => e.target.value !== (list.i[0]?.x ?? '') && write({ t: 'note', i: [{ x: e.target.value, c: false }, ...list.i.slice(1)] })}
        />
      ) : (
        <>
          <ul>
            {list.i.map((item, k) => (
              <li key={k}>
                {ticked ? (
                  <input type="checkbox" checked={item.c} aria-label={`Done: ${item.x}`} onChange={() => write({ ...list, i: list.i.map((it, m) => (m === k ? { ...it, c: !it.c } : it)) })} />
                ) : (
                  <span className="sc-bullet">{list.t === 'num' ? `${k + 1}.` : '•'}</span>
                )}
                <input key={item.x} defaultValue={item.x} aria-label="Item" onBlur={(e) => e.target.value !== item.x && setItem(k, e.target.value)} />
              </li>
            ))}
          </ul>
          <button type="button" className="sc-link" onClick={() => write({ ...list, i: [...list.i, { x: '', c: false }] })}>
            + item
          </button>
        </>
      )}
    </div>
  );
}

/** "Frame photo": the photo in a 3:4 frame with guide lines; drag to move it, the wheel to zoom. */
function FramePhotoDialog({ dataUrl, initial, onSet, onCancel }: { dataUrl: string; initial: Framing; onSet(f: Framing): void; onCancel(): void }) {
  const [framing, setFraming] = useState(initial);
  const drag = useRef<{ x: number; y: number } | null>(null);
  const frame = useRef<HTMLDivElement>(null);
  const url = safePhotoUrl(dataUrl);
  return (
    <ModalDialog
      title="Frame photo"
      subtitle="Drag to reposition, scroll to zoom"
      size="narrow"
      onClose={onCancel}
      footer={
        <>
          <span className="sc-frame-zoom">{Math.round(framing.scale * 100)}% zoom</span>
          <button type="button" className="vl-button" onClick={onCancel}>
            Cancel
          </button>
          <button type="button" className="vl-button vl-button--primary" onClick={() => onSet(framing)}>
            Set
          </button>
        </>
      }
    >
      <div
        ref={frame}
        className="sc-frame"
        onPointerDown={(e) => {
          drag.current = { x: e.clientX, y: e.clientY };
          e.currentTarget.setPointerCapture(e.pointerId);
        }}
        onPointerMove={(e) => {
          const from = drag.current;
          const box = frame.current?.getBoundingClientRect();
          if (!from || !box) return;
          drag.current = { x: e.clientX, y: e.clientY };
          setFraming((f) => movedFraming(f, e.clientX - from.x, e.clientY - from.y, box.width, box.height));
        }}
        onPointerUp={() => (drag.current = null)}
        onWheel={(e) => setFraming((f) => zoomedFraming(f, e.deltaY))}
      >
        {url && <img src={url} alt="" draggable={false} style={{ transform: framingTransform(framing) }} />}
        <i className="sc-frame-guide sc-frame-guide--v" />
        <i className="sc-frame-guide sc-frame-guide--h1" />
        <i className="sc-frame-guide sc-frame-guide--h2" />
      </div>
    </ModalDialog>
  );
}

const DEFAULT_FRAMING: Framing = { cropX: 0, cropY: 0, scale: 1 };

function PhotoArea({ v }: { v: FaceValues }) {
  const services = useCardServices();
  const photo = v.photo;
  const url = safePhotoUrl(photo?.dataUrl);
  const [framing, setFraming] = useState<{ dataUrl: string; initial: Framing } | null>(null);
  const [refused, setRefused] = useState<string | null>(null);
  const choose = async (): Promise<void> => {
    const outcome = await services.choosePhoto();
    if (!outcome) return;
    if (!outcome.ok) {
      setRefused(outcome.message);
      return;
    }
    setRefused(null);
    setFraming({ dataUrl: outcome.dataUrl, initial: DEFAULT_FRAMING });
  };
  // "Set" keeps the subtitle the photo had.
  const set = (f: Framing): void => {
    if (framing) services.setField(v.slot, v.position, 'photo', { dataUrl: framing.dataUrl, ...f, subtitle: photo?.subtitle ?? null });
    setFraming(null);
  };
  const shown: Framing = photo ? { cropX: photo.cropX || 0, cropY: photo.cropY || 0, scale: photo.scale || 1 } : DEFAULT_FRAMING;
  return (
    <>
      {url ? (
        <button type="button" className="sc-photo" title="Click to view · drop to replace" aria-label="Photo: click to view" onClick={() => setFraming({ dataUrl: url, initial: shown })}>
          <img src={url} alt={photo?.subtitle ?? 'Photo'} style={{ transform: framingTransform(shown) }} />
          {photo?.subtitle && <span className="sc-photo-sub">{photo.subtitle}</span>}
        </button>
      ) : (
        <button type="button" className="sc-photo sc-photo--empty" aria-label="Drop or click: choose a photo" onClick={() => void choose()}>
          <span className="sc-photo-plus" aria-hidden="true">
            ⊕
          </span>
          <span>Drop or click</span>
        </button>
      )}
      {refused && (
        <p className="sc-photo-refused" role="alert">
          {refused}
        </p>
      )}
      {framing && <FramePhotoDialog dataUrl={framing.dataUrl} initial={framing.initial} onSet={set} onCancel={() => setFraming(null)} />}
    </>
  );
}

function CompactExtras({ v, parts }: { v: FaceValues; parts: ReadonlySet<CardPart> }) {
  const out: ReactNode[] = [];
  if (parts.has('noteListSummary')) {
    const s = noteListSummary(parseNoteList(v.text));
    out.push(
      <span key="nl" className="sc-summary">
        {s.count} · {s.type} <span className="sc-link">change</span>
      </span>,
    );
  }
  if (parts.has('timeCraftSubtype')) {
    out.push(
      <span key="tc" className="sc-summary">
        {parseTimeCraft(v.text).subtype || 'Select type'} <span className="sc-link">change</span>
      </span>,
    );
  }
  return <>{out}</>;
}

/** Arc links: counts of the questions, plants and knowledge items at the slot. */
function ArcLinks({ arcs }: { arcs: ArcCounts }) {
  const rows = [
    ['Questions', arcs.questions],
    ['Plants & Payoffs', arcs.plants],
    ['Knowledge', arcs.knowledge],
  ] as const;
  if (rows.every(([, n]) => n === 0)) return null;
  return (
    <div className="sc-arcs">
      {rows.map(([label, n]) => n > 0 && <span key={label}>{label} <b>{n}</b></span>)}
    </div>
  );
}

export interface FaceProps {
  v: FaceValues;
  density: Density;
  orphan: boolean;
  /** The stack indicators' commands belong to the slot's card. */
  stackControls?: ReactNode;
  header: ReactNode;
}

/** The card's face, drawn part by part as its kind and density ask. */
export const CardFace = memo(function CardFace({ v, density, orphan, header, stackControls }: FaceProps) {
  const face = faceOf(v.card);
  const parts = partsShown(face, density, orphan);
  const entry = v.position > 0;
  return (
    <>
      {header}
      {parts.has('title') && face !== 'noteList' && (
        <TitleField
          v={v}
          centred={face === 'chapterHeader'}
          placeholder={face === 'chapterHeader' ? 'Chapter name…' : face === 'photo' ? 'photo title…' : v.stackSize > 0 ? 'stack title…' : 'beat title…'}
        />
      )}
      {parts.has('chapterLabel') && <span className="sc-chapter-label">Chapter</span>}
      {parts.has('noteListEditor') && <NoteListEditor v={v} />}
      {parts.has('timeCraftFields') && <TimeCraftFields v={v} />}
      {parts.has('photo') && <PhotoArea v={v} />}
      {parts.has('text') && <TextField v={v} photo={face === 'photo'} />}
      {parts.has('wordTargetShort') && <WordTarget v={v} short />}
      <CompactExtras v={v} parts={parts} />
      {parts.has('chapterActRow') && (
        <div className="sc-row">
          {v.position === 0 && <span className="sc-pill sc-pill--static" title="Chapter">{'Chapter'}</span>}
          <ActPicker v={v} />
        </div>
      )}
      {parts.has('characters') && <Characters v={v} max={density === 'mini' ? 3 : undefined} />}
      {parts.has('location') && <Location v={v} />}
      {parts.has('arcLinks') && <ArcLinks arcs={v.arcs} />}
      {parts.has('identity') && <Identity v={v} editable={!entry} />}
      {parts.has('footer') && <Footer v={v} />}
      {parts.has('stackIndicators') && stackControls}
    </>
  );
});

export function StackIndicators({ stackSize, expanded, orphan, onView, onToggle }: { stackSize: number; expanded: boolean; orphan: boolean; onView(): void; onToggle(): void }) {
  if (stackSize === 0) return null;
  return (
    <div className="sc-stack">
      <span className="sc-stack-count">{stackCountText(stackSize)}</span>
      <button type="button" className="sc-link" title="Open stack popup" onClick={onView}>
        View
      </button>
      {!orphan && (
        <button type="button" className="sc-link" title={expanded ? 'Collapse inline view' : 'Expand inline in track'} onClick={onToggle}>
          {expanded ? 'Collapse' : 'Expand'}
        </button>
      )}
    </div>
  );
}

export function ColourDot({ v }: { v: FaceValues }) {
  return <ColourPicker v={v} />;
}

export { STATUS_LABEL as CARD_STATUS_LABEL };
export type { EntryField };
