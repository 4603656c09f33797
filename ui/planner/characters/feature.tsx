// The Character Engine as a planner feature: the side panel and its toolbar
// button, the canvas, the quick-add dialog and the Characters menu's commands.
import type { Feature } from '../feature';
import { OPEN_SCENE_ACTION } from '../editor/feature';
import { SideDock, useSidePanelOpen } from '../arcs/SideDock';
import { CharacterCanvas } from './CharacterCanvas';
import { CharacterEngine, CharacterIcon, type EngineServices } from './CharacterEngine';
import { installCharacters, PANEL_ID } from './install';
import './characters.css';

const characters: Feature = {
  id: 'characters',
  install(ctx) {
    const services = installCharacters(ctx.store);
    const engineServices: EngineServices = {
      close: () => services.show('closed'),
      openCanvas: () => services.setView((v) => ({ ...v, canvas: true })),
      openScene: (slot) => void ctx.actions.run(OPEN_SCENE_ACTION, `${slot}:-1`),
      writes: services.writes,
    };
    return {
      // The quick-add dialog is the one the story questions draw for every kind.
      layer: () => <CharacterCanvas store={ctx.store} services={engineServices} />,
      panels: [
        {
          id: PANEL_ID,
          View: () => (
            <SideDock id={PANEL_ID}>
              <CharacterEngine store={ctx.store} services={engineServices} />
            </SideDock>
          ),
          button: {
            label: 'Characters',
            title: 'Open Character Engine',
            openTitle: 'Close Character Engine',
            Icon: CharacterIcon,
            action: 'char-engine',
            useOpen: () => useSidePanelOpen(PANEL_ID),
          },
        },
      ],
      actions: services.actions,
      stop: services.stop,
    };
  },
};

export default characters;
