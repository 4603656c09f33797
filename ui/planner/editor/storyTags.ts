// Wrapping a selection in a story tag, and listing the tags of a text.
import type { Node as PmNode } from 'prosemirror-model';
import type { EditorState, Transaction } from 'prosemirror-state';
import { sceneSchema, type StoryTagAttrs } from './schema';

/**
 * The transaction that tags the words between `from` and `to`; null when the
 * selection cannot be wrapped (it is empty or crosses a paragraph boundary).
 */
export function wrapInStoryTag(state: EditorState, from: number, to: number, attrs: StoryTagAttrs): Transaction | null {
  if (from >= to) return null;
  const $from = state.doc.resolve(from);
  const $to = state.doc.resolve(to);
  if (!$from.sameParent($to) || !$from.parent.isTextblock) return null;
  return state.tr.addMark(from, to, sceneSchema.marks['story_tag']!.create(attrs));
}

export interface ListedTag extends StoryTagAttrs {
  text: string;
}

/** The story tags of a document, in order, each once (by instance), with the first 70 characters of its words. */
export function listTags(doc: PmNode): ListedTag[] {
  const byInstance = new Map<string, ListedTag>();
  doc.descendants((node) => {
    if (!node.isText) return true;
    for (const mark of node.marks) {
      if (mark.type.name !== 'story_tag') continue;
      const a = mark.attrs as StoryTagAttrs;
      const key = a.iid || `${a.type}:${a.id}:${byInstance.size}`;
      const known = byInstance.get(key);
      if (known) known.text = (known.text + (node.text ?? '')).slice(0, 70);
      else byInstance.set(key, { ...a, type: a.type || 'sq', color: a.color || '#6b7280', text: (node.text ?? '').slice(0, 70) });
    }
    return true;
  });
  return [...byInstance.values()];
}
