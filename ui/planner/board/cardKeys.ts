// The keys a focused scene card answers to. They are the page's own, so none of
// them may be an accelerator of the native menu (the menu would take it first):
// the test over the shortcut table checks them with the page's other keys.
export const CARD_KEYS = {
  moveLeft: 'Alt+Left',
  moveRight: 'Alt+Right',
  duplicate: 'CmdOrCtrl+Shift+D',
  goToSlot: 'CmdOrCtrl+Shift+G',
} as const;
