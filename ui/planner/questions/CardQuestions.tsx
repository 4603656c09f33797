// The question parts of the board's cards: the "Questions" section and the
// footer button of a scene card, the raised questions of a stack card, and the
// floating pickers both open. Self-contained: the card only gives the slot.
import { useMemo, useRef, useState, type ReactNode, type RefObject } from 'react';
import { shallowEqual, useStore, useStoreSelector, type Store } from '../../frame/store';
import type { ArcRecord, Board } from '../model/types';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { titleOf, typeOf, type ArcType as QuestionType } from '../arcs/kinds';
import * as q from './commands';
import { useProgressiveLimit } from '../arcs/progressive';
import { Floating, PickerHead, PickerRow, Toggle } from '../arcs/CardPicker';
import { ANSWERED_GREEN, cardQuestions, type PickerSections, countLabel, KIND, needsFilter, pickerSections, QUESTION_TYPES, raisedAtEntry, statusOf } from './model';
import { visibleQuestionsSelector, type QuestionsView } from './viewState';

export interface CardServices {
  /** A question chip's click: shows the question's arc. */
  openQuestion(id: string): void;
}

/** The card's own handlers (select, hover, keys) never see what happens in its question parts. */
const stop = (e: { stopPropagation(): void }): void => e.stopPropagation();

const sameList = (a: readonly ArcRecord[], b: readonly ArcRecord[]): boolean => a.length === b.length && a.every((x, i) => x === b[i]);

export function makeCardParts(store: PlannerStore, view: Store<QuestionsView>, services: CardServices) {
  const visibleOf = visibleQuestionsSelector();
  const select = (s: PlannerState) => visibleOf(s.project);
  /** The whole board's questions: only for an open picker, which shows them all. */
  const useVisible = () => useStoreSelector(store, select, shallowEqual);
  // One selector per slot, kept while the slot is drawn: a card is drawn again only when its own questions change.
  const cardSelector = (slot: number) => (s: PlannerState) => {
    const { board, index } = select(s);
    return board ? cardQuestions(index, board, slot) : { shown: [], count: 0 };
  };
  const sameCard = (a: { shown: ArcRecord[]; count: number }, b: { shown: ArcRecord[]; count: number }) => a.count === b.count && sameList(a.shown, b.shown);

  function SceneQuestions({ slot }: { slot: number }) {
    const selectCard = useMemo(() => cardSelector(slot), [slot]);
    const { shown, count: n } = useStoreSelector(store, selectCard, sameCard);
    const [open, setOpen] = useState(false);
    const button = useRef<HTMLButtonElement>(null);
    return (
      <div className="sq-card" onClick={stop} onKeyDown={stop}>
        {shown.length > 0 && (
          <div className="sq-card-section" aria-label="Questions">
            <div className="sq-card-head">
              Questions <span className="arc-count">{shown.length}</span>
            </div>
            {shown.map((item) => {
              const type = typeOf(KIND, item);
              const status = statusOf(item);
              const tinted = status !== 'open';
              return (
                <button
                  key={item.id}
                  type="button"
                  className={`sq-chip sq-chip--${status}`}
                  style={tinted ? { background: `${type.color}22`, borderColor: type.color } : undefined}
                  onClick={() => services.openQuestion(item.id)}
                >
                  {status === 'answered' && <span className="arc-type-text" style={{ ['--type-color' as string]: ANSWERED_GREEN }}>✓ </span>}
                  <span className="sq-chip-text">{titleOf(KIND, item) || 'Untitled'}</span>
                  <span className="sq-chip-type arc-type-text" style={{ ['--type-color' as string]: type.color }}>
                    {type.label}
                  </span>
                </button>
              );
            })}
          </div>
        )}
        <button ref={button} type="button" className={`sq-card-button${n > 0 || open ? ' is-on' : ''}`} aria-expanded={open} onClick={() => setOpen(!open)}>
          {countLabel(n)}
        </button>
        {open && <OpenScenePicker slot={slot} anchor={button} close={() => setOpen(false)} />}
      </div>
    );
  }

  function OpenScenePicker({ slot, anchor, close }: { slot: number; anchor: RefObject<HTMLElement | null>; close(): void }) {
    const { board, visible } = useVisible();
    return board ? <ScenePicker store={store} view={view} board={board} visible={visible} slot={slot} anchor={anchor} close={close} /> : null;
  }

  function StackQuestions({ slot, stack }: { slot: number; stack: number }) {
    const selectEntry = useMemo(() => (s: PlannerState) => raisedAtEntry(select(s).index.bySlot.get(slot) ?? [], slot, stack), [slot, stack]);
    const here = useStoreSelector(store, selectEntry, sameList);
    const [open, setOpen] = useState(false);
    const button = useRef<HTMLButtonElement>(null);
    return (
      <div className="sq-card" onClick={stop} onKeyDown={stop}>
        {here.map((item) => (
          <button key={item.id} type="button" className="sq-chip" onClick={() => services.openQuestion(item.id)}>
            <span className="sq-chip-text">{titleOf(KIND, item) || 'Untitled'}</span>
            <span className="sq-chip-type arc-type-text" style={{ ['--type-color' as string]: typeOf(KIND, item).color }}>
              {typeOf(KIND, item).label}
            </span>
          </button>
        ))}
        <button ref={button} type="button" className={`sq-card-button sq-card-button--stack${here.length > 0 || open ? ' is-on' : ''}`} aria-expanded={open} onClick={() => setOpen(!open)}>
          {countLabel(here.length)}
        </button>
        {open && <OpenStackPicker slot={slot} stack={stack} anchor={button} close={() => setOpen(false)} />}
      </div>
    );
  }

  function OpenStackPicker({ slot, stack, anchor, close }: { slot: number; stack: number; anchor: RefObject<HTMLElement | null>; close(): void }) {
    const { visible } = useVisible();
    return <StackPicker store={store} view={view} visible={visible} slot={slot} stack={stack} anchor={anchor} close={close} />;
  }

  return { SceneQuestions, StackQuestions };
}

