// The plant parts of the board's cards: the "Plants & Payoffs" section and the
// footer button of a scene card, the planted plants of a stack card, and the
// pickers both open. Self-contained: the card only gives the slot.
import { useMemo, useRef, useState, type ReactNode, type RefObject } from 'react';
import { useStoreSelector } from '../../frame/store';
import { activeBoard } from '../model/project';
import type { ArcRecord, Board, Project } from '../model/types';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { titleOf, typeOf } from '../arcs/kinds';
import { visibleElements } from '../arcs/visibility';
import { Floating, PickerHead, PickerRow, Toggle } from '../arcs/CardPicker';
import * as pp from './commands';
import { countLabel, KIND, needsFilter, PAID_GREEN, pickerSections, PLANT_TYPES, roleOn, scenePlants, stackPlants, statusOf } from './model';

export interface CardServices {
  /** A plant chip's click: shows the plant's arc. */
  openPlant(id: string): void;
}

const stop = (e: { stopPropagation(): void }): void => e.stopPropagation();
const sameList = (a: readonly ArcRecord[], b: readonly ArcRecord[]): boolean => a.length === b.length && a.every((x, i) => x === b[i]);

interface BoardPlants {
  board: Board | null;
  visible: ArcRecord[];
}

/** The plants shown on the board on screen, computed again only when the list or the board changes. */
export function visiblePlantsSelector(): (project: Project | null) => BoardPlants {
  let last: { list: unknown; board: Board; visible: ArcRecord[] } | null = null;
  return (project) => {
    if (!project) return { board: null, visible: [] };
    const board = activeBoard(project);
    const list = project.records.plantPayoffs;
    if (!last || last.list !== list || last.board !== board) last = { list, board, visible: visibleElements(list, board) };
    return { board, visible: last.visible };
  };
}

function Chip({ item, role, open }: { item: ArcRecord; role: string; open(id: string): void }) {
  const type = typeOf(KIND, item);
  const status = statusOf(item);
  const name = titleOf(KIND, item) || 'Untitled';
  return (
    <button
      type="button"
      className={`sq-chip pp-chip pp-chip--${status}`}
      title={`${name} — ${role}`}
      style={status !== 'open' ? { background: `${type.color}22`, borderColor: type.color } : undefined}
      onClick={() => open(item.id)}
    >
      {status === 'paid-off' && <span className="arc-type-text" style={{ ['--type-color' as string]: PAID_GREEN }}>✓ </span>}
      {status === 'dropped' && <span>– </span>}
      <span className="sq-chip-text">{name}</span>
      <span className="sq-chip-type arc-type-text" style={{ ['--type-color' as string]: type.color }}>
        {type.label} · {role}
      </span>
    </button>
  );
}

export function makeCardParts(store: PlannerStore, services: CardServices) {
  const visibleOf = visiblePlantsSelector();
  const select = (s: PlannerState) => visibleOf(s.project);

  function ScenePlants({ slot }: { slot: number }) {
    const selectCard = useMemo(
      () => (s: PlannerState) => {
        const { board, visible } = select(s);
        return board ? scenePlants(visible, board, slot) : { shown: [], count: 0 };
      },
      [slot],
    );
    const { shown, count } = useStoreSelector(store, selectCard, (a, b) => a.count === b.count && sameList(a.shown, b.shown));
    const [open, setOpen] = useState(false);
    const button = useRef<HTMLButtonElement>(null);
    return (
      <div className="sq-card" onClick={stop} onKeyDown={stop}>
        {shown.length > 0 && (
          <div className="sq-card-section" aria-label="Plants & Payoffs">
            <div className="sq-card-head">
              Plants &amp; Payoffs <span className="arc-count">{shown.length}</span>
            </div>
            {shown.map((item) => (
              <Chip key={item.id} item={item} role={roleOn(item, slot)} open={services.openPlant} />
            ))}
          </div>
        )}
        <button ref={button} type="button" className={`sq-card-button pp-card-button${count > 0 || open ? ' is-on' : ''}`} aria-expanded={open} onClick={() => setOpen(!open)}>
          {countLabel(count)}
        </button>
        {open && <ScenePicker store={store} slot={slot} anchor={button} close={() => setOpen(false)} select={select} />}
      </div>
    );
  }

  function StackPlants({ slot, stack }: { slot: number; stack: number }) {
    const selectEntry = useMemo(() => (s: PlannerState) => stackPlants(select(s).visible, slot, stack), [slot, stack]);
    const here = useStoreSelector(store, selectEntry, sameList);
    const [open, setOpen] = useState(false);
    const button = useRef<HTMLButtonElement>(null);
    return (
      <div className="sq-card" onClick={stop} onKeyDown={stop}>
        {here.map((item) => (
          <Chip key={item.id} item={item} role="Planted" open={services.openPlant} />
        ))}
        <button ref={button} type="button" className={`sq-card-button pp-card-button${here.length > 0 || open ? ' is-on' : ''}`} aria-expanded={open} onClick={() => setOpen(!open)}>
          {countLabel(here.length)}
        </button>
        {open && <StackPicker store={store} slot={slot} stack={stack} anchor={button} close={() => setOpen(false)} select={select} />}
      </div>
    );
  }

  return { ScenePlants, StackPlants };
}

