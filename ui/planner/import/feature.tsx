// Imports as a planner feature: outlines and Scrivener projects.
import type { Feature } from '../feature';
import { installImports } from './install';
import { ScrivenerImportLayer } from './ScrivenerDialog';

const imports: Feature = {
  id: 'imports',
  install(ctx) {
    const ui = installImports({ files: ctx.files.commands, kv: ctx.kv });
    return { layer: () => <ScrivenerImportLayer commands={ui.commands} />, actions: ui.actions, stop: () => undefined };
  },
};

export default imports;
