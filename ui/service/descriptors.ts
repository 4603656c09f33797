// Card descriptors of a board's library cards, fetched from the service in two
// requests at most. A card the service cannot describe keeps its id and shows
// again once a later resolution succeeds.
import { cardKind, descriptorCache, psychServiceId, psychToDescriptor, techniqueToDescriptor, type DescriptorCache } from '../planner/model/cards';
import type { Board, CardId } from '../planner/model/types';
import { psychCards, techniques, type Json } from './calls';

/** Every card id of a board: its slots and its stacks. */
export function boardCardIds(board: Board): CardId[] {
  const ids = new Set<CardId>();
  for (const id of board.slotIds) if (id !== null) ids.add(id);
  for (const stack of board.slotStacks) for (const id of stack ?? []) ids.add(id);
  return [...ids];
}

function records(reply: { data?: unknown } | null | undefined): Json[] {
  const data = reply?.data;
  return Array.isArray(data) ? data.filter((r): r is Json => typeof r === 'object' && r !== null) : [];
}

/**
 * Fetches the descriptors not yet cached: technique ids in one batch request and
 * psych ids in one by-ids request, in parallel. Failures are ignored. Returns
 * how many descriptors were added.
 */
export async function resolveDescriptors(ids: Iterable<CardId>, cache: DescriptorCache = descriptorCache): Promise<number> {
  const techniqueIds: number[] = [];
  const psychIds: number[] = [];
  for (const id of new Set(ids)) {
    if (cache.has(id)) continue;
    const kind = cardKind(id);
    if (kind === 'technique') techniqueIds.push(id);
    else if (kind === 'psych') psychIds.push(psychServiceId(id));
  }
  const [techniqueReply, psychReply] = await Promise.all([
    techniqueIds.length > 0 ? techniques.byIds(techniqueIds).catch(() => null) : null,
    psychIds.length > 0 ? psychCards.byIds(psychIds).catch(() => null) : null,
  ]);
  let added = 0;
  for (const record of records(techniqueReply)) {
    const descriptor = techniqueToDescriptor(record);
    if (descriptor && techniqueIds.includes(descriptor.id)) {
      cache.put(descriptor);
      added++;
    }
  }
  for (const record of records(psychReply)) {
    const descriptor = psychToDescriptor(record);
    if (descriptor && psychIds.includes(psychServiceId(descriptor.id))) {
      cache.put(descriptor);
      added++;
    }
  }
  return added;
}
