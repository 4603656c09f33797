// The Character Engine side panel: the cast list, the chosen character with
// its bio, facts, backstory and motivations, the rename field, the delete
// dialog and the scan for mentions.
import { useMemo, useState } from 'react';
import { ModalDialog } from '../../frame/ModalDialog';
import { CloseIcon } from '../../frame/icons';
import { usePopover } from '../../frame/popover';
import { useStoreSelector } from '../../frame/store';
import { BACKSTORY_CATEGORIES, FACT_CATEGORIES } from '../editor/storyRecords';
import { CHARACTER_PALETTE, characterColour } from '../model/labels';
import { activeBoard } from '../model/project';
import type { Project } from '../model/types';
import { viewOf, withView } from '../store/views';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { castOrderOf, characterList, deleteSummary, entriesOfCharacter, hierarchy, nextZone, orderedCharacters, placeInZone, sceneMotivations, setCastMode, setEntries, zoneOf, ZONES, type EntryBook, type Zone } from './cast';
import * as c from './commands';
import { wholeAge } from './dating';
import { groupedByCategory, MOTIVATION_GROUPS, MOTIVATION_TYPES, newEntry, replaceEntry, sortedByText, timelineOrder, type Category, type CategoryKey, type Entry } from './entries';
import { AddNameButton, EntryAdder, EntryRow, RemoveDialog, usePhotoPicker, type AgeDating, type LinkServices } from './EntryParts';
import { scanMentions, type Mention } from './mentions';
import { own } from './nameMaps';
import { acceptedPhoto, PORTRAIT } from './photos';
import type { RecordWrites } from './recordWrites';
import { CHARACTER_VIEW, clickName, deletedInView, renamedInView, toggleFilter, type CharacterTab, type CharacterView } from './viewState';
import { edit } from '../store/edit';

export const BIO_FIELDS = [
  ['age', 'Current Age'],
  ['gender', 'Gender'],
  ['pronouns', 'Pronouns'],
  ['height', 'Height'],
  ['weight', 'Weight'],
  ['eye-colour', 'Eye Colour'],
  ['hair-colour', 'Hair Colour'],
  ['ethnicity', 'Ethnicity'],
  ['nationality', 'Nationality'],
  ['occupation', 'Occupation'],
  ['marital-status', 'Marital Status'],
] as const;

const ZONE_STYLE: Record<Zone, { label: string; color: string; badge: string }> = {
  main: { label: 'Main', color: '#8baede', badge: 'M' },
  secondary: { label: 'Secondary', color: '#22d3ee', badge: 'S' },
  extras: { label: 'Extras', color: '#94a3b8', badge: 'E' },
};

export interface EngineServices {
  close(): void;
  openCanvas(): void;
  openScene(slot: number): void;
  writes: RecordWrites;
}

const selectProject = (s: PlannerState): Project | null => s.project;
const plural = (n: number, word: string, many = `${word}s`): string => `${n} ${n === 1 ? word : many}`;

export function CharacterIcon() {
  return (
    <svg viewBox="0 0 24 24" width="20" height="20" aria-hidden="true" focusable="false">
      <circle cx="12" cy="8" r="3.6" fill="none" stroke="currentColor" strokeWidth="1.7" />
      <path d="M4.5 20c.8-4 3.8-6.2 7.5-6.2s6.7 2.2 7.5 6.2" fill="none" stroke="currentColor" strokeWidth="1.7" strokeLinecap="round" />
    </svg>
  );
}

