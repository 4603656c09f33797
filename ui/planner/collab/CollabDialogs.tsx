import type { CollabUi } from './install';
import { MergeDialog } from './MergeDialog';
import { SaveCollabDialog } from './SaveCollabDialog';

/** The collaboration dialogs, over everything. */
export function CollabDialogs({ ui }: { ui: CollabUi }) {
  return (
    <>
      <SaveCollabDialog commands={ui.commands} />
      <MergeDialog commands={ui.commands} />
    </>
  );
}
