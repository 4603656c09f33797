// The "⚠" badge in the toolbar: shown while the board has a pacing warning; a
// click lists them under "Pacing".
import { useRef } from 'react';
import { usePopover } from '../../frame/popover';
import { useStoreSelector } from '../../frame/store';
import { activeBoard } from '../model/project';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { pacingWarnings } from './warnings';

const NONE: readonly string[] = [];
const sameLines = (a: readonly string[], b: readonly string[]): boolean => a.length === b.length && a.every((line, i) => line === b[i]);
const selectWarnings = (s: PlannerState): readonly string[] => (s.project ? pacingWarnings(activeBoard(s.project)) : NONE);

export function PacingBadge({ store }: { store: PlannerStore }) {
  const lines = useStoreSelector(store, selectWarnings, sameLines);
  const button = useRef<HTMLButtonElement>(null);
  const [open, setOpen, ref] = usePopover({ returnFocus: button });
  if (lines.length === 0) return null;
  return (
    <div className="pc-root" ref={ref}>
      <button ref={button} type="button" className="pc-badge" title="Pacing warnings" aria-label="Pacing warnings" aria-expanded={open} onClick={() => setOpen(!open)}>
        ⚠
      </button>
      {open && (
        <div className="pc-list" role="dialog" aria-label="Pacing">
          <h3>Pacing</h3>
          <ul>
            {lines.map((line) => (
              <li key={line}>⚠ {line}</li>
            ))}
          </ul>
        </div>
      )}
    </div>
  );
}
