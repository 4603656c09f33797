/** Sent by the welcome screen's "New Project": the starter dialog (the menu's item is the blank project). */
export const NEW_PROJECT_EVENT = 'vorlith-new-project';
