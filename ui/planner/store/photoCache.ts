// Photos kept for the whole run, across re-entries of the planner: reading them
// back from their files would otherwise show boards without pictures for a moment.
import type { Photo, StackList } from '../model/types';

export interface PhotoCache {
  slot: Map<string, (Photo | null)[] | null>;
  stack: Map<string, StackList<Photo | null>[] | null>;
  portraits: Map<string, Record<string, string>>;
}

export function newPhotoCache(): PhotoCache {
  return { slot: new Map(), stack: new Map(), portraits: new Map() };
}

/** The one cache of the page. */
export const runPhotoCache: PhotoCache = newPhotoCache();

/** Forgets a project's photos so the next project never shows them. */
export function forgetPhotos(cache: PhotoCache, projectId: string, boardIds: readonly string[]): void {
  cache.portraits.delete(projectId);
  for (const id of boardIds) {
    cache.slot.delete(id);
    cache.stack.delete(id);
  }
}
