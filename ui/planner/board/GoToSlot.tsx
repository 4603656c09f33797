// "Go to slot": a small field over the board; the card with the number typed
// is brought into view and highlighted.
import { useRef, useState } from 'react';
import { useDialogFocus } from '../../frame/dialogFocus';
import { useStoreSelector } from '../../frame/store';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import * as cmd from './commands';
import { boardView } from './viewState';

const selectOpen = (s: PlannerState): boolean => boardView(s).goToOpen;

export function GoToSlot({ store, numbers }: { store: PlannerStore; numbers: readonly string[] }) {
  const open = useStoreSelector(store, selectOpen);
  return open ? <GoToField store={store} numbers={numbers} /> : null;
}

/** The open field: it takes the keyboard and gives it back where it was when it closes. */
function GoToField({ store, numbers }: { store: PlannerStore; numbers: readonly string[] }) {
  const [typed, setTyped] = useState('');
  const [missing, setMissing] = useState(false);
  const panel = useRef<HTMLDivElement>(null);
  useDialogFocus(panel);
  const close = (): void => store.update(cmd.closeGoTo);
  const go = (): void => {
    const slot = cmd.slotOfNumber(numbers, typed);
    if (slot === null) {
      setMissing(true);
      return;
    }
    close();
    // After the field has handed the keyboard back: then on to the card found.
    requestAnimationFrame(() => store.update((s) => cmd.revealSlot(s, slot, true)));
  };
  return (
    <div ref={panel} className="bd-goto" role="dialog" aria-label="Go to slot">
      <label>
        <span>Go to slot</span>
        <input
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
