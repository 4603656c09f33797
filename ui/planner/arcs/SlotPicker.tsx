// The scene choice of an arc panel's start, step and close rows.
import { useMemo } from 'react';
import type { Board } from '../model/types';
import { slotChoices } from './slotChoices';

export interface SlotPickerProps {
  board: Board;
  value: number | null;
  /** null clears the field. */
  onChoose(slot: number | null): void;
  label: string;
  /** The text of the empty choice ("—"; a step picker's "+ add scene…"). */
  empty?: string;
  exclude?: ReadonlySet<number>;
  /** A picker that only adds (a step picker) is disabled while it has nothing to offer. */
  disableWhenEmpty?: boolean;
}

export function SlotPicker({ board, value, onChoose, label, empty = '—', exclude, disableWhenEmpty = false }: SlotPickerProps) {
  const choices = useMemo(() => slotChoices(board, exclude), [board, exclude]);
  // A stack entry selects its slot: the option value is the slot, its position keeps options apart.
  const selected = value === null ? '' : (choices.findIndex((c) => c.slot === value && !c.entry) >= 0 ? `s${value}` : `r${value}`);
  return (
    <select
      className="arc-select"
      aria-label={label}
      value={selected}
      disabled={disableWhenEmpty && choices.length === 0 && value === null}
      onChange={(e) => {
        const v = e.target.value;
        onChoose(v === '' ? null : Number(v.slice(v.indexOf(':') + 1).replace(/^[sr]/, '')));
      }}
    >
      <option value="">{empty}</option>
      {value !== null && selected.startsWith('r') && <option value={`r${value}`}>{board.titles[value] || `Scene ${value + 1}`}</option>}
      {choices.map((c, k) => (
        <option key={k} value={c.entry ? `e${k}:${c.slot}` : `s${c.slot}`}>
          {c.entry ? `\u00a0\u00a0${c.label}` : c.label}
        </option>
      ))}
    </select>
  );
}
