// The Story Timeline side panel: the date zones in story order with their
// scenes, and the zones themselves to add, rename, recolour and remove.
import { useState } from 'react';
import { shallowEqual, useStoreSelector } from '../../frame/store';
import { CloseIcon } from '../../frame/icons';
import { activeBoard } from '../model/project';
import { edit, editBoard } from '../store/edit';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { addZone, assignSlot, collectTimeline, recolourZone, removeZone, renameZone, zonesOf, type DateZone, type TimelineItem } from './model';
import { timelineView, updateTimelineView, type TimelineView } from './viewState';

export const TIMELINE_TEXT = {
  title: 'Story Timeline',
  close: 'Close Story Timeline',
  tabTimeline: 'Timeline',
  tabZones: 'Zones',
  oldestFirst: '↑ OLD',
  newestFirst: '↓ NEW',
  noZones: 'No date zones yet. Add one to start mapping your timeline.',
  noZonesTimeline: 'No zones yet. Switch to the Zones tab to add date zones, then assign beats here.',
  emptyZone: 'No beats assigned',
  unassigned: 'Unassigned',
  assign: 'Assign to zone',
  unassign: 'Unassign',
  addZone: 'Add zone',
  addPlaceholder: 'e.g. The Trial, Five Years Later',
  changeColour: 'Change colour',
  removeZone: 'Remove zone',
} as const;

const select = (s: PlannerState) => ({ project: s.project, view: timelineView(s) });

export function TimelinePanel({ store, close }: { store: PlannerStore; close: () => void }) {
  const { project, view } = useStoreSelector(store, select, shallowEqual);
  if (!project) return null;
  const zones = zonesOf(project);
  const board = activeBoard(project);
  const timeline = collectTimeline(board, zones, view.newestFirst);
  const setView = (change: (v: TimelineView) => TimelineView): void => store.update((s) => updateTimelineView(s, change));
  const changeZones = (change: Parameters<typeof edit>[1]): void => store.update((s) => edit(s, change, { undo: 'project' }));
  const assign = (slot: number, zone: string | null): void => {
    store.update((s) => updateTimelineView(editBoard(s, board.id, (b) => assignSlot(b, slot, zone)), (v) => ({ ...v, assigning: null })));
  };
  const colourOf = new Map(zones.map((z) => [z.id, z.color]));

  const row = (item: TimelineItem, zoneColour: string | null) => {
    const slotRow = item.stack < 0;
    const content = (
      <>
        <span className="tl-num">{item.label}</span>
        <span className="tl-title">{item.title}</span>
        {item.when && <span className="tl-when">{item.when}</span>}
        {zoneColour && <span className="tl-dot" style={{ background: zoneColour }} aria-hidden="true" />}
      </>
    );
    return (
      <li key={`${item.slot}:${item.stack}`} className={`tl-item${slotRow ? '' : ' tl-item--stack'}`}>
        {slotRow ? (
          <button type="button" className="tl-row" aria-expanded={view.assigning === item.slot} onClick={() => setView((v) => ({ ...v, assigning: v.assigning === item.slot ? null : item.slot }))}>
            {content}
          </button>
        ) : (
          <div className="tl-row">{content}</div>
        )}
        {slotRow && view.assigning === item.slot && (
          <div className="tl-menu" role="group" aria-label={TIMELINE_TEXT.assign}>
            <div className="tl-menu-head">{TIMELINE_TEXT.assign}</div>
            {zones.map((z) => (
              <button key={z.id} type="button" className="tl-menu-item" onClick={() => assign(item.slot, z.id)}>
                <span className="tl-dot" style={{ background: z.color }} aria-hidden="true" /> {z.name}
              </button>
            ))}
            <button type="button" className="tl-menu-item" onClick={() => assign(item.slot, null)}>
              {TIMELINE_TEXT.unassign}
            </button>
          </div>
        )}
      </li>
    );
  };

  return (
    <section className="tl-panel" aria-label={TIMELINE_TEXT.title} data-testid="timeline-panel">
      <header className="tl-head">
        <h2>{TIMELINE_TEXT.title}</h2>
        <button
          type="button"
          className="tl-sort"
          title={view.newestFirst ? 'Oldest first' : 'Newest first'}
          onClick={() => setView((v) => ({ ...v, newestFirst: !v.newestFirst }))}
        >
          {view.newestFirst ? TIMELINE_TEXT.newestFirst : TIMELINE_TEXT.oldestFirst}
        </button>
        <button type="button" className="tl-close" title={TIMELINE_TEXT.close} aria-label={TIMELINE_TEXT.close} onClick={close}>
          <CloseIcon />
        </button>
      </header>
      <div className="tl-tabs" role="tablist">
        {(['timeline', 'zones'] as const).map((tab) => (
          <button key={tab} type="button" role="tab" aria-selected={view.tab === tab} className={`tl-tab${view.tab === tab ? ' is-on' : ''}`} onClick={() => setView((v) => ({ ...v, tab }))}>
            {tab === 'timeline' ? TIMELINE_TEXT.tabTimeline : TIMELINE_TEXT.tabZones}
          </button>
        ))}
      </div>
      <div className="tl-body">
        {view.tab === 'zones' ? (
          <ZonesTab zones={zones} view={view} setView={setView} changeZones={changeZones} />
        ) : (
          <>
            {zones.length === 0 && <p className="tl-empty">{TIMELINE_TEXT.noZonesTimeline}</p>}
            {timeline.zones.map(({ zone, items }) => (
              <section key={zone.id} className="tl-zone" data-zone={zone.name}>
                <h3 className="tl-zone-head">
                  <span className="tl-dot" style={{ background: zone.color }} aria-hidden="true" /> {zone.name}
                  <span className="tl-count">{items.length}</span>
                </h3>
                {items.length === 0 ? <p className="tl-empty">{TIMELINE_TEXT.emptyZone}</p> : <ul className="tl-list">{items.map((i) => row(i, zone.color))}</ul>}
              </section>
            ))}
            <section className="tl-zone tl-zone--unassigned">
              <button type="button" className="tl-zone-head tl-unassigned" aria-expanded={view.unassignedOpen} onClick={() => setView((v) => ({ ...v, unassignedOpen: !v.unassignedOpen }))}>
                {TIMELINE_TEXT.unassigned} <span className="tl-count">{timeline.unassignedSlots}</span> <span aria-hidden="true">{view.unassignedOpen ? '▲' : '▼'}</span>
              </button>
              {view.unassignedOpen && <ul className="tl-list">{timeline.unassigned.map((i) => row(i, colourOf.get(board.slotDates?.[i.slot] ?? '') ?? null))}</ul>}
            </section>
          </>
        )}
      </div>
    </section>
  );
}

