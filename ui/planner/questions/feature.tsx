// Story questions as a planner feature: the side panel and its toolbar button,
// the quick-add dialog, the menu commands and the question parts of the cards.
import type { Feature } from '../feature';
import { QuickAddDialog } from '../arcs/QuickAddDialog';
import { SideDock, useSidePanelOpen } from '../arcs/SideDock';
import { installQuestions, PANEL_ID } from './install';
import { QuestionIcon } from './QuestionIcon';
import { PANEL_TEXT, StoryQuestionsPanel } from './StoryQuestionsPanel';
import './questions.css';

const questions: Feature = {
  id: 'questions',
  install(ctx) {
    const services = installQuestions(ctx.store);
    const panelServices = {
      close: services.closePanel,
      // The Arcs overlay answers this when it is there.
      viewArcs: () => void ctx.actions.run('view-arcs'),
    };
    return {
      layer: QuickAddDialog,
      panels: [
        {
          id: PANEL_ID,
          View: () => (
            <SideDock id={PANEL_ID}>
              <StoryQuestionsPanel store={ctx.store} view={services.view} services={panelServices} canViewArcs={() => ctx.actions.has('view-arcs')} />
            </SideDock>
          ),
          button: {
            label: 'Story Questions',
            title: 'Open Story Questions',
            openTitle: PANEL_TEXT.close,
            Icon: QuestionIcon,
            action: 'view-sq',
            useOpen: () => useSidePanelOpen(PANEL_ID),
          },
        },
      ],
      actions: services.actions,
      stop: services.stop,
    };
  },
};

export default questions;