export function CharacterEngine({ store, services }: { store: PlannerStore; services: EngineServices }) {
  const project = useStoreSelector(store, selectProject);
  const view = useStoreSelector(store, (s) => viewOf(s, CHARACTER_VIEW));
  if (!project) return null;
  const setView = (f: (v: CharacterView) => CharacterView): void => store.update((s) => withView(s, CHARACTER_VIEW, f(viewOf(s, CHARACTER_VIEW))));
  const chosen = view.wide && view.chosen !== null && characterList(project).includes(view.chosen) ? view.chosen : null;
  return (
    <aside className="arc-panel ce-panel" aria-label="Character Engine" data-testid="character-engine" data-state={view.wide ? 'full' : 'partial'} style={{ ['--arc-accent' as string]: '#6d28d9' }}>
      <header className="arc-panel-head">
        <CharacterIcon />
        <h2 className="arc-panel-title">Character Engine</h2>
        <span className="arc-spacer" />
        <button type="button" className="arc-link-button" title="Scan beats for character mentions" onClick={() => setView((v) => ({ ...v, scanning: true }))}>
          Scan
        </button>
        <button type="button" className="arc-link-button" title="Expand character view" onClick={services.openCanvas}>
          Expand
        </button>
        <button type="button" className="arc-icon-button" title="Close Character Engine" aria-label="Close Character Engine" onClick={services.close}>
          <CloseIcon />
        </button>
      </header>
      <div className="arc-panel-list">
        <CastList store={store} project={project} view={view} setView={setView} />
        {chosen !== null && <ChosenCharacter key={chosen} store={store} project={project} name={chosen} view={view} setView={setView} services={services} />}
      </div>
      {view.scanning && <MentionsDialog store={store} project={project} onClose={() => setView((v) => ({ ...v, scanning: false }))} />}
    </aside>
  );
}

function CastList({ store, project, view, setView }: { store: PlannerStore; project: Project; view: CharacterView; setView(f: (v: CharacterView) => CharacterView): void }) {
  const names = useMemo(() => characterList(project), [project]);
  const order = castOrderOf(project.records);
  const board = activeBoard(project);
  const zones = order.mode === 'manual' ? hierarchy(names, order) : null;
  const sorted = useMemo(() => [...names].sort((a, b) => a.localeCompare(b)), [names]);
  const [dragged, setDragged] = useState<string | null>(null);
  const change = (f: (p: Project) => Project): void => store.update((s) => edit(s, f, { undo: 'project' }));
  const row = (name: string, zone: Zone | null) => {
    const count = entriesOfCharacter(project.records, 'charProfiles', name).length + sceneMotivations(board, name).length;
    return (
      <CastRow
        key={name}
        store={store}
        project={project}
        name={name}
        zone={zone}
        count={count}
        view={view}
        setView={setView}
        drag={
          zone === null
            ? null
            : {
                start: () => setDragged(name),
                drop: (after) => {
                  if (dragged === null || dragged === name) return;
                  const list = (zones as Record<Zone, string[]>)[zone].filter((n) => n !== dragged);
                  const before = after ? (list[list.indexOf(name) + 1] ?? null) : name;
                  change((p) => ({ ...p, records: placeInZone(p.records, dragged, zone, before) }));
                  setDragged(null);
                },
              }
        }
      />
    );
  };
  return (
    <section className="ce-cast" aria-label="Cast">
      <div className="ce-cast-head">
        <div className="ce-tabs" role="tablist" aria-label="Cast order">
          {(['alpha', 'manual'] as const).map((mode) => (
            <button key={mode} type="button" role="tab" aria-selected={order.mode === mode} className={order.mode === mode ? 'is-on' : ''} onClick={() => change((p) => ({ ...p, records: setCastMode(p.records, mode) }))}>
              {mode === 'alpha' ? 'A-Z' : 'Hierarchy'}
            </button>
          ))}
        </div>
        {view.filter.length > 0 && (
          <button type="button" className="arc-link-button" onClick={() => setView((v) => ({ ...v, filter: [] }))}>
            Clear filter
          </button>
        )}
      </div>
      {names.length === 0 && <p className="arc-empty">Add characters to scene cards to get started, or use the button below.</p>}
      {zones
        ? ZONES.map((z) =>
            zones[z].length === 0 ? null : (
              <div key={z} className="ce-zone">
                <h3 className="ce-zone-title" style={{ borderLeftColor: ZONE_STYLE[z].color }}>
                  {ZONE_STYLE[z].label}
                </h3>
                <ul className="ce-rows">{zones[z].map((n) => row(n, z))}</ul>
              </div>
            ),
          )
        : <ul className="ce-rows">{sorted.map((n) => row(n, null))}</ul>}
      <AddNameButton label="+ Add Character" placeholder="Character name…" onAdd={(name) => store.update((s) => c.addCharacterCommand(s, name))} />
    </section>
  );
}

