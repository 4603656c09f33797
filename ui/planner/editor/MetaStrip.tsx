// The header's metadata strip: story date, act, chapter and location chips and
// the scene's characters. Each change is written at once through the editor,
// which sends it through the edit entry point to wherever the scene is now.
import { useState, type ReactNode } from 'react';
import { escapeClosesOnly, usePopover } from '../../frame/popover';
import { useStoreSelector } from '../../frame/store';
import { readableTextOn } from '../../frame/contrast';
import { matchingNames, withCharacter } from '../board/cardFaces';
import { chapterColour, chapterMatches } from '../model/chapters';
import { pickerLists } from '../model/pickerLists';
import { formatStoryDate, parseStoryDate, YEAR_PRESETS, yearsEarlier } from '../model/storyDates';
import type { PlannerStore } from '../store/plannerStore';
import type { EditorController } from './controller';
import { sameMeta, sceneMeta, type SceneMeta } from './meta';

type Props = { controller: EditorController; store: PlannerStore };

export function MetaStrip({ controller, store }: Props) {
  const meta = useStoreSelector(
    store,
    () => {
      const board = controller.sceneBoard();
      const place = controller.currentPlace();
      return board && place ? sceneMeta(board, place) : null;
    },
    sameMeta,
  );
  if (!meta) return null;
  const lists = () => pickerLists(store.getState().project, controller.sceneBoard());
  return (
    <div className="ed-meta" role="group" aria-label="Scene details">
      <DatePicker value={meta.date} set={(v) => controller.setMeta('date', v)} />
      <ActChip meta={meta} acts={() => lists().acts} set={(v) => controller.setMeta('act', v)} />
      <ChapterChip meta={meta} controller={controller} set={(v) => controller.setMeta('chapter', v)} />
      <LocationChip meta={meta} locations={() => lists().locations} set={(v) => controller.setMeta('location', v)} />
      <CharacterChips meta={meta} lists={lists} set={(v) => controller.setMeta('characters', v)} />
    </div>
  );
}

function Chip({ label, value, clear, children, title }: { label: string; value: string | null; clear(): void; children?: ReactNode; title?: string }) {
  return (
    <span className={`ed-meta-chip${value ? ' is-set' : ''}`} title={title}>
      <span className="ed-meta-label">{label}</span>
      <span className="ed-meta-value">{value ?? '—'}</span>
      {value && (
        <button type="button" className="ed-meta-x" aria-label={`Clear ${label}`} onClick={clear}>
          ×
        </button>
      )}
      {children}
    </span>
  );
}

function DatePicker({ value, set }: { value: string | null; set(v: string | null): void }) {
  const [open, setOpen, ref] = usePopover<HTMLSpanElement>();
  const choose = (v: string | null): void => {
    set(v);
    setOpen(false);
  };
  return (
    <span className="ed-meta-root" ref={ref}>
      <button type="button" className={`ed-meta-chip ed-meta-date${value ? ' is-set' : ''}`} aria-expanded={open} aria-label={value ? `Story date ${formatStoryDate(value)}` : 'Add date…'} onClick={() => setOpen(!open)}>
        {formatStoryDate(value) ?? 'Add date…'}
      </button>
      {open && (
        <div className="ed-meta-pop" role="menu" aria-label="Story date" onKeyDown={escapeClosesOnly(() => setOpen(false))}>
          <label className="ed-meta-field">
            <span>Choose a date…</span>
            <input className="ed-input" type="date" autoFocus aria-label="Choose a date…" value={parseStoryDate(value) ? (value as string) : ''} onChange={(e) => e.target.value && choose(e.target.value)} />
          </label>
          {YEAR_PRESETS.map((n) => (
            <button key={n} type="button" role="menuitem" className="ed-menu-item" onClick={() => choose(yearsEarlier(value, n))}>
              {`${n} year${n === 1 ? '' : 's'} earlier`}
            </button>
          ))}
          {value && (
            <button type="button" role="menuitem" className="ed-menu-item" onClick={() => choose(null)}>
              Clear date
            </button>
          )}
        </div>
      )}
    </span>
  );
}

function ActChip({ meta, acts, set }: { meta: SceneMeta; acts(): string[]; set(v: string | null): void }) {
  const [open, setOpen, ref] = usePopover<HTMLSpanElement>();
  return (
    <span className="ed-meta-root" ref={ref}>
      <Chip label="ACT" value={meta.act} clear={() => set(null)}>
        <button type="button" className="ed-meta-open" aria-label="Choose act" aria-expanded={open} onClick={() => setOpen(!open)}>
          ▾
        </button>
      </Chip>
      {open && (
        <div className="ed-meta-pop" role="menu" aria-label="Acts" onKeyDown={escapeClosesOnly(() => setOpen(false))}>
          {acts().map((a, i) => (
            <button key={a} type="button" role="menuitemradio" aria-checked={a === meta.act} autoFocus={i === 0} className="ed-menu-item" onClick={() => (set(a === meta.act ? null : a), setOpen(false))}>
              {a}
            </button>
          ))}
        </div>
      )}
    </span>
  );
}

