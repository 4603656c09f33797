import { shallowEqual, useStoreSelector } from '../frame/store';
import { setStorageFull, setWriteFailure, type PlannerState, type PlannerStore } from './store/plannerStore';
import { StorageFullNotice, WriteFailedNotice } from './store/StorageFullNotice';
import { ShortcutsDialog, type ShortcutEditorStore } from './shortcuts/ShortcutsDialog';
import { WelcomeScreen } from './WelcomeScreen';
import { HistoryPanels } from './history/HistoryPanels';
import type { HistoryServices } from './history/install';
import { FilesDialogs, FilesToolbar } from './files/FilesLayer';
import type { FilesUi } from './files/install';
import { BoardArea } from './board/BoardArea';
import type { BoardServices } from './board/install';
import { ExportLayer } from './export/ExportLayer';
import type { ExportServices } from './export/install';
import { ScrivenerImportLayer } from './import/ScrivenerDialog';
import type { ImportsUi } from './import/install';
import { CollabDialogs } from './collab/CollabDialogs';
import type { CollabUi } from './collab/install';

export interface PlannerLayers {
  files?: FilesUi;
  history?: HistoryServices;
  board?: BoardServices;
  imports?: ImportsUi;
  collab?: CollabUi;
  exports?: ExportServices;
}

// The page redraws only for what it shows itself; the board and panels read their own parts.
const selectPage = (s: PlannerState) => ({ noProject: s.project === null, loading: s.loading, openedDocument: s.openedDocument, notice: s.notice, storageFull: s.storageFull, writeFailure: s.writeFailure });

export function PlannerPage({ store, shortcuts, files, history, board, imports, collab, exports }: { store: PlannerStore; shortcuts: ShortcutEditorStore } & PlannerLayers) {
  const state = useStoreSelector(store, selectPage, shallowEqual);
  return (
    <div id="planner-root" className="planner">
      {board ? (
        <BoardArea store={store} services={board} fileMenu={files && <FilesToolbar ui={files} planner={store} />} />
      ) : (
        files && <FilesToolbar ui={files} planner={store} />
      )}
      {state.noProject && !state.loading && <WelcomeScreen openedDocument={state.openedDocument} notice={state.notice} />}
      <StorageFullNotice shown={state.storageFull} onClose={() => store.update((s) => setStorageFull(s, false))} />
      <WriteFailedNotice file={state.writeFailure} onClose={() => store.update((s) => setWriteFailure(s, null))} />
      <ShortcutsDialog store={shortcuts} />
      {history && <HistoryPanels store={store} services={history} />}
      {imports && <ScrivenerImportLayer commands={imports.commands} />}
      {collab && <CollabDialogs ui={collab} />}
      {files && <FilesDialogs ui={files} />}
      {exports && <ExportLayer services={exports} />}
    </div>
  );
}
