// The manuscript editor as a planner feature: the modal over the board, the
// action the board's cards open it with. The menu's language choice belongs to
// the spelling-language feature.
import type { Feature } from '../feature';
import { EditorController } from './controller';
import { SceneEditor } from './SceneEditor';
import { createSpellChecker } from './spell/spellChecker';

/** The board asks the editor to open (slot, stack) with this action's detail "slot:stack". */
export const OPEN_SCENE_ACTION = 'editor-open';

export function parseOpenDetail(detail: string | undefined): { slot: number; stack: number } | null {
  const m = /^(\d+):(-1|\d+)$/.exec(detail ?? '');
  return m ? { slot: Number(m[1]), stack: Number(m[2]) } : null;
}

const editor: Feature = {
  id: 'editor',
  install(ctx) {
    const ports = { store: ctx.store, kv: ctx.kv, appData: ctx.appData, spell: createSpellChecker(ctx.kv) };
    const controller = new EditorController(ports);
    // Split View's second scene: an editor of its own, written back the same way.
    const split = new EditorController(ports, 'vl-spell-split');
    return {
      layer: () => <SceneEditor controller={controller} split={split} store={ctx.store} />,
      actions: [
        {
          id: OPEN_SCENE_ACTION,
          perform: (_c, detail) => {
            const place = parseOpenDetail(detail);
            if (place) controller.open(place);
          },
        },
      ],
      stop: () => {
        split.stop();
        controller.stop();
      },
    };
  },
};

export default editor;