function CastRow({
  store,
  project,
  name,
  zone,
  count,
  view,
  setView,
  drag,
}: {
  store: PlannerStore;
  project: Project;
  name: string;
  zone: Zone | null;
  count: number;
  view: CharacterView;
  setView(f: (v: CharacterView) => CharacterView): void;
  drag: { start(): void; drop(after: boolean): void } | null;
}) {
  const [error, setError] = useState<string | null>(null);
  const photo = acceptedPhoto(own(project.records.charPhotos, name));
  const colour = characterColour(name, project.records.charColors);
  const picker = usePhotoPicker(PORTRAIT, (url) => store.update((s) => c.setRecordCommand(s, 'charPhotos', name, url)), setError);
  const filtered = view.filter.includes(name);
  return (
    <li
      className={`ce-row${view.chosen === name && view.wide ? ' is-chosen' : ''}`}
      draggable={drag !== null}
      onDragStart={drag ? () => drag.start() : undefined}
      onDragOver={drag ? (e) => e.preventDefault() : undefined}
      onDrop={
        drag
          ? (e) => {
              const box = e.currentTarget.getBoundingClientRect();
              drag.drop(e.clientY > box.top + box.height / 2);
            }
          : undefined
      }
    >
      <input type="checkbox" checked={filtered} title={filtered ? 'Remove from filter' : 'Add to filter'} aria-label={`${filtered ? 'Remove from filter' : 'Add to filter'}: ${name}`} onChange={() => setView((v) => toggleFilter(v, name))} />
      <button type="button" className="ce-portrait" style={{ background: colour }} title="Upload portrait" aria-label={`Portrait of ${name}`} onClick={picker.pick}>
        {photo ? <img src={photo} alt="" /> : (name[0] ?? '?').toUpperCase()}
      </button>
      {picker.input}
      <button type="button" className="ce-name" onClick={() => setView((v) => clickName(v, name))}>
        {name}
      </button>
      {zone !== null ? (
        <button
          type="button"
          className="ce-zone-badge"
          style={{ color: ZONE_STYLE[zone].color }}
          title={`Move to ${ZONE_STYLE[nextZone(zone)].label}`}
          onClick={() => store.update((s) => edit(s, (p) => ({ ...p, records: placeInZone(p.records, name, nextZone(zone)) }), { undo: 'project' }))}
        >
          {ZONE_STYLE[zone].badge}
        </button>
      ) : (
        count > 0 && <span className="arc-count">{count}</span>
      )}
      <ColourButton colour={colour} onChoose={(value) => store.update((s) => c.setRecordCommand(s, 'charColors', name, value))} />
      {view.wide && <span aria-hidden="true">›</span>}
      {error && <p className="ce-error" role="alert">{error}</p>}
    </li>
  );
}

function ColourButton({ colour, onChoose }: { colour: string; onChoose(colour: string): void }) {
  const [open, setOpen, ref] = usePopover<HTMLSpanElement>();
  return (
    <span ref={ref} className="ce-colour">
      <button type="button" className="ce-swatch" style={{ background: colour }} title="Change colour" aria-label="Change colour" onClick={() => setOpen(!open)} />
      {open && (
        <div className="arc-dropdown ce-palette" role="group" aria-label="Colours">
          {CHARACTER_PALETTE.map((p) => (
            <button key={p} type="button" className="ce-swatch" style={{ background: p }} aria-label={p} onClick={() => (onChoose(p), setOpen(false))} />
          ))}
          <label className="ce-field">
            Custom
            <input type="color" value={colour} onChange={(e) => onChoose(e.target.value)} />
          </label>
        </div>
      )}
    </span>
  );
}

