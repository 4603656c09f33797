// The board as a planner feature: the board itself, its part of the toolbar,
// the navigation menu and the board's menu commands.
import { TOOLBAR_ORDER, type Feature } from '../feature';
import { BoardArea } from './BoardArea';
import { installBoard } from './install';
import { defaultNavigation, NavigationMenu, type NavigationServices } from './NavigationMenu';
import { BoardControls, SkipToBoard } from './Toolbar';

const board: Feature = {
  id: 'board',
  install(ctx) {
    const services = installBoard(ctx.store, { run: (id, detail) => void ctx.actions.run(id, detail), has: (id) => ctx.actions.has(id), startedFresh: ctx.files.commands.forgetFile });
    // The menu's choices run the same actions as the native menu.
    const navigation: NavigationServices = { ...defaultNavigation, toggleTheme: () => void ctx.actions.run('toggle-dark-mode') };
    return {
      layer: () => <BoardArea store={ctx.store} services={services} />,
      toolbarItems: [
        { id: 'skip-to-board', order: TOOLBAR_ORDER.skipToBoard, Component: SkipToBoard },
        { id: 'navigation', order: TOOLBAR_ORDER.navigation, Component: () => <NavigationMenu services={navigation} /> },
        { id: 'board', order: TOOLBAR_ORDER.boards, Component: () => <BoardControls store={ctx.store} services={services} /> },
      ],
      actions: services.actions,
      stop: services.stop,
    };
  },
};

export default board;
