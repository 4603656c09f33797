// "Go to slot": a small field over the board; the card with the number typed
// is brought into view and highlighted.
import { useState } from 'react';
import { useStoreSelector } from '../../frame/store';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import * as cmd from './commands';
import { boardView } from './viewState';

const selectOpen = (s: PlannerState): boolean => boardView(s).goToOpen;

export function GoToSlot({ store, numbers }: { store: PlannerStore; numbers: readonly string[] }) {
  const open = useStoreSelector(store, selectOpen);
  const [typed, setTyped] = useState('');
  const [missing, setMissing] = useState(false);
  if (!open) return null;
  const close = (): void => {
    setTyped('');
    setMissing(false);
    store.update(cmd.closeGoTo);
  };
  const go = (): void => {
    const slot = cmd.slotOfNumber(numbers, typed);
    if (slot === null) {
      setMissing(true);
      return;
    }
    close();
    store.update((s) => (s.project ? cmd.goToSlot(s, s.project.activeId, slot) : s));
  };
  return (
    <div className="bd-goto" role="dialog" aria-label="Go to slot">
      <label>
        <span>Go to slot</span>
        <input
          autoFocus
          value={typed}
          placeholder="03b"
          aria-invalid={missing}
          onChange={(e) => (setTyped(e.target.value), setMissing(false))}
          onBlur={close}
          onKeyDown={(e) => {
            if (e.key === 'Enter') go();
            if (e.key === 'Escape') (e.stopPropagation(), close());
          }}
        />
      </label>
      {missing && <span className="bd-goto-missing">No card numbered “{typed}”</span>}
    </div>
  );
}
