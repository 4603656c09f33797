import { useId } from 'react';
import { ModalDialog } from '../../frame/ModalDialog';
import { useStore } from '../../frame/store';
import type { CollabCommands } from './commands';
import './collab.css';

/** "Save for Collaboration": who is sending the copy, and what changed. */
export function SaveCollabDialog({ commands }: { commands: CollabCommands }) {
  const state = useStore(commands.saveDialog);
  const formId = useId();
  const nameId = useId();
  const notesId = useId();
  if (!state) return null;
  const blank = state.name.trim() === '';
  return (
    <ModalDialog
      title="Save for Collaboration"
      subtitle="Your name and notes travel with the file so collaborators know what you changed."
      size="narrow"
      busy={state.saving}
      testId="collab-save-dialog"
      onClose={commands.closeSave}
      footer={
        <>
          <button type="button" className="vl-button" onClick={commands.closeSave} disabled={state.saving}>
            Cancel
          </button>
          <button type="submit" form={formId} className="vl-button vl-button--primary" disabled={blank || state.saving}>
            Save File…
          </button>
        </>
      }
    >
      <form
        id={formId}
        className="cl-form"
        onSubmit={(e) => {
          e.preventDefault();
          void commands.save();
        }}
      >
        <label className="cl-field-label" htmlFor={nameId}>
          Your name
        </label>
        <input
          id={nameId}
          className="cl-input"
          data-autofocus
          autoComplete="name"
          placeholder="e.g. Maya"
          value={state.name}
          disabled={state.saving}
          onChange={(e) => commands.editSave({ name: e.currentTarget.value })}
        />
        <label className="cl-field-label" htmlFor={notesId}>
          Session notes <span className="cl-optional">(optional)</span>
        </label>
        <textarea
          id={notesId}
          className="cl-input cl-textarea"
          rows={3}
          placeholder="e.g. Rewrote the market chase in Act 2 and added Inspector Hale."
          value={state.notes}
          disabled={state.saving}
          onChange={(e) => commands.editSave({ notes: e.currentTarget.value })}
        />
        {state.error && (
          <p className="vl-modal-error" role="alert">
            {state.error}
          </p>
        )}
      </form>
    </ModalDialog>
  );
}
