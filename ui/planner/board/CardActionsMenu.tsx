// The action menu of a focused card (Shift+F10 or the context-menu key): every
// command of the card's buttons, by name and key, for a writer without a mouse.
// A menu in the WAI-ARIA sense: arrow keys move, Enter runs, Escape closes, and
// the focus goes back to the card either way.
import { useLayoutEffect, useRef, type KeyboardEvent } from 'react';
import { shownKeys } from '../../frame/keys';
import { moveInMenu } from '../../frame/popover';
import { CARD_KEYS } from './cardKeys';

export interface CardAction {
  label: string;
  keys?: string;
  run(): void;
}

export interface CardActionsMenuProps {
  /** The card's name, for the menu's own. */
  cardName: string;
  actions: readonly CardAction[];
  /** Where the menu stands: under the card it was asked from. */
  at: { left: number; top: number };
  /** Closes the menu; the focus goes back to the card. */
  onClose(): void;
}

/** The card's commands, enabled by what the card holds and where it stands. */
export function cardActionList(c: { hasCard: boolean; opens: boolean; canMoveToBoard: boolean }, run: Record<'open' | 'left' | 'right' | 'up' | 'down' | 'duplicate' | 'board' | 'remove', () => void>): CardAction[] {
  const list: (CardAction | false)[] = [
    c.opens && { label: 'Open in Editor', keys: 'Enter', run: run.open },
    { label: 'Move Left', keys: CARD_KEYS.moveLeft, run: run.left },
    { label: 'Move Right', keys: CARD_KEYS.moveRight, run: run.right },
    { label: 'Move to Track Above', keys: CARD_KEYS.moveTrackUp, run: run.up },
    { label: 'Move to Track Below', keys: CARD_KEYS.moveTrackDown, run: run.down },
    c.hasCard && { label: 'Duplicate', keys: CARD_KEYS.duplicate, run: run.duplicate },
    c.hasCard && c.canMoveToBoard && { label: 'Move to Board…', run: run.board },
    { label: c.hasCard ? 'Delete from Track' : 'Remove this Beat', keys: 'Delete', run: run.remove },
  ];
  return list.filter((a): a is CardAction => a !== false);
}

export function CardActionsMenu({ cardName, actions, at, onClose }: CardActionsMenuProps) {
  const menu = useRef<HTMLUListElement>(null);
  useLayoutEffect(() => menu.current?.querySelector<HTMLElement>('[role="menuitem"]')?.focus(), []);
  const onKey = (e: KeyboardEvent): void => {
    if (moveInMenu(e, menu.current)) return;
    if (e.key === 'Escape' || e.key === 'Tab') {
      e.preventDefault();
      e.stopPropagation();
      onClose();
    }
  };
  return (
    <ul
      ref={menu}
      className="vl-popover bd-card-menu"
      role="menu"
      aria-label={`Actions for ${cardName}`}
      style={{ left: at.left, top: at.top }}
      onKeyDown={onKey}
      onBlur={(e) => !(e.relatedTarget instanceof Node && menu.current?.contains(e.relatedTarget)) && onClose()}
    >
      {actions.map((a) => (
        <li key={a.label} role="none">
          <button
            type="button"
            role="menuitem"
            tabIndex={-1}
            onClick={() => {
              onClose();
              a.run();
            }}
          >
            <span>{a.label}</span>
            {a.keys && <kbd>{shownKeys(a.keys)}</kbd>}
          </button>
        </li>
      ))}
    </ul>
  );
}