function ChosenCharacter({ store, project, name, view, setView, services }: { store: PlannerStore; project: Project; name: string; view: CharacterView; setView(f: (v: CharacterView) => CharacterView): void; services: EngineServices }) {
  const [renaming, setRenaming] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [removing, setRemoving] = useState(false);
  const photo = acceptedPhoto(own(project.records.charPhotos, name));
  const picker = usePhotoPicker(PORTRAIT, (url) => store.update((s) => c.setRecordCommand(s, 'charPhotos', name, url)), setError);
  const rename = (): void => {
    const to = renaming ?? '';
    setRenaming(null);
    store.update((s) => {
      const result = c.renameCharacterCommand(s, name, to);
      if (result.error === 'taken') setError(`“${to.trim()}” is already a character.`);
      return result.error ? s : withView(result.state, CHARACTER_VIEW, renamedInView(viewOf(result.state, CHARACTER_VIEW), name, to.trim()));
    });
  };
  const tabs: [CharacterTab, string][] = [['bio', 'Bio'], ['facts', 'Facts'], ['backstory', 'Backstory'], ['motivations', 'Motivations']];
  return (
    <section className="ce-chosen" aria-label={name}>
      <div className="ce-chosen-head">
        <button type="button" className="ce-portrait ce-portrait--large" style={{ background: characterColour(name, project.records.charColors) }} aria-label={`Portrait of ${name}`} onClick={picker.pick}>
          {photo ? <img src={photo} alt="" /> : (name[0] ?? '?').toUpperCase()}
        </button>
        {picker.input}
        {photo && (
          <button type="button" className="arc-icon-button" title="Remove photo" aria-label="Remove photo" onClick={() => store.update((s) => c.setRecordCommand(s, 'charPhotos', name, null))}>
            <CloseIcon />
          </button>
        )}
        <div className="ce-chosen-name">
          {renaming === null ? (
            <button type="button" className="ce-name ce-name--large" title="Click name to rename" onClick={() => setRenaming(name)}>
              {name}
            </button>
          ) : (
            <input
              className="arc-input"
              autoFocus
              aria-label="Character name"
              title="Enter to save, Esc to cancel"
              value={renaming}
              onChange={(e) => setRenaming(e.target.value)}
              onBlur={rename}
              onKeyDown={(e) => {
                if (e.key === 'Enter') rename();
                else if (e.key === 'Escape') {
                  e.stopPropagation();
                  setRenaming(null);
                }
              }}
            />
          )}
          <span className="arc-muted ce-hint">{photo ? 'Tap photo to replace · ✕ to remove · Click name to rename' : 'Tap photo to add · Click name to rename'}</span>
        </div>
      </div>
      {error && <p className="ce-error" role="alert">{error}</p>}
      <div className="ce-tabs" role="tablist" aria-label="Character sections">
        {tabs.map(([tab, label]) => (
          <button key={tab} type="button" role="tab" aria-selected={view.tab === tab} className={view.tab === tab ? 'is-on' : ''} onClick={() => setView((v) => ({ ...v, tab }))}>
            {label}
          </button>
        ))}
      </div>
      <CharacterSections store={store} project={project} name={name} tab={view.tab} services={services} />
      <button type="button" className="vl-button arc-danger" onClick={() => setRemoving(true)}>
        Remove Character
      </button>
      {removing && (
        <RemoveCharacterDialog
          project={project}
          name={name}
          onCancel={() => setRemoving(false)}
          onConfirm={() => {
            setRemoving(false);
            store.update((s) => {
              const next = c.deleteCharacterCommand(s, name);
              return withView(next, CHARACTER_VIEW, deletedInView(viewOf(next, CHARACTER_VIEW), name));
            });
          }}
        />
      )}
    </section>
  );
}