function NewPlantField({ onAdd }: { onAdd(name: string, type: string): void }) {
  const [text, setText] = useState('');
  // Each opening of a picker starts with the first type.
  const [type, setType] = useState('object');
  const add = (): void => {
    if (text.trim() !== '') onAdd(text.trim(), type);
  };
  return (
    <div className="sq-new">
      <div className="sq-new-row">
        <input className="arc-input" aria-label="Name a new plant" placeholder="Name a new plant…" autoFocus value={text} onChange={(e) => setText(e.target.value)} onKeyDown={(e) => e.key === 'Enter' && add()} />
        <button type="button" className="arc-mini-button" aria-label="Add plant" disabled={text.trim() === ''} onClick={add}>
          +
        </button>
      </div>
      <div className="arc-chips" role="group" aria-label="Type of the new plant">
        {PLANT_TYPES.map((t) => (
          <button key={t.value} type="button" className="arc-chip" aria-pressed={type === t.value} style={type === t.value ? { background: t.color, borderColor: t.color, color: '#1c1917' } : { borderColor: t.color }} onClick={() => setType(t.value)}>
            {t.label}
          </button>
        ))}
      </div>
    </div>
  );
}

function Row({ item, children }: { item: ArcRecord; children: ReactNode }) {
  return (
    <PickerRow kind={KIND} item={item} limit={40} dataName="data-plant">
      {children}
    </PickerRow>
  );
}

function Head({ close }: { close(): void }) {
  return <PickerHead title="Plants & Payoffs" close={close} />;
}

function Empty({ filter }: { filter: string }) {
  return filter !== '' ? (
    <p className="arc-muted">No plants match “{filter}”</p>
  ) : (
    <p className="arc-muted">
      No plants yet.
      <br />
      Name one above to get started.
    </p>
  );
}

type Select = (s: PlannerState) => BoardPlants;

function ScenePicker({ store, slot, anchor, close, select }: { store: PlannerStore; slot: number; anchor: RefObject<HTMLElement | null>; close(): void; select: Select }) {
  const { board, visible } = useStoreSelector(store, select, (a, b) => a.board === b.board && a.visible === b.visible);
  const [filter, setFilter] = useState('');
  if (!board) return null;
  const filtered = needsFilter(visible);
  const { linked, others } = pickerSections(visible, board, slot, filtered ? filter : '');
  const row = (item: ArcRecord) => (
    <Row key={item.id} item={item}>
      <Toggle on={item['plantedAt'] === slot && item['stackIdx'] == null} label="plant" onClick={() => store.update((s) => pp.togglePlanted(s, item.id, slot))} />
      <Toggle on={Array.isArray(item['appearances']) && item['appearances'].includes(slot)} label="stage" onClick={() => store.update((s) => pp.toggleAppearance(s, item.id, slot))} />
      <Toggle on={item['payoffAt'] === slot} label="payoff" onClick={() => store.update((s) => pp.togglePaidOff(s, item.id, slot))} />
    </Row>
  );
  return (
    <Floating anchor={anchor} close={close} width={320} roomBelow={200} maxHeight={480} share={0.78} label="Plants & Payoffs">
      <Head close={close} />
      <NewPlantField
        onAdd={(name, type) => {
          store.update((s) => pp.addPlant(s, 'scene-card', { name, type, slot }).state);
          close();
        }}
      />
      {filtered && (
        <input
          className="arc-input"
          aria-label="Filter plants"
          placeholder="Filter plants…"
          value={filter}
          onChange={(e) => setFilter(e.target.value)}
          onKeyDown={(e) => {
            if (e.key !== 'Escape') return;
            if (filter === '') close();
            else setFilter('');
          }}
        />
      )}
      <div className="sq-picker-body">
        {linked.length > 0 && (
          <h4 className="arc-subhead">
            Linked to this scene <span className="arc-count">{linked.length}</span>
          </h4>
        )}
        {linked.map(row)}
        {others.length > 0 && (
          <h4 className="arc-subhead">
            Other plants <span className="arc-count">{others.length}</span>
          </h4>
        )}
        {others.map(row)}
      </div>
      {linked.length === 0 && others.length === 0 && <Empty filter={filtered ? filter : ''} />}
    </Floating>
  );
}

function StackPicker({ store, slot, stack, anchor, close, select }: { store: PlannerStore; slot: number; stack: number; anchor: RefObject<HTMLElement | null>; close(): void; select: Select }) {
  const { visible } = useStoreSelector(store, select, (a, b) => a.board === b.board && a.visible === b.visible);
  const here = stackPlants(visible, slot, stack);
  const others = visible.filter((p) => !here.includes(p) && statusOf(p) !== 'dropped');
  const row = (item: ArcRecord) => (
    <Row key={item.id} item={item}>
      <Toggle on={item['plantedAt'] === slot && item['stackIdx'] === stack} label="plant" onClick={() => store.update((s) => pp.togglePlantedAtEntry(s, item.id, slot, stack))} />
    </Row>
  );
  return (
    <Floating anchor={anchor} close={close} width={300} roomBelow={180} maxHeight={440} share={0.75} label="Plants & Payoffs">
      <Head close={close} />
      <NewPlantField onAdd={(name, type) => store.update((s) => pp.addPlant(s, 'stack-card', { name, type, slot, stack }).state)} />
      <div className="sq-picker-body">
        {here.length > 0 && <h4 className="arc-subhead">Planted here</h4>}
        {here.map(row)}
        {others.length > 0 && <h4 className="arc-subhead">Other plants</h4>}
        {others.map(row)}
      </div>
      {here.length === 0 && others.length === 0 && <Empty filter="" />}
    </Floating>
  );
}
