// Versions of one scene text, for the manuscript editor: opened with the
// scene, an automatic version of the text as it was when the editor closes
// after edits, manual versions, restore, relabel and delete. The list belongs
// to the scene's beat id, carried by a hidden marker at the start of its text,
// so it follows the scene wherever the board moves it.
import { isSafeFileId, newBeatId, type Random } from '../model/ids';
import type { AppDataFiles } from '../store/appData';
import { files } from '../store/keys';
import { readJson, type KeyValueStore } from '../store/kv';

export const MANUAL_LIMIT = 10;
export const AUTO_LIMIT = 5;

export interface SceneVersion {
  /** Milliseconds; also the version's identity. */
  ts: number;
  label: string;
  html: string;
  auto?: true;
}

export interface VersionPorts {
  store: KeyValueStore;
  files: AppDataFiles;
}

const MARKER = /<span\b[^>]*\bdata-beat-id\s*=\s*["']([^"']*)["'][^>]*>\s*<\/span>/gi;

/** The beat id of the marker at the start of a scene text, when it is a usable one. */
export function beatIdOf(html: string): string | null {
  const match = /^\s*<span\b[^>]*\bdata-beat-id\s*=\s*["']([^"']*)["'][^>]*>\s*<\/span>/i.exec(html);
  const id = match?.[1];
  // The id names a file; one that could reach another file counts as none.
  return id !== undefined && isSafeFileId(id) ? id : null;
}

export function stripBeatMarker(html: string): string {
  return html.replace(MARKER, '');
}

