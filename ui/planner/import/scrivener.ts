// What the engine reads from a Scrivener package (import_scrivener_read) and
// the routing it builds from (import_scrivener_build), as the page sees them.

export interface BinderNode {
  uuid: string;
  type: string;
  title: string;
  icon: string;
  /** The item carries content of its own (prose, a synopsis or notes): a folder with any becomes a scene. */
  hasText: boolean;
  children: BinderNode[];
}

export type GroupRole = 'manuscript' | 'characters' | 'locations' | 'exclude' | 'board';

export interface DepthPreview {
  depth: number;
  chapters: number;
  scenes: number;
}

/** A top-level binder item with what the engine decided about it. */
export interface BinderGroup {
  group: number;
  uuid: string;
  title: string;
  type: string;
  role: GroupRole;
  suggestedDepth: number;
  folderDepth: number;
  /** One per depth the group offers, from 1. */
  previews: DepthPreview[];
  /** Its documents (items without children) and the words of all its texts. */
  documents: number;
  words: number;
  /** Titles of its items whose text could not be read (not RTF). */
  unreadable: string[];
}

export interface TargetBoard {
  id: string;
  name: string;
}

export interface EngineRoute {
  group: number;
  /** A target board's id; null skips the group. */
  target: string | null;
  /** UUIDs of the folders that become chapters. */
  chapters: string[];
}

export interface EngineRouting {
  targets: TargetBoard[];
  groups: EngineRoute[];
}

export interface ScrivenerRead {
  projectName: string;
  binder: BinderNode[];
  groups: BinderGroup[];
  /** The automatic routing: the dialog's starting point. */
  routing: EngineRouting;
}

export const isFolder = (item: BinderNode): boolean => item.children.length > 0;

/** The folders `depth` levels below the group (1 = its children): the chapters of automatic mode. */
export function chaptersAtDepth(group: BinderNode, depth: number): string[] {
  const found: string[] = [];
  const walk = (item: BinderNode, level: number): void => {
    for (const child of item.children) {
      if (!isFolder(child)) continue;
      if (level === depth) found.push(child.uuid);
      else walk(child, level + 1);
    }
  };
  walk(group, 1);
  return found;
}

/** Everything below a chapter becomes its stack: each document, and each folder with content of its own. */
function scenesBelow(item: BinderNode): number {
  let count = 0;
  for (const child of item.children) count += isFolder(child) ? (child.hasText ? 1 : 0) + scenesBelow(child) : 1;
  return count;
}

/**
 * Chapters and scenes a group gives with these chapter folders, counted the way
 * the engine lays them out: a chapter's documents form its stack, a document
 * outside chapters is a scene of its own, and so is text written on a folder
 * that is only passed through.
 */
export function previewOf(group: BinderNode, chapters: ReadonlySet<string>): { chapters: number; scenes: number } {
  if (!isFolder(group)) return { chapters: 0, scenes: 1 };
  const counts = { chapters: 0, scenes: group.hasText ? 1 : 0 };
  const walk = (item: BinderNode): void => {
    for (const child of item.children) {
      if (!isFolder(child)) counts.scenes += 1;
      else if (chapters.has(child.uuid)) {
        counts.chapters += 1;
        counts.scenes += scenesBelow(child);
      } else {
        if (child.hasText) counts.scenes += 1;
        walk(child);
      }
    }
  };
  walk(group);
  return counts;
}
