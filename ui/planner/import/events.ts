/** Sent by the File menu and the welcome screen: "Import Scrivener Project…" has no window event of the menu bar. */
export const IMPORT_SCRIVENER_EVENT = 'vorlith-import-scrivener';
