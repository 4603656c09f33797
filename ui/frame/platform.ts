// Typed front for the shell's commands. Argument names are the bridge's exact
// keys; the shell rejects a call whose argument is missing or mistyped.
import { invoke } from './host';
import { startupTimings } from './startupTimings';

export interface DirEntry {
  name: string;
  isDir: boolean;
}

export interface AppDirs {
  config: string;
  data: string;
  localData: string;
}

export interface FileFilter {
  name: string;
  /** Without the dot: ["vlpf"]. */
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  filters?: FileFilter[];
  directory?: boolean;
}

export interface SaveDialogOptions {
  title?: string;
  defaultName?: string;
  filters?: FileFilter[];
}

export type MessageKind = 'info' | 'warning' | 'error';

export interface ConfirmOptions {
  title?: string;
  okLabel?: string;
  cancelLabel?: string;
}

export interface AppInfo {
  name: string;
  version: string;
}

// The bridge carries JSON: an explicit undefined would be dropped anyway, but
// leaving it out keeps the message identical to what the shell documents.
function defined(args: Record<string, unknown>): Record<string, unknown> {
  return Object.fromEntries(Object.entries(args).filter(([, value]) => value !== undefined));
}

export const fs = {
  readText: (path: string) => invoke<string>('fs_read_text', { path }),
  writeText: (path: string, contents: string) => invoke<null>('fs_write_text', { path, contents }),
  /** The file's bytes as base64. */
  readBinary: (path: string) => invoke<string>('fs_read_binary', { path }),
  writeBinary: (path: string, base64: string) => invoke<null>('fs_write_binary', { path, base64 }),
  exists: (path: string) => invoke<boolean>('fs_exists', { path }),
  createDir: (path: string) => invoke<null>('fs_create_dir', { path }),
  list: (path: string) => invoke<DirEntry[]>('fs_list', { path }),
  rename: (from: string, to: string) => invoke<null>('fs_rename', { from, to }),
  remove: (path: string, recursive?: boolean) => invoke<null>('fs_remove', defined({ path, recursive })),
  appDirs: () => invoke<AppDirs>('fs_app_dirs'),
};

function openDialog(options: OpenDialogOptions & { multiple: true }): Promise<string[] | null>;
function openDialog(options?: OpenDialogOptions & { multiple?: false }): Promise<string | null>;
function openDialog(options: OpenDialogOptions & { multiple?: boolean } = {}): Promise<string | string[] | null> {
  return invoke<string | string[] | null>('dialog_open', defined({ ...options }));
}

export const dialog = {
  open: openDialog,
  /** The chosen path, or null when the user cancelled. */
  save: (options: SaveDialogOptions = {}) => invoke<string | null>('dialog_save', defined({ ...options })),
  /** Resolves once the user has closed the box. */
  message: (message: string, options: { title?: string; kind?: MessageKind } = {}) =>
    invoke<null>('dialog_message', defined({ message, ...options })),
  /** The raw answer; prefer confirmAsync, which never fails. */
  confirm: (message: string, options: ConfirmOptions = {}) =>
    invoke<boolean>('dialog_confirm', defined({ message, ...options })),
};

export const hostWindow = {
  enforceMinWidth: (width: number) => invoke<null>('enforce_min_width', { width }),
  startDrag: () => invoke<null>('window_start_drag'),
  toggleMaximize: () => invoke<null>('window_toggle_maximize'),
  interceptClose: (enabled: boolean) => invoke<null>('window_intercept_close', { enabled }),
  /** Whether the open project has unsaved changes; the shell asks before closing when the page cannot. */
  reportUnsaved: (unsaved: boolean) => invoke<null>('window_report_unsaved', { unsaved }),
  /** Closes the window, the shell asking first when unsaved changes were reported. */
  closeAfterAsking: () => invoke<null>('window_close_after_asking'),
  destroy: () => invoke<null>('window_destroy'),
  setTheme: (dark: boolean) => invoke<null>('window_set_theme', { dark }),
};

export const app = {
  info: () => invoke<AppInfo>('app_info'),
  /** The page's first frame is on screen; a benchmark run also learns where the start-up went. */
  firstPaint: () => invoke<null>('app_first_paint', { timings: startupTimings() }),
  setPlannerMenuActive: (active: boolean) => invoke<null>('set_planner_menu_active', { active }),
  openFileWithDefaultApp: (path: string) => invoke<null>('open_file_with_default_app', { path }),
  openLink: (url: string) => invoke<null>('link_open', { url }),
  /** File URLs the system asked us to open since the last call; the shell empties its queue. */
  takeOpenedDocuments: () => invoke<string[]>('opened_documents_take'),
};