/** The text a reader would see: tags removed, spaces collapsed. */
export function visibleText(html: string): string {
  return html
    .replace(/<[^>]*>/g, ' ')
    .replace(/&nbsp;|&#160;/gi, ' ')
    .replace(/\s+/g, ' ')
    .trim();
}

export function beatMarker(beatId: string): string {
  return `<span data-beat-id="${beatId}" style="display:none"></span>`;
}

/** The scene text as saved: with its marker, unless it is empty and holds no story tag. */
export function withBeatMarker(html: string, beatId: string): string {
  const text = stripBeatMarker(html);
  const hasTag = /class\s*=\s*["'][^"']*\bbeat-marker\b/i.test(text);
  return visibleText(text) !== '' || hasTag ? beatMarker(beatId) + text : text;
}

export function parseVersions(value: unknown): SceneVersion[] {
  if (!Array.isArray(value)) return [];
  const out: SceneVersion[] = [];
  for (const item of value) {
    if (typeof item !== 'object' || item === null) continue;
    const { ts, label, html, auto } = item as Record<string, unknown>;
    if (typeof ts !== 'number' || typeof html !== 'string') continue;
    out.push({ ts, label: typeof label === 'string' ? label : '', html, ...(auto === true ? { auto: true as const } : {}) });
  }
  return out;
}

const pad2 = (n: number): string => String(n).padStart(2, '0');
const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
const clock = (d: Date): string => `${pad2(d.getHours())}:${pad2(d.getMinutes())}`;

/** Drops the oldest versions of one kind beyond its limit (the list is newest first). */
function capKind(list: SceneVersion[], auto: boolean, limit: number): SceneVersion[] {
  let seen = 0;
  const keep = list.map((v) => (Boolean(v.auto) === auto ? ++seen <= limit : true));
  return list.filter((_, i) => keep[i]);
}

/** "Save now": the current text first in the list, the oldest manual version dropped beyond ten. */
export function addManualVersion(list: readonly SceneVersion[], html: string, label: string | null, now: number): SceneVersion[] {
  const given = label?.trim() ?? '';
  const version: SceneVersion = { ts: uniqueTs(list, now), label: given !== '' ? given : `Snapshot ${clock(new Date(now))}`, html };
  return capKind([version, ...list], false, MANUAL_LIMIT);
}

/**
 * On close: the text as it was at opening becomes an automatic version when
 * the text changed, it was not empty, and no version already holds it.
 */
export function addAutoVersion(list: readonly SceneVersion[], opening: string, current: string, now: number): SceneVersion[] {
  if (stripBeatMarker(current) === opening) return list as SceneVersion[];
  if (visibleText(opening) === '' || list.some((v) => v.html === opening)) return list as SceneVersion[];
  const d = new Date(now);
  const label = `Before edits · ${d.getDate()} ${MONTHS[d.getMonth()]} ${clock(d)}`;
  const version: SceneVersion = { ts: uniqueTs(list, now), label, html: opening, auto: true };
  return capKind([version, ...list], true, AUTO_LIMIT);
}

/** A new label; an automatic version relabelled is the writer's own from then on. */
export function relabelVersion(list: readonly SceneVersion[], ts: number, label: string): SceneVersion[] {
  return list.map((v) => (v.ts === ts ? { ts: v.ts, label, html: v.html } : v));
}

export function deleteVersion(list: readonly SceneVersion[], ts: number): SceneVersion[] {
  return list.filter((v) => v.ts !== ts);
}

/** The ts identifies a version: two versions made in one millisecond must still differ. */
function uniqueTs(list: readonly SceneVersion[], now: number): number {
  let ts = now;
  while (list.some((v) => v.ts === ts)) ts += 1;
  return ts;
}

export const positionKey = (slot: number | null, stack: number | null): string => `vl:snap:${slot ?? 'x'}:${stack ?? 'x'}`;
export const legacyBeatKey = (beatId: string): string => `${LEGACY_BEAT_PREFIX}${beatId}`;

export const LEGACY_BEAT_PREFIX = 'vl:snapv2:';

/** Two lists of one scene as one, newest first; a version in both (same ts) is kept once. */
function mergeVersions(a: readonly SceneVersion[], b: readonly SceneVersion[]): SceneVersion[] {
  const seen = new Set(a.map((v) => v.ts));
  return [...a, ...b.filter((v) => !seen.has(v.ts))].sort((x, y) => y.ts - x.ts);
}

/**
 * Moves every scene's versions kept under the old per-beat keys into the
 * scene's file, merged with what the file holds. A key goes only once its
 * versions are read back from the file, so a failed write loses nothing and
 * is tried again at the next start. Returns the number of keys moved.
 */
export async function migrateLegacyVersions(ports: VersionPorts): Promise<number> {
  let moved = 0;
  for (const key of ports.store.keys()) {
    if (!key.startsWith(LEGACY_BEAT_PREFIX)) continue;
    const name = files.beatSnaps(key.slice(LEGACY_BEAT_PREFIX.length));
    if (!name) continue;
    const legacy = parseVersions(readJson(ports.store, key));
    const merged = mergeVersions(parseVersions(await ports.files.read(name)), legacy);
    if (!(await ports.files.write(name, JSON.stringify(merged)))) continue;
    const back = parseVersions(await ports.files.read(name));
    if (!legacy.every((v) => back.some((w) => w.ts === v.ts))) continue;
    ports.store.remove(key);
    moved++;
  }
  return moved;
}

export const VERSIONS_FOOTNOTE = 'Auto-saves a version when you close after edits · up to 10 manual + 5 auto per beat · saved locally.';
export const NO_VERSIONS = 'No snapshots yet.';

/** One scene open in the editor, with its versions. */
export class SceneVersions {
  private constructor(
    private readonly ports: VersionPorts,
    readonly beatId: string,
    /** The text at opening, without its marker. */
    readonly opening: string,
    private list: SceneVersion[],
  ) {}

  /** Reads the scene's versions: its file, else the older keys (a position-keyed list moves into the file). */
  static async open(
    ports: VersionPorts,
    html: string,
    slot: number | null,
    stack: number | null,
    now: number = Date.now(),
    random: Random = Math.random,
  ): Promise<SceneVersions> {
    const beatId = beatIdOf(html) ?? newBeatId(now, random);
    const name = files.beatSnaps(beatId);
    const fromFile = name ? await ports.files.read(name) : undefined;
    let list = fromFile !== undefined ? parseVersions(fromFile) : parseVersions(readJson(ports.store, legacyBeatKey(beatId)));
    const byPosition = parseVersions(readJson(ports.store, positionKey(slot, stack)));
    if (byPosition.length > 0) {
      // Merged, not swapped: the file may already hold versions of this scene.
      list = mergeVersions(byPosition, list);
      if (name && (await ports.files.write(name, JSON.stringify(list)))) ports.store.remove(positionKey(slot, stack));
    }
    return new SceneVersions(ports, beatId, stripBeatMarker(html), list);
  }

  get versions(): readonly SceneVersion[] {
    return this.list;
  }

  private async set(list: SceneVersion[]): Promise<void> {
    if (list === this.list) return;
    this.list = list;
    const name = files.beatSnaps(this.beatId);
    if (name) await this.ports.files.write(name, JSON.stringify(list));
  }

  saveNow(html: string, label: string | null = null, now: number = Date.now()): Promise<void> {
    return this.set(addManualVersion(this.list, stripBeatMarker(html), label, now));
  }

  /** The editor closes or moves on: adds the automatic version and returns the text to save. */
  async close(html: string, now: number = Date.now()): Promise<string> {
    await this.set(addAutoVersion(this.list, this.opening, html, now));
    return withBeatMarker(html, this.beatId);
  }

  /** The version's text for the editor (saved when the editor closes); null when it is gone. */
  restore(ts: number): string | null {
    return this.list.find((v) => v.ts === ts)?.html ?? null;
  }

  relabel(ts: number, label: string): Promise<void> {
    return this.set(relabelVersion(this.list, ts, label));
  }

  remove(ts: number): Promise<void> {
    return this.set(deleteVersion(this.list, ts));
  }
}
