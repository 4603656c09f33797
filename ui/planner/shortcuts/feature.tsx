// The keyboard shortcut editor as a planner feature.
import type { Feature } from '../feature';
import { installShortcutsEditor, ShortcutsDialog } from './ShortcutsDialog';

const shortcuts: Feature = {
  id: 'shortcuts',
  install() {
    const editor = installShortcutsEditor();
    return { layer: () => <ShortcutsDialog store={editor.store} />, actions: editor.actions, stop: () => undefined };
  },
};

export default shortcuts;
