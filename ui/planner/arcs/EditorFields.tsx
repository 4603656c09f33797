// The fields every arc element's editor shares: its characters, its boards, its
// status and its three slot rows (start, steps, close). Each panel keeps only
// the fields and wording of its own kind and passes them in.
import { useMemo, type CSSProperties, type ReactNode } from 'react';
import { CloseIcon } from '../../frame/icons';
import type { ArcRecord, Board, Project } from '../model/types';
import { namesOf, type ArcKind, type ArcRole, type ArcType } from './kinds';
import { boardChipOn, editorSlots, toggleBoard, toggleName } from './elements';
import { slotLabel } from './slotChoices';
import { SlotPicker } from './SlotPicker';

type Update = (changes: Partial<ArcRecord>) => void;

/** The character chips, shown only when the project has characters. */
export function CharacterField({ element, characters, labelStyle, update }: { element: ArcRecord; characters: readonly string[]; labelStyle?: CSSProperties; update: Update }) {
  if (characters.length === 0) return null;
  const names = namesOf(element);
  return (
    <div className="arc-field">
      <span style={labelStyle}>Characters</span>
      {names.length > 0 && (
        <button type="button" className="arc-link-button" onClick={() => update({ charNames: [] })}>
          clear
        </button>
      )}
      <div className="arc-chips">
        {characters.map((c) => (
          <button key={c} type="button" className={`arc-chip${names.includes(c) ? ' is-on' : ''}`} aria-pressed={names.includes(c)} onClick={() => update({ charNames: toggleName(element, c) })}>
            {c}
          </button>
        ))}
      </div>
    </div>
  );
}

/** The board chips, shown only when the project has more than one board. */
export function BoardField({ element, project, update }: { element: ArcRecord; project: Project; update: Update }) {
  if (project.planners.length <= 1) return null;
  return (
    <div className="arc-field">
      <span>Boards</span>
      <div className="arc-chips">
        {project.planners.map((b) => {
          const on = boardChipOn(element, b.id);
          return (
            <button key={b.id} type="button" className={`arc-chip${on ? ' is-on' : ''}`} aria-pressed={on} onClick={() => update({ plannerIds: toggleBoard(element, b.id, project.planners.map((x) => x.id)) })}>
              {b.name}
            </button>
          );
        })}
      </div>
    </div>
  );
}

/** One chip per status of the kind, the element's own pressed. */
export function StatusField<S extends string>({ statuses, labels, status, update }: { statuses: readonly S[]; labels: Record<S, string>; status: S; update: Update }) {
  return (
    <div className="arc-field">
      <span>Status</span>
      <div className="arc-chips">
        {statuses.map((st) => (
          <button key={st} type="button" className={`arc-chip${status === st ? ' is-on' : ''}`} aria-pressed={status === st} onClick={() => update({ status: st })}>
            {labels[st]}
          </button>
        ))}
      </div>
    </div>
  );
}

export interface SlotRowsProps {
  kind: ArcKind;
  board: Board;
  element: ArcRecord;
  update: Update;
  toggleStep(slot: number): void;
  /** The step picker's accessible name, e.g. "Add a scene to Developed". */
  stepPickerLabel: string;
  /** What the start picker shows while nothing is chosen (the picker's own default when left out). */
  startEmpty?: string;
  stepChipStyle?: CSSProperties;
  sceneButton(role: 'start' | 'step' | 'close'): ReactNode;
}

/** The start, steps and close rows: a picker for each end, removable chips and a picker for the steps. */
export function SlotRows({ kind, board, element, update, toggleStep, stepPickerLabel, startEmpty, stepChipStyle, sceneButton }: SlotRowsProps) {
  const { start, close, steps, used: usedNow } = editorSlots(kind, element);
  // One set while the slots stay the same, so the step picker keeps its choices while the name is typed.
  const usedKey = [...usedNow].join(',');
  const used = useMemo(() => usedNow, [usedKey]);
  return (
    <>
      <div className="arc-field arc-slot-row">
        <span>{kind.labels.start}</span>
        <SlotPicker board={board} value={start} {...(startEmpty === undefined ? {} : { empty: startEmpty })} label={kind.labels.start} onChoose={(slot) => update({ [kind.startField]: slot })} />
        {sceneButton('start')}
      </div>
      <div className="arc-field arc-slot-row">
        <span>{kind.labels.step}</span>
        <div className="arc-chips">
          {steps.map((s) => (
            <span key={s} className="arc-chip is-on" style={stepChipStyle}>
              {slotLabel(board, s)}
              <button type="button" className="arc-chip-x" aria-label={`Remove ${slotLabel(board, s)}`} onClick={() => toggleStep(s)}>
                <CloseIcon />
              </button>
            </span>
          ))}
        </div>
        <SlotPicker board={board} value={null} empty="+ add scene…" label={stepPickerLabel} exclude={used} disableWhenEmpty onChoose={(slot) => slot !== null && toggleStep(slot)} />
        {sceneButton('step')}
      </div>
      <div className="arc-field arc-slot-row">
        <span>{kind.labels.close}</span>
        <SlotPicker board={board} value={close} label={kind.labels.close} onChoose={(slot) => update({ [kind.closeField]: slot })} />
        {sceneButton('close')}
      </div>
    </>
  );
}

/** The type select, tinted with the element's type colour. */
export function TypeField({ types, type, update }: { types: readonly ArcType[]; type: ArcType; update: Update }) {
  return (
    <label className="arc-field">
      <span>Type</span>
      <select className="arc-select arc-type-text" style={{ ['--type-color' as string]: type.color, borderColor: type.color }} value={type.value} onChange={(e) => update({ type: e.target.value })}>
        {types.map((t) => (
          <option key={t.value} value={t.value}>
            {t.label}
          </option>
        ))}
      </select>
    </label>
  );
}

/** The "+ scene" button of a slot row: builds a scene for the role, or says why it cannot (the element is on other boards only). */
export function sceneButtonFor(buildable: boolean, noun: string, build: (role: ArcRole) => void): (role: ArcRole) => ReactNode {
  return (role) => (
    <button type="button" className="arc-mini-button" disabled={!buildable} title={buildable ? 'Add a new scene to "Orphan Scenes" for this' : `This ${noun} belongs to other boards`} onClick={() => build(role)}>
      + scene
    </button>
  );
}

/** Remove, optionally "View path", and Confirm (which only closes: every edit is already in). */
export function EditorFoot({ onRemove, onConfirm, onViewPath }: { onRemove(): void; onConfirm(): void; onViewPath?: () => void }) {
  return (
    <div className="arc-editor-foot">
      <button type="button" className="vl-button arc-danger" onClick={onRemove}>
        Remove
      </button>
      {onViewPath && (
        <button type="button" className="vl-button" onClick={onViewPath}>
          View path
        </button>
      )}
      <button type="button" className="vl-button vl-button--primary" onClick={onConfirm}>
        Confirm
      </button>
    </div>
  );
}
