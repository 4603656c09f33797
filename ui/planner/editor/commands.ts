// The editor's formatting commands and keys, over ProseMirror's state. The keys
// are the page's own while the text has the focus, so none of them may be an
// accelerator of the native menu: the menu test checks EDITOR_KEYS with the
// page's other keys.
import { baseKeymap, chainCommands, setBlockType, toggleMark } from 'prosemirror-commands';
import { history, redo, undo } from 'prosemirror-history';
import { keymap } from 'prosemirror-keymap';
import type { Node as PmNode } from 'prosemirror-model';
import { liftListItem, sinkListItem, splitListItem, wrapInList } from 'prosemirror-schema-list';
import { Plugin, TextSelection, type Command, type EditorState } from 'prosemirror-state';
import { sceneSchema, SCRIPT_CLASSES, type ScriptClass } from './schema';
import { smartInsert } from './text';

const { nodes, marks } = sceneSchema;

/** The keys as the writer reads them in the tooltips (the page shows them for its platform). */
export const EDITOR_KEYS = {
  bold: 'CmdOrCtrl+B',
  italic: 'CmdOrCtrl+I',
  underline: 'CmdOrCtrl+U',
  // Ctrl+Shift+L/E/R belong to the native View menu (Locations, Waveform, Pomodoro): alignment takes Alt too.
  alignLeft: 'CmdOrCtrl+Alt+Shift+L',
  alignCenter: 'CmdOrCtrl+Alt+Shift+E',
  alignRight: 'CmdOrCtrl+Alt+Shift+R',
  paragraph: 'CmdOrCtrl+Alt+0',
  heading: 'CmdOrCtrl+Alt+1',
  subHeading: 'CmdOrCtrl+Alt+2',
  chapterTitle: 'CmdOrCtrl+Alt+3',
  find: 'CmdOrCtrl+F',
  book: 'Alt+Shift+B',
  script: 'Alt+Shift+S',
  scriptClass: ['CmdOrCtrl+Shift+1', 'CmdOrCtrl+Shift+2', 'CmdOrCtrl+Shift+3', 'CmdOrCtrl+Shift+4', 'CmdOrCtrl+Shift+5', 'CmdOrCtrl+Shift+6'],
} as const;

/** ProseMirror's key names for a "CmdOrCtrl+…" text. */
export function pmKey(keys: string): string {
  return keys.replace('CmdOrCtrl', 'Mod').replace('Alt+Shift+', 'Shift-Alt-').replace(/\+/g, '-');
}

function textblocksInSelection(state: EditorState): { node: PmNode; pos: number }[] {
  const out: { node: PmNode; pos: number }[] = [];
  const { from, to } = state.selection;
  state.doc.nodesBetween(from, to, (node, pos) => {
    if (node.isTextblock) {
      out.push({ node, pos });
      return false;
    }
    return true;
  });
  return out;
}

export function setAlign(align: 'left' | 'center' | 'right'): Command {
  return (state, dispatch) => {
    const blocks = textblocksInSelection(state);
    if (blocks.length === 0) return false;
    if (dispatch) {
      const tr = state.tr;
      for (const { node, pos } of blocks) tr.setNodeMarkup(pos, undefined, { ...node.attrs, align: align === 'left' ? null : align });
      dispatch(tr);
    }
    return true;
  };
}

export const toParagraph: Command = setBlockType(nodes['paragraph']!);
export const toHeading = (level: 1 | 2 | 3): Command => setBlockType(nodes['heading']!, { level });

/** The script class of the paragraph at the caret. */
export function currentScriptClass(state: EditorState): ScriptClass | null {
  const parent = state.selection.$from.parent;
  return parent.type === nodes['paragraph'] ? ((parent.attrs['cls'] as ScriptClass | null) ?? null) : null;
}

/** Sets a class on the paragraphs of the selection; the class they already have toggles off. */
export function setScriptClass(cls: ScriptClass | null, toggle = true): Command {
  return (state, dispatch) => {
    const blocks = textblocksInSelection(state).filter(({ node }) => node.type === nodes['paragraph']);
    if (blocks.length === 0) return false;
    const next = toggle && currentScriptClass(state) === cls ? null : cls;
    if (dispatch) {
      const tr = state.tr;
      for (const { node, pos } of blocks) tr.setNodeMarkup(pos, undefined, { ...node.attrs, cls: next });
      dispatch(tr);
    }
    return true;
  };
}