function NewQuestionField({ view, placeholder, focus, onAdd }: { view: Store<QuestionsView>; placeholder: string; focus: boolean; onAdd(text: string, type: string): void }) {
  const { newType } = useStore(view);
  const [text, setText] = useState('');
  const add = (): void => {
    if (text.trim() === '') return;
    onAdd(text.trim(), newType);
    setText('');
  };
  return (
    <div className="sq-new">
      <div className="sq-new-row">
        <input className="arc-input" aria-label="Raise a new question" placeholder={placeholder} autoFocus={focus} value={text} onChange={(e) => setText(e.target.value)} onKeyDown={(e) => e.key === 'Enter' && add()} />
        <button type="button" className="arc-mini-button" aria-label="Add question" disabled={text.trim() === ''} onClick={add}>
          +
        </button>
      </div>
      <div className="arc-chips" role="group" aria-label="Type of the new question">
        {QUESTION_TYPES.map((t) => (
          <button key={t.value} type="button" className="arc-chip" aria-pressed={newType === t.value} style={newType === t.value ? { background: t.color, borderColor: t.color, color: '#1c1917' } : { borderColor: t.color }} onClick={() => view.update((v) => ({ ...v, newType: t.value }))}>
            {t.label}
          </button>
        ))}
      </div>
    </div>
  );
}

function QuestionRow({ item, limit, children }: { item: ArcRecord; limit: number; children: ReactNode }) {
  return (
    <PickerRow kind={KIND} item={item} limit={limit} dataName="data-question" className={statusOf(item) === 'answered' ? ' is-answered' : ''}>
      {children}
    </PickerRow>
  );
}

function ScenePicker({ store, view, board, visible, slot, anchor, close }: { store: PlannerStore; view: Store<QuestionsView>; board: Board; visible: readonly ArcRecord[]; slot: number; anchor: RefObject<HTMLElement | null>; close(): void }) {
  const [filter, setFilter] = useState('');
  const [shut, setShut] = useState<ReadonlySet<string>>(new Set());
  const filtered = needsFilter(visible);
  const sections = pickerSections(visible, board, slot, filtered ? filter : '');
  const row = (item: ArcRecord) => (
    <QuestionRow key={item.id} item={item} limit={46}>
      <Toggle on={item['raisedAt'] === slot && item['stackIdx'] == null} label="raised" onClick={() => store.update((s) => q.toggleRaised(s, item.id, slot))} />
      <Toggle on={Array.isArray(item['stages']) && item['stages'].includes(slot)} label="stage" onClick={() => store.update((s) => q.toggleStage(s, item.id, slot))} />
      <Toggle on={item['answeredAt'] === slot} label="answered" onClick={() => store.update((s) => q.toggleAnswered(s, item.id, slot))} />
    </QuestionRow>
  );
  return (
    <Floating anchor={anchor} close={close} width={368} roomBelow={220} maxHeight={560} share={0.82} label="Story Questions">
      <PickerHead title="Story Questions" close={close} />
      <NewQuestionField
        view={view}
        placeholder="Raise a new question…"
        focus={!filtered}
        onAdd={(text, type) => {
          store.update((s) => q.addQuestion(s, 'scene-card', { text, type, slot }).state);
          close();
        }}
      />
      {filtered && (
        <input
          className="arc-input"
          aria-label="Filter questions"
          placeholder="Filter questions…"
          autoFocus
          value={filter}
          onChange={(e) => setFilter(e.target.value)}
          onKeyDown={(e) => {
            if (e.key !== 'Escape') return;
            if (filter === '') close();
            else setFilter('');
          }}
        />
      )}
      <PickerBody items={pickerItems(sections)} row={row} shut={shut} toggleGroup={(type) => setShut((x) => { const n = new Set(x); if (!n.delete(type)) n.add(type); return n; })} />
      {sections.empty &&
        (filtered && filter !== '' ? (
          <p className="arc-muted">No questions match “{filter}”</p>
        ) : (
          <p className="arc-muted">
            No open questions yet.
            <br />
            Type one above to get started.
          </p>
        ))}
    </Floating>
  );
}

