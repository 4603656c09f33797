// The Character Engine in the page: its side panel and engine states, the
// quick-add kind, the Characters menu's commands, the delayed writes of notes
// and bios, and focusing a character from elsewhere.
import { menuAction, type PlannerAction } from '../actions';
import type { PlannerStore } from '../store/plannerStore';
import { viewOf, withView } from '../store/views';
import { addCharacterCommand, setBioFieldCommand, setRecordCommand } from './commands';
import { wireEngine, type EngineState } from './engineWiring';
import { bindRecordWrites, type RecordWrites } from './recordWrites';
import { CHARACTER_VIEW, closedView, type CharacterView } from './viewState';

export const PANEL_ID = 'character-engine';

export interface CharacterServices {
  actions: PlannerAction[];
  writes: RecordWrites;
  state(): EngineState;
  show(state: EngineState): void;
  setView(f: (v: CharacterView) => CharacterView): void;
  stop(): void;
}

const hasProject = (s: { project: unknown }): boolean => s.project !== null;

export function installCharacters(store: PlannerStore, options: { enforceMinWidth?: (width: number) => unknown } = {}): CharacterServices {
  const setView = (f: (v: CharacterView) => CharacterView): void => store.update((s) => withView(s, CHARACTER_VIEW, f(viewOf(s, CHARACTER_VIEW))));
  const engine = wireEngine(store, CHARACTER_VIEW, {
    panelId: PANEL_ID,
    quickAdd: 'character',
    add: (name) => store.update((s) => addCharacterCommand(s, name)),
    closed: closedView,
    enforceMinWidth: options.enforceMinWidth,
  });
  const records = bindRecordWrites(store, (w) => {
    store.update((s) => (w.field === 'charNotes' ? setRecordCommand(s, 'charNotes', w.name, w.value) : setBioFieldCommand(s, w.name, w.field.slice('charBios.'.length), w.value)));
  });
  const actions: PlannerAction[] = [
    // The menu's item opens the engine narrow; the toolbar's opens it wide.
    menuAction('host-char-profiles', () => engine.show(engine.state() === 'closed' ? 'partial' : 'closed'), { enabled: hasProject }),
    menuAction(
      'host-char-profiles-full',
      () => {
        engine.show(engine.state() === 'full' ? 'full' : 'partial');
        setView((v) => ({ ...v, canvas: true }));
      },
      { enabled: hasProject },
    ),
    menuAction('host-add-character', () => engine.openQuickAdd(), { enabled: hasProject }),
    { id: 'char-engine', enabled: hasProject, perform: () => engine.show(engine.state() === 'closed' ? 'full' : 'closed') },
    {
      id: 'focus-character',
      enabled: hasProject,
      perform: (_ctx, name) => {
        if (!name) return;
        engine.show('full');
        setView((v) => ({ ...v, wide: true, chosen: name }));
      },
    },
  ];
  return {
    actions,
    writes: records.writes,
    state: engine.state,
    show: engine.show,
    setView,
    stop() {
      records.stop();
      engine.stop();
    },
  };
}
