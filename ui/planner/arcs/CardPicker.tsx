// The pieces of a card's element picker every kind shares: the head with its
// title and close button, and one row (title, type chip, the role toggles).
import type { ReactNode } from 'react';
import { CloseIcon } from '../../frame/icons';
import type { ArcRecord } from '../model/types';
import { titleOf, typeOf, type ArcKind } from './kinds';
import { cut } from './panelModel';

export function PickerHead({ title, close }: { title: string; close(): void }) {
  return (
    <header className="sq-picker-head">
      <strong>{title}</strong>
      <button type="button" className="arc-icon-button" aria-label="Close" onClick={close}>
        <CloseIcon />
      </button>
    </header>
  );
}

export interface PickerRowProps {
  kind: ArcKind;
  item: ArcRecord;
  /** How many characters of the title show. */
  limit: number;
  /** The row's data attribute naming the element, e.g. "data-plant". */
  dataName: `data-${string}`;
  className?: string;
  children: ReactNode;
}

export function PickerRow({ kind, item, limit, dataName, className = '', children }: PickerRowProps) {
  const type = typeOf(kind, item);
  return (
    <div className={`sq-picker-row${className}`} {...{ [dataName]: item.id }}>
      <span className="sq-picker-text" title={titleOf(kind, item)}>
        {cut(titleOf(kind, item), limit) || <em className="arc-muted">Untitled</em>}
      </span>
      <span className="sq-chip-type arc-type-text" style={{ ['--type-color' as string]: type.color }}>
        {type.label}
      </span>
      <span className="sq-toggles">{children}</span>
    </div>
  );
}
