/** A configurable menu command, in the order of the shortcuts file. */
export interface ShortcutField {
  name: ShortcutName;
  label: string;
  section: string;
}

export const SHORTCUT_FIELDS = [
  { name: 'view_locations', label: 'Locations', section: 'View' },
  { name: 'view_sq', label: 'Story Questions', section: 'View' },
  { name: 'view_kn', label: 'Story Knowledge', section: 'View' },
  { name: 'view_pp', label: 'Plant & Payoff', section: 'View' },
  { name: 'view_timeline', label: 'Timeline', section: 'View' },
  { name: 'view_wc', label: 'Word Count', section: 'View' },
  { name: 'view_notes', label: 'Notes', section: 'View' },
  { name: 'view_pomodoro', label: 'Pomodoro Timer', section: 'View' },
  { name: 'view_starter', label: 'Starter Beats', section: 'View' },
  { name: 'view_compact', label: 'Full / Compact', section: 'View' },
  { name: 'view_waveform', label: 'Waveform', section: 'View' },
  { name: 'view_dashboard', label: 'Dashboard', section: 'View' },
  { name: 'toggle_dark', label: 'Toggle Dark Mode', section: 'View' },
  { name: 'add_board', label: 'Board', section: 'Add' },
  { name: 'add_track', label: 'Track', section: 'Add' },
  { name: 'add_char', label: 'Character', section: 'Add' },
  { name: 'add_location', label: 'Location', section: 'Add' },
  { name: 'add_pp', label: 'Plant & Payoff', section: 'Add' },
  { name: 'add_sq', label: 'Story Question', section: 'Add' },
  { name: 'add_kn', label: 'Story Knowledge', section: 'Add' },
  { name: 'add_beat_before', label: 'Beat Card Before', section: 'Add' },
  { name: 'add_beat_after', label: 'Beat Card After', section: 'Add' },
  { name: 'add_beat_to_stack', label: 'Add to Stack', section: 'Add' },
  { name: 'char_profiles', label: 'Profiles', section: 'Characters' },
  { name: 'char_cmm_matrix', label: 'Conflicts & Connections', section: 'Characters' },
  { name: 'char_cmm_tree', label: 'Character Map', section: 'Characters' },
  { name: 'nav_planner', label: 'Scene Planner', section: 'Navigate' },
  { name: 'nav_atlas', label: 'Story Atlas', section: 'Navigate' },
  { name: 'nav_clinic', label: 'The Clinic', section: 'Navigate' },
  { name: 'nav_index', label: 'Index', section: 'Navigate' },
  { name: 'file_export', label: 'Export', section: 'File' },
  { name: 'help_probe', label: 'Probe Search', section: 'Help' },
] as const satisfies readonly { name: string; label: string; section: string }[];

export type ShortcutName = (typeof SHORTCUT_FIELDS)[number]['name'];

/** What the shell keeps: a version and one accelerator (or none) per command. */
export type ShortcutsConfig = { version: number } & Record<ShortcutName, string | null>;

/** Sections in the order in which they first occur. */
export function shortcutSections(): { title: string; fields: ShortcutField[] }[] {
  const sections: { title: string; fields: ShortcutField[] }[] = [];
  for (const field of SHORTCUT_FIELDS) {
    let section = sections.find((s) => s.title === field.section);
    if (!section) {
      section = { title: field.section, fields: [] };
      sections.push(section);
    }
    section.fields.push(field);
  }
  return sections;
}

/** Combinations the editor refuses: the editing keys and the fixed menu commands. */
export const RESERVED_COMBINATIONS = [
  'CmdOrCtrl+Z',
  'CmdOrCtrl+Shift+Z',
  'CmdOrCtrl+X',
  'CmdOrCtrl+C',
  'CmdOrCtrl+V',
  'CmdOrCtrl+A',
  'CmdOrCtrl+N',
  'CmdOrCtrl+O',
  'CmdOrCtrl+S',
  'CmdOrCtrl+Shift+S',
  'CmdOrCtrl+Q',
  'CmdOrCtrl+H',
  'CmdOrCtrl+M',
  'CmdOrCtrl+W',
  'CmdOrCtrl+Comma',
] as const;

/** Reads what the shell sent: every member present, anything unexpected as "none". */
export function toShortcutsConfig(raw: unknown): ShortcutsConfig {
  const source = typeof raw === 'object' && raw !== null ? (raw as Record<string, unknown>) : {};
  const config = { version: typeof source.version === 'number' ? source.version : 2 } as ShortcutsConfig;
  for (const field of SHORTCUT_FIELDS) {
    const value = source[field.name];
    config[field.name] = typeof value === 'string' ? value : null;
  }
  return config;
}