/** One tab's content; the canvas shows all four side by side. */
export function CharacterSections({ store, project, name, tab, services, filter = '' }: { store: PlannerStore; project: Project; name: string; tab: CharacterTab; services: EngineServices; filter?: string }) {
  const board = activeBoard(project);
  const bio = own(project.records.charBios, name) as Record<string, unknown> | undefined;
  const age: AgeDating = {
    currentAge: wholeAge(own(bio ?? null, 'age')),
    name,
    tabLabel: 'Age',
    singular: false,
    saveAge: (n) => store.update((s) => c.setBioFieldCommand(s, name, 'age', String(n))),
  };
  const links = (book: EntryBook, categoryKey: CategoryKey, categories: readonly Category[]): LinkServices => ({
    board,
    homeBoardId: project.projectId,
    openScene: services.openScene,
    orphanScene: (entry) =>
      store.update((s) =>
        c.orphanSceneCommand(
          s,
          `${name} — ${entry.text}`,
          entry,
          [name],
          (p) => entriesOfCharacter(p.records, book, name).find((e) => e.id === entry.id) ?? null,
          (p, linked) => setEntries(p, book, name, replaceEntry(entriesOfCharacter(p.records, book, name), linked)),
        ),
      ),
  });
  const matches = (e: Entry): boolean => filter === '' || e.text.toLowerCase().includes(filter.toLowerCase());
  if (tab === 'bio') return <BioFields project={project} name={name} bio={bio} writes={services.writes} />;
  if (tab === 'facts' || tab === 'backstory') {
    const book: EntryBook = tab === 'facts' ? 'charFacts' : 'charBackstory';
    const categories: readonly Category[] = (tab === 'facts' ? FACT_CATEGORIES : BACKSTORY_CATEGORIES).map((x) => ({ ...x }));
    return (
      <EntryBookView
        store={store}
        name={name}
        book={book}
        entries={entriesOfCharacter(project.records, book, name).filter(matches)}
        categories={categories}
        defaultCategory={tab === 'facts' ? 'personality' : 'childhood'}
        texts={tab === 'facts' ? { add: 'Add a fact…', button: '+ Add Fact Entry', empty: 'No facts yet. Add one above.' } : { add: 'Add a backstory entry…', button: '+ Add Backstory Entry', empty: 'No backstory yet. Add one above.' }}
        links={links(book, 'category', categories)}
        age={tab === 'backstory' ? { ...age, tabLabel: 'Character Age', singular: true } : age}
      />
    );
  }
  return <Motivations store={store} project={project} name={name} services={services} links={links('charProfiles', 'type', MOTIVATION_TYPES)} matches={matches} />;
}

function BioFields({ project, name, bio, writes }: { project: Project; name: string; bio: Record<string, unknown> | undefined; writes: RecordWrites }) {
  const [typed, setTyped] = useState<Record<string, string>>({});
  return (
    <div className="ce-bio">
      {BIO_FIELDS.map(([key, label]) => {
        const stored = own(bio ?? null, key);
        const value = typed[key] ?? writes.waiting(project.projectId, `charBios.${key}`, name) ?? (typeof stored === 'string' || typeof stored === 'number' ? String(stored) : '');
        return (
          <label key={key} className="ce-field">
            {label}
            <input
              className="arc-input"
              placeholder="—"
              value={value}
              onChange={(e) => {
                setTyped((t) => ({ ...t, [key]: e.target.value }));
                writes.schedule({ projectId: project.projectId, field: `charBios.${key}`, name, value: e.target.value });
              }}
            />
          </label>
        );
      })}
    </div>
  );
}

function EntryBookView({
  store,
  name,
  book,
  entries,
  categories,
  defaultCategory,
  texts,
  links,
  age,
}: {
  store: PlannerStore;
  name: string;
  book: EntryBook;
  entries: Entry[];
  categories: readonly Category[];
  defaultCategory: string;
  texts: { add: string; button: string; empty: string };
  links: LinkServices;
  age: AgeDating;
}) {
  const [sort, setSort] = useState<'timeline' | 'az'>('timeline');
  const [category, setCategory] = useState(defaultCategory);
  const all = (p: Project | null): Entry[] => (p ? entriesOfCharacter(p.records, book, name) : []);
  const change = (entry: Entry): void => store.update((s) => c.updateEntryCommand(s, book, name, entry));
  const remove = (entry: Entry): void => store.update((s) => c.setEntriesCommand(s, book, name, all(s.project).filter((e) => e.id !== entry.id)));
  const rowOf = (entry: Entry, showCategory: boolean) => (
    <EntryRow key={entry.id} entry={entry} categoryKey="category" categories={categories} showCategory={showCategory} onChange={change} onDelete={() => remove(entry)} links={links} dating={{ age }} />
  );
  return (
    <div className="ce-book">
      <div className="ce-tabs" role="tablist" aria-label="Sort">
        {(['timeline', 'az'] as const).map((s) => (
          <button key={s} type="button" role="tab" aria-selected={sort === s} className={sort === s ? 'is-on' : ''} onClick={() => setSort(s)}>
            {s === 'timeline' ? 'Timeline' : 'A-Z'}
          </button>
        ))}
      </div>
      <EntryAdder
        placeholder={texts.add}
        button={texts.button}
        onAdd={(text) => {
          const entry = newEntry('category', category, text);
          if (entry) store.update((s) => c.setEntriesCommand(s, book, name, [...all(s.project), entry]));
        }}
      >
        <select className="arc-select" aria-label="Category" value={category} onChange={(e) => setCategory(e.target.value)}>
          {categories.map((cat) => (
            <option key={cat.type} value={cat.type}>
              {cat.label}
            </option>
          ))}
        </select>
      </EntryAdder>
      {entries.length === 0 && <p className="arc-empty">{texts.empty}</p>}
      {sort === 'timeline' ? (
        <ul className="ce-entries">{timelineOrder(entries).map((e) => rowOf(e, true))}</ul>
      ) : (
        groupedByCategory(entries, 'category', categories).map((g) => (
          <div key={g.category.type} className="ce-group">
            <h4 className="ce-group-title" style={{ color: g.category.color }}>
              {g.category.label}
            </h4>
            <ul className="ce-entries">{sortedByText(g.entries).map((e) => rowOf(e, false))}</ul>
          </div>
        ))
      )}
    </div>
  );
}

