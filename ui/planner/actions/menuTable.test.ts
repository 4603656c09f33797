// The native menu and the page's actions and keys, read from the shell's own
// tables so that neither side can drift from the other unnoticed.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { canonicalCombination, shownKeys } from '../../frame/keys';
import { CARD_KEYS } from '../board/cardKeys';
import { EDITOR_KEYS } from '../editor/commands';
import { FILE_MENU } from '../files/FileMenu';
import { START_ACTIONS } from '../WelcomeScreen';
import { installEveryFeature, type AllFeatures } from '../testing/features';

const shell = resolve(import.meta.dirname, '../../../shell');
const source = (path: string): string => readFileSync(resolve(shell, path), 'utf8');

/** Events of the native menu that no feature handles yet; each feature built takes its events off this list. */
const NOT_BUILT_YET = [
  'host-tour',
  'host-tmpl-structures',
  'host-tmpl-scene',
  'host-tmpl-tropes',
  'host-tmpl-save',
  'host-demo-glass-key',
  'host-demo-1984',
  'host-demo-hamlet',
  'host-demo-oz',
  'host-add-character',
  'host-add-location',
  'host-view-locations',
  'host-view-timeline',
  'host-view-notes',
  'host-view-pomodoro',
  'host-char-profiles',
  'host-char-profiles-full',
  'host-cmm-matrix',
  'host-cmm-perceptions',
  'host-cmm-tree',
];

/** The frame answers these on every page (navigation between pages). */
const FRAME_EVENTS = new Set(['host-navigate']);

interface MenuItem {
  label: string;
  id: string;
  event: string;
  accelerator: string | null;
}

/** Every custom item of the menu table: `item("Label", "id", availability, "event"[, "accelerator"])`. */
function menuItems(): MenuItem[] {
  const table = source('menu/menu_table.cpp');
  const items = [...table.matchAll(/\bitem\("([^"]+)",\s*"([^"]+)",\s*[AP],\s*"([^"]+)"(?:,\s*"([^"]*)")?/g)];
  return items.map((m) => ({ label: m[1]!, id: m[2]!, event: m[3]!, accelerator: m[4] || null }));
}

/** The accelerators the native menu binds: fixed ones, the shortcut table's defaults, and the bound standard items. */
function menuAccelerators(): { accelerator: string; owner: string }[] {
  const fixed = menuItems().flatMap((i) => (i.accelerator ? [{ accelerator: i.accelerator, owner: i.label }] : []));
  const shortcuts = [...source('menu/shortcuts_config.cpp').matchAll(/\{"(\w+)",\s*"[^"]+",\s*"([^"]+)",\s*"[^"]+",\s*"([^"]+)"\}/g)].map((m) => ({
    accelerator: m[3]!,
    owner: m[2]!,
  }));
  const masks: Record<string, string> = { GDK_CONTROL_MASK: 'CmdOrCtrl', GDK_SHIFT_MASK: 'Shift', GDK_MOD1_MASK: 'Alt' };
  const standard = [...source('platform/gtk/menu_bar.cpp').matchAll(/gtk_widget_add_accelerator\(widget, "activate", group_, GDK_KEY_(\w+),\s*([^,]+),/g)].map((m) => {
    const mods = Object.entries(masks).flatMap(([mask, name]) => (m[2]!.includes(mask) ? [name] : []));
    return { accelerator: canonicalCombination([...mods, m[1]!].join('+')), owner: `standard item (GDK_KEY_${m[1]})` };
  });
  return [...fixed, ...shortcuts, ...standard];
}

/** Every page key that a native accelerator would take before the page sees it. */
function clashes(pageKeys: readonly { keys: string; owner: string }[]): string[] {
  const menu = menuAccelerators();
  return pageKeys.flatMap(({ keys, owner }) =>
    menu.filter((m) => canonicalCombination(m.accelerator) === canonicalCombination(keys)).map((m) => `${shownKeys(keys)}: ${owner} (page) and ${m.owner} (menu)`),
  );
}

let features: AllFeatures;
beforeAll(async () => {
  features = await installEveryFeature();
});
afterAll(() => features.stop());

describe('the native menu and the page', () => {
  it('reads the menu table (the parser finds the items it must)', () => {
    const items = menuItems();
    expect(items.find((i) => i.id === 'file-save')).toEqual({ label: 'Save', id: 'file-save', event: 'host-file-save', accelerator: 'CmdOrCtrl+S' });
    expect(items.filter((i) => i.event === 'host-set-language')).toHaveLength(2);
    expect(items.find((i) => i.event === 'host-spell-languages')?.label).toBe('More Languages…');
    expect(menuAccelerators().map((a) => a.accelerator)).toEqual(expect.arrayContaining(['CmdOrCtrl+D', 'CmdOrCtrl+Q', 'F11', 'CmdOrCtrl+Shift+S']));
  });

  it('every event of the menu has exactly one action, or is listed as not built yet', () => {
    const actions = features.context.actions.list();
    const events = [...new Set(menuItems().map((i) => i.event))].filter((e) => !FRAME_EVENTS.has(e));
    const owners = (event: string) => actions.filter((a) => a.hostEvent === event).length;
    const missing = events.filter((e) => owners(e) === 0 && !NOT_BUILT_YET.includes(e));
    expect(missing, 'menu events without an action').toEqual([]);
    // A feature that is built takes its events off the list.
    expect(NOT_BUILT_YET.filter((e) => owners(e) > 0), 'built, but still listed as not built').toEqual([]);
    expect(NOT_BUILT_YET.filter((e) => !events.includes(e)), 'listed, but not in the menu').toEqual([]);
    // No action answers an event the menu never sends.
    expect(actions.flatMap((a) => (a.hostEvent && !events.includes(a.hostEvent) ? [a.hostEvent] : []))).toEqual([]);
  });

  it('no native accelerator takes a key the page uses for its own command', () => {
    const pageKeys = [
      ...features.context.actions.list().flatMap((a) => (a.keys ?? []).map((keys) => ({ keys, owner: `action ${a.id}` }))),
      ...Object.entries(CARD_KEYS).map(([name, keys]) => ({ keys, owner: `scene card ${name}` })),
      ...Object.entries(EDITOR_KEYS).flatMap(([name, keys]) => (typeof keys === 'string' ? [keys] : keys).map((k) => ({ keys: k, owner: `editor ${name}` }))),
    ];
    expect(pageKeys.length).toBeGreaterThan(0);
    expect(clashes(pageKeys)).toEqual([]);
  });

  it('finds a clash where there is one (the card once duplicated on the dashboard’s key)', () => {
    expect(clashes([{ keys: 'Ctrl+D', owner: 'scene card duplicate' }])).toEqual(['Ctrl+D: scene card duplicate (page) and Dashboard (menu)']);
    expect(clashes([{ keys: 'CmdOrCtrl+Shift+S', owner: 'x' }])).toEqual(['Ctrl+Shift+S: x (page) and Save As… (menu)']);
  });
});

describe('the page’s own menus', () => {
  it('every item of the File menu and the welcome screen runs an action that exists', () => {
    const ids = [
      ...FILE_MENU.flatMap((item) => (typeof item === 'string' ? [] : [item.action])),
      ...START_ACTIONS.flatMap((a) => [a.action, ...(a.choices ?? []).map((c) => c.action)]),
    ];
    expect(ids.filter((id) => !features.context.actions.has(id))).toEqual([]);
  });
});
