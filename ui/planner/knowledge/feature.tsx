// Story knowledge as a planner feature: the side panel and its toolbar button,
// the menu commands, quick-add and the knowledge chips of the cards.
import type { Feature } from '../feature';
import { SideDock, useSidePanelOpen } from '../arcs/SideDock';
import { installKnowledge, PANEL_ID } from './install';
import { KnowledgeIcon } from './KnowledgeIcon';
import { PANEL_TEXT, StoryKnowledgePanel } from './StoryKnowledgePanel';

const knowledge: Feature = {
  id: 'knowledge',
  install(ctx) {
    const services = installKnowledge(ctx.store, { openArc: (id) => void ctx.actions.run('view-arc', `knowledgeItems:${id}`) });
    const panelServices = { close: services.closePanel, viewArcs: () => void ctx.actions.run('view-arcs'), commitName: services.commitName };
    return {
      panels: [
        {
          id: PANEL_ID,
          View: () => (
            <SideDock id={PANEL_ID}>
              <StoryKnowledgePanel store={ctx.store} view={services.view} services={panelServices} />
            </SideDock>
          ),
          button: { label: 'Story Knowledge', title: 'Open Story Knowledge', openTitle: PANEL_TEXT.close, Icon: KnowledgeIcon, action: 'view-kn', useOpen: () => useSidePanelOpen(PANEL_ID) },
        },
      ],
      actions: services.actions,
      stop: services.stop,
    };
  },
};

export default knowledge;
