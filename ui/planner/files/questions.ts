// The unsaved-changes questions, their exact texts and answers.

export type QuestionKind = 'replace' | 'close' | 'window';
/** cancel: stop; discard: go on without saving; save: save first, then go on. */
export type Answer = 'cancel' | 'discard' | 'save';

export interface Question {
  kind: QuestionKind;
  title: string;
  message: string;
  /** In the order shown, left to right. */
  buttons: { answer: Answer; label: string }[];
}

export const UNSAVED_TITLE = 'Unsaved Changes';

export const QUESTIONS: Record<QuestionKind, Question> = {
  replace: {
    kind: 'replace',
    title: UNSAVED_TITLE,
    message: 'Your project has unsaved changes. Opening a new file will discard them unless you save first.',
    buttons: [
      { answer: 'cancel', label: 'Cancel' },
      { answer: 'discard', label: 'Open without Saving' },
      { answer: 'save', label: 'Save & Open' },
    ],
  },
  close: {
    kind: 'close',
    title: UNSAVED_TITLE,
    message: 'Your project has unsaved changes. Close without saving?',
    buttons: [
      { answer: 'cancel', label: 'Cancel' },
      { answer: 'discard', label: 'Close without Saving' },
      { answer: 'save', label: 'Save & Close' },
    ],
  },
  window: {
    kind: 'window',
    title: UNSAVED_TITLE,
    message: 'Your project has unsaved changes. Save to a .vlpf file before closing?',
    buttons: [
      { answer: 'discard', label: 'Close without Saving' },
      { answer: 'cancel', label: 'Cancel' },
      { answer: 'save', label: 'Save & Close' },
    ],
  },
};

export const INVALID_FILE = 'Invalid .vlpf file.';
export const UNREADABLE_FILE = 'Failed to open file. It may be corrupted or from an incompatible version.';

/** The message the writer sees when a file cannot be opened: only these two. */
export function openFailureMessage(error: unknown): string {
  const text = error instanceof Error ? error.message : String(error);
  return text === INVALID_FILE ? INVALID_FILE : UNREADABLE_FILE;
}

export const PROJECT_FILTER = { name: 'Scene Planner Project', extensions: ['vlpf'] };