function Motivations({ store, project, name, services, links, matches }: { store: PlannerStore; project: Project; name: string; services: EngineServices; links: LinkServices; matches(e: Entry): boolean }) {
  const [type, setType] = useState('what');
  const [notes, setNotes] = useState<string | null>(null);
  const board = activeBoard(project);
  const general = entriesOfCharacter(project.records, 'charProfiles', name).filter(matches);
  const inScenes = sceneMotivations(board, name).filter((m) => matches(m.entry));
  const chosenType = MOTIVATION_TYPES.find((t) => t.type === type) ?? (MOTIVATION_TYPES[0] as Category);
  const stored = own(project.records.charNotes, name);
  const shownNotes = notes ?? services.writes.waiting(project.projectId, 'charNotes', name) ?? (typeof stored === 'string' ? stored : '');
  const all = (p: Project | null): Entry[] => (p ? entriesOfCharacter(p.records, 'charProfiles', name) : []);
  return (
    <div className="ce-book">
      <label className="ce-field">
        Notes
        <textarea
          className="arc-input"
          placeholder="Additional notes…"
          value={shownNotes}
          onChange={(e) => {
            setNotes(e.target.value);
            services.writes.schedule({ projectId: project.projectId, field: 'charNotes', name, value: e.target.value });
          }}
        />
      </label>
      <EntryAdder
        placeholder={`${chosenType.description ?? ''}…`}
        button="+ Add Motivation Entry"
        onAdd={(text) => {
          const entry = newEntry('type', type, text);
          if (entry) store.update((s) => c.setEntriesCommand(s, 'charProfiles', name, [...all(s.project), entry]));
        }}
      >
        <select className="arc-select" aria-label="Motivation type" value={type} onChange={(e) => setType(e.target.value)}>
          {MOTIVATION_GROUPS.map((g) => (
            <optgroup key={g.label} label={g.label}>
              {g.types.map((t) => (
                <option key={t.type} value={t.type}>
                  {t.label}
                </option>
              ))}
            </optgroup>
          ))}
        </select>
      </EntryAdder>
      {general.length === 0 && inScenes.length === 0 && (
        <div className="arc-empty">
          <p>No entries yet.</p>
          <p>Select a category above and start building their profile.</p>
        </div>
      )}
      {inScenes.length > 0 && (
        <div className="ce-group">
          <h4 className="ce-group-title">In Scenes</h4>
          <ul className="ce-entries">
            {inScenes.map(({ slot, entry }) => (
              <li key={`${slot}:${entry.id}`} className="ce-entry">
                <button type="button" className="arc-link-button" onClick={() => services.openScene(slot)}>
                  {board.titles[slot] || `Scene ${String(slot + 1).padStart(2, '0')}`}
                </button>
                <span>{entry.text}</span>
              </li>
            ))}
          </ul>
        </div>
      )}
      {general.length > 0 && <h4 className="ce-group-title">General</h4>}
      {groupedByCategory(general, 'type', MOTIVATION_TYPES).map((g) => (
        <div key={g.category.type} className="ce-group">
          <h5 className="ce-group-title" style={{ color: g.category.color }}>
            {g.category.label} — {g.category.description}
          </h5>
          <ul className="ce-entries">
            {g.entries.map((entry) => (
              <EntryRow
                key={entry.id}
                entry={entry}
                categoryKey="type"
                categories={MOTIVATION_TYPES}
                showCategory={false}
                onChange={(next) => store.update((s) => c.updateEntryCommand(s, 'charProfiles', name, next))}
                onDelete={() => store.update((s) => c.setEntriesCommand(s, 'charProfiles', name, all(s.project).filter((e) => e.id !== entry.id)))}
                links={links}
                dating={{}}
              />
            ))}
          </ul>
        </div>
      ))}
    </div>
  );
}

