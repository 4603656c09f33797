// The keys a focused scene card answers to. They are the page's own, so none of
// them may be an accelerator of the native menu (the menu would take it first):
// the test over the shortcut table checks them with the page's other keys.
export const CARD_KEYS = {
  moveLeft: 'Alt+Left',
  moveRight: 'Alt+Right',
  moveTrackUp: 'Alt+Up',
  moveTrackDown: 'Alt+Down',
  duplicate: 'CmdOrCtrl+Shift+D',
  goToSlot: 'CmdOrCtrl+Shift+G',
  actions: 'Shift+F10',
} as const;

/** What the board's keys do, as the Keyboard Shortcuts dialog lists them (the page's keys, not the menu's). */
export const BOARD_KEY_HELP: readonly { keys: string; does: string }[] = [
  { keys: 'Left / Right / Home / End', does: 'Move between the cards of a track' },
  { keys: 'Up / Down', does: 'Move to the track above or below' },
  { keys: 'Enter', does: 'Open the card in the editor (an empty cell: its title)' },
  { keys: 'Space', does: 'Select the card' },
  { keys: 'F2', does: 'Edit the card’s fields (Escape returns to the card)' },
  { keys: 'Shift+F10', does: 'Show the card’s actions' },
  { keys: 'Alt+Left / Alt+Right', does: 'Move the card along its track' },
  { keys: 'Alt+Up / Alt+Down', does: 'Move the card to the track above or below' },
  { keys: 'Ctrl+Shift+D', does: 'Duplicate the card' },
  { keys: 'Delete', does: 'Delete the card from its track' },
  { keys: 'Ctrl+Shift+G', does: 'Go to a slot by its number' },
  { keys: 'F2 (on a track title)', does: 'Rename the track' },
];
