// Plants and payoffs as a planner feature: the side panel and its toolbar
// button, the menu commands, quick-add and the plant parts of the cards.
import type { Feature } from '../feature';
import { SideDock, useSidePanelOpen } from '../arcs/SideDock';
import { installPlants, PANEL_ID } from './install';
import { PlantIcon } from './PlantIcon';
import { PANEL_TEXT, PlantPayoffPanel } from './PlantPayoffPanel';
import './plants.css';

const plants: Feature = {
  id: 'plants',
  install(ctx) {
    const services = installPlants(ctx.store, { openArc: (id) => void ctx.actions.run('view-arc', `plantPayoffs:${id}`) });
    const panelServices = {
      close: services.closePanel,
      viewArcs: () => void ctx.actions.run('view-arcs'),
      viewPath: (id: string) => void ctx.actions.run('view-arc', `plantPayoffs:${id}`),
    };
    return {
      panels: [
        {
          id: PANEL_ID,
          View: () => (
            <SideDock id={PANEL_ID}>
              <PlantPayoffPanel store={ctx.store} view={services.view} services={panelServices} />
            </SideDock>
          ),
          button: {
            label: 'Plant & Payoff',
            title: 'Open Plant & Payoff',
            openTitle: PANEL_TEXT.close,
            Icon: PlantIcon,
            action: 'view-pp',
            useOpen: () => useSidePanelOpen(PANEL_ID),
          },
        },
      ],
      actions: services.actions,
      stop: services.stop,
    };
  },
};

export default plants;
