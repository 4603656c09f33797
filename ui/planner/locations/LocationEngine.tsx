// The Location Engine side panel: the location list with its filter, and the
// chosen location's photo, notes, scenes, entries and removal.
import { useState } from 'react';
import { CloseIcon } from '../../frame/icons';
import { useStoreSelector } from '../../frame/store';
import { LOCATION_FIELDS, groupedByCategory, newEntry, replaceEntry, type Category, type Entry } from '../characters/entries';
import { AddNameButton, EntryAdder, EntryRow, RemoveDialog, usePhotoPicker, type LinkServices } from '../characters/EntryParts';
import { orphanSceneCommand } from '../characters/commands';
import { LOCATION_PHOTO } from '../characters/photos';
import type { RecordWrites } from '../characters/recordWrites';
import { activeBoard } from '../model/project';
import type { Project } from '../model/types';
import { edit } from '../store/edit';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { viewOf, withView } from '../store/views';
import { clickLocation, LOCATION_VIEW, type LocationView } from './install';
import { addLocation, locationList, profileOf, removalSummary, removeLocation, setProfile, slotsAt, type LocationProfile } from './model';

export interface LocationServices {
  close(): void;
  openScene(slot: number): void;
  writes: RecordWrites;
}

const selectProject = (s: PlannerState): Project | null => s.project;
const WHOLE = { undo: 'project' } as const;

export function LocationIcon() {
  return (
    <svg viewBox="0 0 24 24" width="20" height="20" aria-hidden="true" focusable="false">
      <path d="M12 21s-6.5-6.2-6.5-11a6.5 6.5 0 0 1 13 0c0 4.8-6.5 11-6.5 11z" fill="none" stroke="currentColor" strokeWidth="1.7" strokeLinejoin="round" />
      <circle cx="12" cy="10" r="2.3" fill="none" stroke="currentColor" strokeWidth="1.7" />
    </svg>
  );
}

export function LocationEngine({ store, services }: { store: PlannerStore; services: LocationServices }) {
  const project = useStoreSelector(store, selectProject);
  const view = useStoreSelector(store, (s) => viewOf(s, LOCATION_VIEW));
  if (!project) return null;
  const setView = (f: (v: LocationView) => LocationView): void => store.update((s) => withView(s, LOCATION_VIEW, f(viewOf(s, LOCATION_VIEW))));
  const names = locationList(project);
  const board = activeBoard(project);
  const chosen = view.wide && view.chosen !== null && names.includes(view.chosen) ? view.chosen : null;
  return (
    <aside className="arc-panel ce-panel" aria-label="Location Engine" data-testid="location-engine" data-state={view.wide ? 'full' : 'partial'} style={{ ['--arc-accent' as string]: '#0369a1' }}>
      <header className="arc-panel-head">
        <LocationIcon />
        <h2 className="arc-panel-title">Location Engine</h2>
        <span className="arc-spacer" />
        <button type="button" className="arc-icon-button" title="Close Location Engine" aria-label="Close Location Engine" onClick={services.close}>
          <CloseIcon />
        </button>
      </header>
      <div className="arc-panel-list">
        <section className="ce-cast" aria-label="Locations">
          {view.filter !== null && (
            <button type="button" className="arc-link-button" onClick={() => setView((v) => ({ ...v, filter: null }))}>
              Clear filter
            </button>
          )}
          {names.length === 0 && <p className="arc-empty">Add a location to any scene card to get started, or use the button below.</p>}
          <ul className="ce-rows">
            {names.map((name) => {
              const p = profileOf(project, name);
              const used = slotsAt(board, name).length;
              const filtered = view.filter === name;
              return (
                <li key={name} className={`ce-row${chosen === name ? ' is-chosen' : ''}`}>
                  <input type="checkbox" checked={filtered} title={filtered ? 'Remove filter' : 'Filter by location'} aria-label={`${filtered ? 'Remove filter' : 'Filter by location'}: ${name}`} onChange={() => setView((v) => ({ ...v, filter: v.filter === name ? null : name }))} />
                  <span aria-hidden="true">⌖</span>
                  <button type="button" className="ce-name" onClick={() => setView((v) => clickLocation(v, name))}>
                    {name}
                  </button>
                  {p.photo && <span title="Has a photo">▣</span>}
                  {p.entries.length > 0 && <span className="arc-count" title="Entries">{p.entries.length}</span>}
                  {used > 0 && <span className="arc-count" title="Scenes">{used}</span>}
                  {view.wide && <span aria-hidden="true">›</span>}
                </li>
              );
            })}
          </ul>
          <AddNameButton label="+ Add Location" placeholder="Location name…" onAdd={(name) => store.update((s) => edit(s, (q) => addLocation(q, name), WHOLE))} />
        </section>
        {chosen !== null && <ChosenLocation key={chosen} store={store} project={project} name={chosen} view={view} setView={setView} services={services} />}
      </div>
    </aside>
  );
}