type PickerItem = { kind: 'head'; title: string; count?: number; note?: string } | { kind: 'group'; type: QuestionType; count: number } | { kind: 'row'; question: ArcRecord; group?: string };

/** The picker's sections as lines in drawing order, so that a long list can be drawn a part at a time. */
function pickerItems(sections: PickerSections): PickerItem[] {
  const items: PickerItem[] = [];
  if (sections.linked.length > 0) items.push({ kind: 'head', title: 'Linked to this scene', count: sections.linked.length }, ...sections.linked.map((question) => ({ kind: 'row' as const, question })));
  if (sections.suggested.length > 0) {
    items.push({ kind: 'head', title: 'Suggested', count: sections.suggested.length, note: 'based on characters & location' }, ...sections.suggested.map((question) => ({ kind: 'row' as const, question })));
  }
  for (const { type, questions } of sections.groups) {
    if (questions.length === 0) continue;
    items.push({ kind: 'group', type, count: questions.length }, ...questions.map((question) => ({ kind: 'row' as const, question, group: type.value })));
  }
  return items;
}

function PickerBody({ items, row, shut, toggleGroup }: { items: PickerItem[]; row(q: ArcRecord): ReactNode; shut: ReadonlySet<string>; toggleGroup(type: string): void }) {
  const shown = items.filter((item) => item.kind !== 'row' || item.group === undefined || !shut.has(item.group));
  const limit = useProgressiveLimit(shown.length);
  return (
    <div className="sq-picker-body">
      {shown.slice(0, limit).map((item, k) => {
        if (item.kind === 'row') return row(item.question);
        if (item.kind === 'head') {
          return (
            <h4 key={`h${k}`} className="arc-subhead">
              {item.title} {item.count !== undefined && <span className="arc-count">{item.count}</span>}
              {item.note && <span className="arc-muted"> {item.note}</span>}
            </h4>
          );
        }
        return (
          <button key={`g${k}`} type="button" className="arc-group-head" aria-expanded={!shut.has(item.type.value)} onClick={() => toggleGroup(item.type.value)}>
            <span className="arc-dot" style={{ background: item.type.color }} /> {item.type.label} <span className="arc-count">{item.count}</span>
          </button>
        );
      })}
    </div>
  );
}

const NO_GROUPS: ReadonlySet<string> = new Set();

function StackPicker({ store, view, visible, slot, stack, anchor, close }: { store: PlannerStore; view: Store<QuestionsView>; visible: readonly ArcRecord[]; slot: number; stack: number; anchor: RefObject<HTMLElement | null>; close(): void }) {
  const here = raisedAtEntry(visible, slot, stack);
  const others = visible.filter((item) => !here.includes(item) && statusOf(item) !== 'dropped');
  const row = (item: ArcRecord) => (
    <QuestionRow key={item.id} item={item} limit={40}>
      <Toggle on={item['raisedAt'] === slot && item['stackIdx'] === stack} label="raised" onClick={() => store.update((s) => q.toggleRaisedAtEntry(s, item.id, slot, stack))} />
    </QuestionRow>
  );
  return (
    <Floating anchor={anchor} close={close} width={300} roomBelow={160} maxHeight={400} share={0.75} label="Story Questions">
      <PickerHead title="Story Questions" close={close} />
      <NewQuestionField view={view} placeholder="Raise a new question…" focus onAdd={(text, type) => store.update((s) => q.addQuestion(s, 'stack-card', { text, type, slot, stack }).state)} />
      <PickerBody
        items={[
          ...(here.length > 0 ? [{ kind: 'head' as const, title: 'Raised here' }, ...here.map((question) => ({ kind: 'row' as const, question }))] : []),
          ...(others.length > 0 ? [{ kind: 'head' as const, title: 'Other questions' }, ...others.map((question) => ({ kind: 'row' as const, question }))] : []),
        ]}
        row={row}
        shut={NO_GROUPS}
        toggleGroup={() => undefined}
      />
      {here.length === 0 && others.length === 0 && (
        <p className="arc-muted">
          No questions yet.
          <br />
          Raise one above.
        </p>
      )}
    </Floating>
  );
}