/** Tab / Shift+Tab in script layout: the next or previous class in the cycle none, SLUG, Action, CHAR, Dial, (Paren), TRANS. */
export function cycleScriptClass(delta: 1 | -1): Command {
  return (state, dispatch) => {
    const cycle: (ScriptClass | null)[] = [null, ...SCRIPT_CLASSES];
    const at = cycle.indexOf(currentScriptClass(state));
    const next = cycle[(at + delta + cycle.length) % cycle.length] ?? null;
    return setScriptClass(next, false)(state, dispatch);
  };
}

export const toggleBold = toggleMark(marks['strong']!);
export const toggleItalic = toggleMark(marks['em']!);
export const toggleUnderline = toggleMark(marks['underline']!);
export const bulletList = wrapInList(nodes['bullet_list']!);
export const orderedList = wrapInList(nodes['ordered_list']!);

/** Em dash and smart quotes, applied as the writer types. */
export function smartTypingPlugin(smartQuotes: () => boolean): Plugin {
  return new Plugin({
    props: {
      handleTextInput(view, from, to, text) {
        const $from = view.state.doc.resolve(from);
        const before = $from.parent.textBetween(0, $from.parentOffset, '', '\ufffc');
        const result = smartInsert(before, text, smartQuotes());
        if (!result) return false;
        const tr = view.state.tr.insertText(result.text, from - result.replace, to);
        view.dispatch(tr.setSelection(TextSelection.create(tr.doc, from - result.replace + result.text.length)));
        return true;
      },
    },
  });
}

export interface KeyOptions {
  scriptLayout(): boolean;
  toggleBook(): void;
  toggleScript(): void;
  toggleFind(): void;
}

/** The editor's plugins: undo, the keys and the base keys. */
export function editorPlugins(options: KeyOptions & { smartQuotes(): boolean }): Plugin[] {
  const inScript = (command: Command): Command => (state, dispatch) => options.scriptLayout() && command(state, dispatch);
  const run = (fn: () => void): Command => () => {
    fn();
    return true;
  };
  const keys: Record<string, Command> = {
    'Mod-z': undo,
    'Shift-Mod-z': redo,
    'Mod-y': redo,
    [pmKey(EDITOR_KEYS.bold)]: toggleBold,
    [pmKey(EDITOR_KEYS.italic)]: toggleItalic,
    [pmKey(EDITOR_KEYS.underline)]: toggleUnderline,
    [pmKey(EDITOR_KEYS.alignLeft)]: setAlign('left'),
    [pmKey(EDITOR_KEYS.alignCenter)]: setAlign('center'),
    [pmKey(EDITOR_KEYS.alignRight)]: setAlign('right'),
    [pmKey(EDITOR_KEYS.paragraph)]: toParagraph,
    [pmKey(EDITOR_KEYS.heading)]: toHeading(2),
    [pmKey(EDITOR_KEYS.subHeading)]: toHeading(3),
    [pmKey(EDITOR_KEYS.chapterTitle)]: toHeading(1),
    [pmKey(EDITOR_KEYS.find)]: run(options.toggleFind),
    [pmKey(EDITOR_KEYS.book)]: run(options.toggleBook),
    [pmKey(EDITOR_KEYS.script)]: run(options.toggleScript),
    Tab: chainCommands(sinkListItem(nodes['list_item']!), inScript(cycleScriptClass(1))),
    'Shift-Tab': chainCommands(liftListItem(nodes['list_item']!), inScript(cycleScriptClass(-1))),
    Enter: splitListItem(nodes['list_item']!),
  };
  EDITOR_KEYS.scriptClass.forEach((k, i) => {
    keys[pmKey(k)] = inScript(setScriptClass(SCRIPT_CLASSES[i]!));
    // Shift+digit arrives as the shifted character on most layouts.
    keys[`Shift-Mod-${'!@#$%^'[i]}`] = inScript(setScriptClass(SCRIPT_CLASSES[i]!));
  });
  return [history(), smartTypingPlugin(options.smartQuotes), keymap(keys), keymap(baseKeymap)];
}

/** Whether a mark is on at the caret or across the selection (for the toolbar's pressed buttons). */
export function markActive(state: EditorState, name: 'strong' | 'em' | 'underline'): boolean {
  const type = marks[name]!;
  const { from, to, empty, $from } = state.selection;
  if (empty) return Boolean(type.isInSet(state.storedMarks ?? $from.marks()));
  return state.doc.rangeHasMark(from, to, type);
}

export function blockKind(state: EditorState): 'p' | 'h1' | 'h2' | 'h3' | 'other' {
  const parent = state.selection.$from.parent;
  if (parent.type === nodes['paragraph']) return 'p';
  if (parent.type === nodes['heading']) {
    const level = parent.attrs['level'] as number;
    return level === 1 ? 'h1' : level === 2 ? 'h2' : level === 3 ? 'h3' : 'other';
  }
  return 'other';
}
