import { useId, useRef } from 'react';
import { keepTabInside, useDialogFocus } from '../../frame/dialogFocus';
import type { Store } from '../../frame/store';
import { useStore } from '../../frame/store';
import type { PendingQuestion } from './dialogs';

/** The "Unsaved Changes" question: modal, Escape answers Cancel, "Save & …" has the focus. */
export function UnsavedDialog({ store }: { store: Store<PendingQuestion | null> }) {
  const pending = useStore(store);
  return pending ? <UnsavedQuestion pending={pending} /> : null;
}

/** The open question: the keyboard comes in on "Save & …", stays inside, and goes back where it was. */
function UnsavedQuestion({ pending }: { pending: PendingQuestion }) {
  const titleId = useId();
  const messageId = useId();
  const panel = useRef<HTMLDivElement>(null);
  useDialogFocus(panel);
  const { question, answer } = pending;
  return (
    <div
      className="files-backdrop"
      onKeyDown={(e) => {
        if (e.key === 'Escape') answer('cancel');
        keepTabInside(e, panel.current);
      }}
    >
      <div ref={panel} className="files-dialog files-question" role="alertdialog" aria-modal="true" aria-labelledby={titleId} aria-describedby={messageId} data-testid="unsaved-dialog">
        <h2 id={titleId} className="files-dialog-title">
          {question.title}
        </h2>
        <p id={messageId} className="files-question-text">
          {question.message}
        </p>
        <div className="files-dialog-buttons">
          {question.buttons.map((button) => (
            <button
              key={button.answer}
              type="button"
              data-autofocus={button.answer === 'save' || undefined}
              className={button.answer === 'save' ? 'files-button files-button--primary' : 'files-button'}
              data-answer={button.answer}
              onClick={() => answer(button.answer)}
            >
              {button.label}
            </button>
          ))}
        </div>
      </div>
    </div>
  );
}