function ChapterChip({ meta, controller, set }: { meta: SceneMeta; controller: EditorController; set(v: string | null): void }) {
  const [open, setOpen, ref] = usePopover<HTMLSpanElement>();
  const [typed, setTyped] = useState('');
  const board = controller.sceneBoard();
  const close = (): void => {
    setOpen(false);
    setTyped('');
  };
  const pick = (name: string): void => {
    set(name);
    close();
  };
  const matches = open && board ? chapterMatches(board, typed) : null;
  const colour = meta.chapter && board ? chapterColour(board, meta.chapter) : null;
  return (
    <span className="ed-meta-root" ref={ref}>
      <Chip label="CH" value={meta.chapter} clear={() => set(null)}>
        {colour && <span className="ed-dot" style={{ background: colour }} aria-hidden="true" />}
        <button type="button" className="ed-meta-open" aria-label="Choose chapter" aria-expanded={open} onClick={() => (open ? close() : setOpen(true))}>
          ▾
        </button>
      </Chip>
      {matches && (
        <div className="ed-meta-pop" role="menu" aria-label="Chapters" onKeyDown={escapeClosesOnly(close)}>
          <input
            className="ed-input"
            autoFocus
            placeholder="Chapter name…"
            aria-label="Chapter name…"
            value={typed}
            onChange={(e) => setTyped(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === 'Enter' && typed.trim()) {
                e.preventDefault();
                pick(typed.trim());
              }
            }}
          />
          {matches.names.map((n) => (
            <button key={n} type="button" role="menuitem" className="ed-menu-item" onClick={() => pick(n)}>
              <span className="ed-dot" style={{ background: board ? chapterColour(board, n) : undefined }} aria-hidden="true" />
              {n}
            </button>
          ))}
          {matches.create && (
            <button type="button" role="menuitem" className="ed-menu-item ed-menu-item--strong" onClick={() => pick(matches.create as string)}>
              {`+ “${matches.create}”`}
            </button>
          )}
        </div>
      )}
    </span>
  );
}

function LocationChip({ meta, locations, set }: { meta: SceneMeta; locations(): string[]; set(v: string | null): void }) {
  const [typed, setTyped] = useState<string | null>(null);
  if (typed === null) {
    return (
      <Chip label="LOC" value={meta.location} clear={() => set(null)}>
        <button type="button" className="ed-meta-open" aria-label="Edit location" onClick={() => setTyped(meta.location ?? '')}>
          ✎
        </button>
      </Chip>
    );
  }
  const store = (text: string): void => {
    const t = text.trim();
    setTyped(null);
    if ((t || null) !== meta.location) set(t || null);
  };
  const needle = typed.trim().toLowerCase();
  const offers = needle ? locations().filter((l) => l.toLowerCase().includes(needle) && l !== typed.trim()).slice(0, 6) : [];
  return (
    <span className="ed-meta-root">
      <span className="ed-meta-chip is-editing">
        <span className="ed-meta-label">LOC</span>
        <input
          className="ed-input ed-meta-input"
          autoFocus
          placeholder="Location…"
          aria-label="Location…"
          value={typed}
          onChange={(e) => setTyped(e.target.value)}
          onBlur={() => store(typed)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') (e.preventDefault(), store(typed));
            else escapeClosesOnly(() => setTyped(null))(e);
          }}
        />
      </span>
      {offers.length > 0 && (
        <div className="ed-meta-pop" role="listbox" aria-label="Locations">
          {offers.map((l) => (
            <button key={l} type="button" role="option" aria-selected={false} className="ed-menu-item" onMouseDown={(e) => (e.preventDefault(), store(l))}>
              {l}
            </button>
          ))}
        </div>
      )}
    </span>
  );
}

function CharacterChips({ meta, lists, set }: { meta: SceneMeta; lists(): { characters: string[]; colourOf(name: string): string }; set(v: readonly string[]): void }) {
  const [typed, setTyped] = useState('');
  const colours = lists();
  const add = (raw: string): void => {
    const next = withCharacter(meta.characters, raw);
    if (next !== meta.characters) set(next);
    setTyped('');
  };
  const offers = typed ? matchingNames(colours.characters, typed, meta.characters).slice(0, 6) : [];
  return (
    <span className="ed-meta-chars" role="group" aria-label="Characters">
      {meta.characters.map((name) => {
        const colour = colours.colourOf(name);
        return (
          <span key={name} className="ed-char-chip" style={{ background: colour, color: readableTextOn(colour) }}>
            {name}
            <button type="button" aria-label={`Remove ${name}`} onClick={() => set(meta.characters.filter((c) => c !== name))}>
              ×
            </button>
          </span>
        );
      })}
      <span className="ed-meta-root">
        <input
          className="ed-input ed-meta-input"
          placeholder="add…"
          aria-label="Add character"
          value={typed}
          onChange={(e) => (e.target.value.endsWith(',') ? add(e.target.value) : setTyped(e.target.value))}
          onKeyDown={(e) => {
            if (e.key === 'Enter') (e.preventDefault(), add(typed));
            else if (typed) escapeClosesOnly(() => setTyped(''))(e);
          }}
        />
        {offers.length > 0 && (
          <div className="ed-meta-pop" role="listbox" aria-label="Characters to add">
            {offers.map((n) => (
              <button key={n} type="button" role="option" aria-selected={false} className="ed-menu-item" onMouseDown={(e) => (e.preventDefault(), add(n))}>
                {n}
              </button>
            ))}
          </div>
        )}
      </span>
    </span>
  );
}
