// What other features draw inside the board's cards (the question chips and
// their picker, later plants and knowledge). A feature registers its part when
// it is installed; the card draws the registered parts in their order and knows
// nothing of what they show. Each part reads the store itself, so a card is
// drawn again only when its own part changes.
import type { ComponentType } from 'react';
import { createStore } from '../../frame/store';

export interface CardPart {
  id: string;
  order: number;
  /** Drawn in the card of slot `slot` (slots holding a card only). */
  Scene?: ComponentType<{ slot: number }>;
  /** Drawn in stack entry `stack` of slot `slot`. */
  Stack?: ComponentType<{ slot: number; stack: number }>;
}

export const cardParts = createStore<readonly CardPart[]>([]);

/** Adds a part; returns the function that takes it away again. */
export function registerCardPart(part: CardPart): () => void {
  cardParts.update((parts) => [...parts.filter((p) => p.id !== part.id), part].sort((a, b) => a.order - b.order));
  return () => cardParts.update((parts) => (parts.includes(part) ? parts.filter((p) => p !== part) : parts));
}