function RemoveCharacterDialog({ project, name, onCancel, onConfirm }: { project: Project; name: string; onCancel(): void; onConfirm(): void }) {
  const s = deleteSummary(project, name);
  const counts = [
    s.motivations > 0 ? plural(s.motivations, 'motivation entry', 'motivation entries') : null,
    s.facts > 0 ? plural(s.facts, 'fact') : null,
    s.backstory > 0 ? plural(s.backstory, 'backstory entry', 'backstory entries') : null,
  ].filter((x): x is string => x !== null);
  return (
    <RemoveDialog name={name} testId="remove-character" onCancel={onCancel} onConfirm={onConfirm}>
      <p>This will permanently remove the character and all attached data:</p>
      <p>
        {counts.map((x) => `${x}, `).join('')}notes, photo, scene links, and any references in PP/SQ/KN items. This cannot be undone.
      </p>
      {s.taggedHere > 0 && <p>It is taken off {plural(s.taggedHere, 'scene')} of this board.</p>}
      <p className="arc-muted">
        Stays: the relationship map, the motivation matrix and point-of-view choices{s.otherBoards.length > 0 ? `, and its scenes on ${s.otherBoards.map((b) => `“${b}”`).join(', ')}, where it stays in the cast` : ''}.
      </p>
    </RemoveDialog>
  );
}

function MentionsDialog({ store, project, onClose }: { store: PlannerStore; project: Project; onClose(): void }) {
  const found = useMemo(() => scanMentions(activeBoard(project), orderedCharacters(project)), [project]);
  const [unticked, setUnticked] = useState<ReadonlySet<string>>(new Set());
  const ticked: Mention[] = found.filter((m) => !unticked.has(m.name));
  const tags = ticked.reduce((n, m) => n + m.places.length, 0);
  return (
    <ModalDialog
      title="Character Mentions"
      size="narrow"
      testId="character-mentions"
      onClose={onClose}
      footer={
        <>
          <button type="button" className="vl-button" onClick={onClose}>
            Close
          </button>
          <button
            type="button"
            className="vl-button vl-button--primary"
            disabled={ticked.length === 0}
            onClick={() => {
              store.update((s) => c.applyMentionsCommand(s, ticked));
              onClose();
            }}
          >
            Apply
          </button>
        </>
      }
    >
      {found.length === 0 ? (
        <p>No new mentions found — every match is already tagged.</p>
      ) : (
        <>
          <p>
            {found.length} {found.length === 1 ? 'character' : 'characters'} found in beat titles or text, not yet tagged
          </p>
          {found.map((m) => (
            <label key={m.name} className="arc-check">
              <input type="checkbox" checked={!unticked.has(m.name)} onChange={() => setUnticked((u) => (u.has(m.name) ? new Set([...u].filter((x) => x !== m.name)) : new Set([...u, m.name])))} />
              {m.name} <span className="arc-count">{plural(m.places.length, 'card')}</span>
            </label>
          ))}
          <p className="arc-muted">Uncheck any name that looks over-matched (common words as names can catch ordinary sentences) before applying.</p>
          <p>{ticked.length === 0 ? 'Nothing selected' : `${plural(tags, 'tag')} across ${plural(ticked.length, 'character')}`}</p>
        </>
      )}
    </ModalDialog>
  );
}
