// The small modal of "New Story Question" (and the other quick-add kinds): one
// field, "Cancel" and "Add". Escape, "Cancel" and a click outside close it and
// forget the text.
import { useState } from 'react';
import { ModalDialog } from '../../frame/ModalDialog';
import { useStore } from '../../frame/store';
import { closeQuickAdd, QUICK_ADD_TEXT, quickAddOpen, submitQuickAdd } from './quickAdd';

export function QuickAddDialog() {
  const kind = useStore(quickAddOpen);
  const [text, setText] = useState('');
  if (kind === null) return null;
  const texts = QUICK_ADD_TEXT[kind];
  const close = (): void => {
    setText('');
    closeQuickAdd();
  };
  const add = (): void => {
    if (submitQuickAdd(kind, text)) setText('');
  };
  return (
    <ModalDialog
      title={texts.title}
      size="narrow"
      testId="quick-add"
      onClose={close}
      footer={
        <>
          <button type="button" className="vl-button" onClick={close}>
            Cancel
          </button>
          <button type="button" className="vl-button vl-button--primary" onClick={add}>
            Add
          </button>
        </>
      }
    >
      <input
        className="arc-input arc-quick-input"
        data-autofocus
        aria-label={texts.placeholder}
        placeholder={texts.placeholder}
        value={text}
        onChange={(e) => setText(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter') {
            e.preventDefault();
            add();
          }
        }}
      />
    </ModalDialog>
  );
}