function ZonesTab({ zones, view, setView, changeZones }: { zones: DateZone[]; view: TimelineView; setView: (c: (v: TimelineView) => TimelineView) => void; changeZones: (c: Parameters<typeof edit>[1]) => void }) {
  const add = (): void => {
    const name = view.adding ?? '';
    if (!name.trim()) return;
    changeZones((p) => addZone(p, name, Date.now()));
    setView((v) => ({ ...v, adding: '' }));
  };
  return (
    <>
      {zones.length === 0 && <p className="tl-empty">{TIMELINE_TEXT.noZones}</p>}
      <ul className="tl-list">
        {zones.map((z) => (
          <li key={z.id} className="tl-zone-row">
            <button type="button" className="tl-swatch" title={TIMELINE_TEXT.changeColour} aria-label={`${TIMELINE_TEXT.changeColour}: ${z.name}`} style={{ background: z.color }} onClick={() => changeZones((p) => recolourZone(p, z.id))} />
            {view.renaming === z.id ? (
              <RenameField zone={z} done={(name) => {
                if (name !== null) changeZones((p) => renameZone(p, z.id, name));
                setView((v) => ({ ...v, renaming: null }));
              }} />
            ) : (
              <button type="button" className="tl-zone-name" title="Rename" onClick={() => setView((v) => ({ ...v, renaming: z.id }))}>
                {z.name}
              </button>
            )}
            <button type="button" className="tl-remove" title={TIMELINE_TEXT.removeZone} aria-label={`${TIMELINE_TEXT.removeZone}: ${z.name}`} onClick={() => changeZones((p) => removeZone(p, z.id))}>
              ×
            </button>
          </li>
        ))}
      </ul>
      {view.adding === null ? (
        <button type="button" className="tl-add" onClick={() => setView((v) => ({ ...v, adding: '' }))}>
          + {TIMELINE_TEXT.addZone}
        </button>
      ) : (
        <div className="tl-add-field">
          <input
            autoFocus
            aria-label="Zone name"
            placeholder={TIMELINE_TEXT.addPlaceholder}
            value={view.adding}
            onChange={(e) => {
              const text = e.target.value;
              setView((v) => ({ ...v, adding: text }));
            }}
            onKeyDown={(e) => {
              if (e.key === 'Enter') add();
              if (e.key === 'Escape') {
                e.preventDefault();
                setView((v) => ({ ...v, adding: null }));
              }
            }}
          />
          <button type="button" className="tl-add-go" title={TIMELINE_TEXT.addZone} aria-label={TIMELINE_TEXT.addZone} onClick={add}>
            +
          </button>
        </div>
      )}
    </>
  );
}

function RenameField({ zone, done }: { zone: DateZone; done: (name: string | null) => void }) {
  const [text, setText] = useState(zone.name);
  return (
    <input
      autoFocus
      className="tl-rename"
      aria-label={`Rename ${zone.name}`}
      value={text}
      onChange={(e) => setText(e.target.value)}
      onBlur={() => done(text)}
      onKeyDown={(e) => {
        if (e.key === 'Enter') done(text);
        if (e.key === 'Escape') {
          e.preventDefault();
          done(null);
        }
      }}
    />
  );
}
