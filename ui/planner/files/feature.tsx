// The project files as a planner feature: the File menu, the menu's file
// commands, the welcome screen's "New Project" (from a starter) and the
// questions the commands ask.
import { menuAction } from '../actions';
import { TOOLBAR_ORDER, type Feature } from '../feature';
import { FilesDialogs, FilesToolbar } from './FilesLayer';

const files: Feature = {
  id: 'files',
  install(ctx) {
    const { commands } = ctx.files;
    return {
      layer: () => <FilesDialogs ui={ctx.files} />,
      toolbarItems: [{ id: 'file-menu', order: TOOLBAR_ORDER.file, Component: () => <FilesToolbar ui={ctx.files} planner={ctx.store} actions={ctx.actions} /> }],
      actions: [
        menuAction('host-file-new', () => commands.newBlank()),
        menuAction('host-file-open', () => commands.open()),
        menuAction('host-file-save', () => commands.save()),
        menuAction('host-file-save-as', () => commands.saveAs()),
        menuAction('host-file-close', () => commands.closeProject()),
        // The welcome screen's and the File menu's "New Project" offer the starters; the native menu's is the blank project.
        { id: 'new-project', perform: () => commands.newFromStarter() },
      ],
      stop: () => undefined,
    };
  },
};

export default files;