function ChosenLocation({ store, project, name, view, setView, services }: { store: PlannerStore; project: Project; name: string; view: LocationView; setView(f: (v: LocationView) => LocationView): void; services: LocationServices }) {
  const [field, setField] = useState('purpose');
  const [over, setOver] = useState(false);
  const [removing, setRemoving] = useState(false);
  const [notes, setNotes] = useState<string | null>(null);
  const profile = profileOf(project, name);
  const board = activeBoard(project);
  const change = (f: (p: LocationProfile) => LocationProfile): void => store.update((s) => (s.project ? edit(s, (p) => setProfile(p, name, f(profileOf(p, name))), WHOLE) : s));
  const setError = (photoError: string | null): void => setView((v) => ({ ...v, photoError }));
  const picker = usePhotoPicker(LOCATION_PHOTO, (photo) => change((p) => ({ ...p, photo })), setError);
  const chosenField = LOCATION_FIELDS.find((f) => f.type === field) as Category;
  const links: LinkServices = {
    board,
    homeBoardId: project.projectId,
    openScene: services.openScene,
    orphanScene: (entry) =>
      store.update((s) =>
        orphanSceneCommand(
          s,
          `${name} — ${entry.text}`,
          entry,
          null,
          (p) => profileOf(p, name).entries.find((e) => e.id === entry.id) ?? null,
          (p, linked) => setProfile(p, name, { ...profileOf(p, name), entries: replaceEntry(profileOf(p, name).entries, linked) }),
        ),
      ),
  };
  const update = (entry: Entry): void => change((p) => ({ ...p, entries: replaceEntry(p.entries, entry) }));
  const shownNotes = notes ?? services.writes.waiting(project.projectId, 'locationNotes', name) ?? profile.notes;
  return (
    <section className="ce-chosen" aria-label={name}>
      <h3 className="ce-name--large">{name}</h3>
      {profile.photo ? (
        <div className="le-photo">
          <img src={profile.photo} alt={name} />
          <button type="button" className="arc-icon-button" title="Remove photo" aria-label="Remove photo" onClick={() => change((p) => ({ ...p, photo: null }))}>
            <CloseIcon />
          </button>
        </div>
      ) : (
        <button
          type="button"
          className={`le-drop${over ? ' is-over' : ''}`}
          onClick={picker.pick}
          onDragOver={(e) => {
            e.preventDefault();
            setOver(true);
          }}
          onDragLeave={() => setOver(false)}
          onDrop={(e) => {
            e.preventDefault();
            setOver(false);
            const file = e.dataTransfer.files[0];
            if (file) picker.take(file);
          }}
        >
          {over ? 'Drop to upload' : 'Drop photo or click · JPG or PNG · max 6 MB'}
        </button>
      )}
      {picker.input}
      {view.photoError && <p className="ce-error" role="alert">{view.photoError}</p>}
      <label className="ce-field">
        Notes
        <textarea
          className="arc-input"
          placeholder="Address, era, physical description, sensory detail…"
          value={shownNotes}
          onChange={(e) => {
            setNotes(e.target.value);
            services.writes.schedule({ projectId: project.projectId, field: 'locationNotes', name, value: e.target.value });
          }}
        />
      </label>
      <div className="ce-field">
        Used In
        <div className="ce-links">
          {slotsAt(board, name).map((slot) => (
            <button key={slot} type="button" className="arc-link-button" onClick={() => services.openScene(slot)}>
              {board.titles[slot] || `Scene ${String(slot + 1).padStart(2, '0')}`} ↗
            </button>
          ))}
        </div>
      </div>
      <EntryAdder
        placeholder={`${chosenField.description ?? ''}…`}
        button="+ Add Location Entry"
        onAdd={(text) => {
          const entry = newEntry('field', field, text);
          if (entry) change((p) => ({ ...p, entries: [...p.entries, entry] }));
        }}
      >
        <select className="arc-select" aria-label="Category" value={field} onChange={(e) => setField(e.target.value)}>
          {LOCATION_FIELDS.map((f) => (
            <option key={f.type} value={f.type}>
              {f.label}
            </option>
          ))}
        </select>
      </EntryAdder>
      {profile.entries.length === 0 ? (
        <div className="arc-empty">
          <p>No entries yet.</p>
          <p>Select a category and describe this location.</p>
        </div>
      ) : (
        groupedByCategory(profile.entries, 'field', LOCATION_FIELDS).map((g) => (
          <div key={g.category.type} className="ce-group">
            <h4 className="ce-group-title" style={{ color: g.category.color }}>
              {g.category.label} — {g.category.description}
            </h4>
            <ul className="ce-entries">
              {g.entries.map((entry) => (
                <EntryRow
                  key={entry.id}
                  entry={entry}
                  categoryKey="field"
                  categories={LOCATION_FIELDS}
                  showCategory={false}
                  onChange={update}
                  onDelete={() => change((p) => ({ ...p, entries: p.entries.filter((e) => e.id !== entry.id) }))}
                  links={links}
                  dating={{ years: true }}
                />
              ))}
            </ul>
          </div>
        ))
      )}
      <button type="button" className="vl-button arc-danger" onClick={() => setRemoving(true)}>
        Remove Location
      </button>
      {removing && (
        <RemoveLocationDialog
          project={project}
          name={name}
          onCancel={() => setRemoving(false)}
          onConfirm={() => {
            setRemoving(false);
            store.update((s) => {
              const next = edit(s, (p) => removeLocation(p, name), WHOLE);
              const v = viewOf(next, LOCATION_VIEW);
              return withView(next, LOCATION_VIEW, { ...v, chosen: null, filter: v.filter === name ? null : v.filter });
            });
          }}
        />
      )}
    </section>
  );
}

function RemoveLocationDialog({ project, name, onCancel, onConfirm }: { project: Project; name: string; onCancel(): void; onConfirm(): void }) {
  const s = removalSummary(project, name);
  const parts = [
    s.entries > 0 ? `${s.entries} ${s.entries === 1 ? 'profile entry' : 'profile entries'}, ` : '',
    s.linkedScenes > 0 ? `linked to ${s.linkedScenes} ${s.linkedScenes === 1 ? 'scene' : 'scenes'}, ` : '',
  ].join('');
  return (
    <RemoveDialog name={name} testId="remove-location" onCancel={onCancel} onConfirm={onConfirm}>
      <p>This will permanently remove the location and all attached data:</p>
      <p>{parts}notes, photo, and scene links. This cannot be undone.</p>
      {s.scenesUsing > 0 && <p>{s.scenesUsing} {s.scenesUsing === 1 ? 'scene loses' : 'scenes lose'} this location, on every board.</p>}
      <p className="arc-muted">Stays: the scenes themselves and everything else on them.</p>
    </RemoveDialog>
  );
}
