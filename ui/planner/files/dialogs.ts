// The page's own asynchronous dialogs: a question answered by a button, and the
// starter chooser. Each is a store holding what is shown and the function that
// settles the waiting promise; the React components only render them.
import { createStore, type Store } from '../../frame/store';
import { QUESTIONS, type Answer, type Question, type QuestionKind } from './questions';
import type { Starter } from './starters';

export interface PendingQuestion {
  question: Question;
  answer(answer: Answer): void;
}

export interface PendingStarter {
  choose(starter: Starter | null): void;
}

export interface FileDialogs {
  question: Store<PendingQuestion | null>;
  starter: Store<PendingStarter | null>;
  ask(kind: QuestionKind): Promise<Answer>;
  chooseStarter(): Promise<Starter | null>;
}

export function createFileDialogs(): FileDialogs {
  const question = createStore<PendingQuestion | null>(null);
  const starter = createStore<PendingStarter | null>(null);
  return {
    question,
    starter,
    ask(kind) {
      return new Promise<Answer>((resolve) => {
        // A question still open is answered "Cancel" before the next one shows.
        question.getState()?.answer('cancel');
        const pending: PendingQuestion = {
          question: QUESTIONS[kind],
          answer(answer) {
            question.update((current) => (current === pending ? null : current));
            resolve(answer);
          },
        };
        question.update(() => pending);
      });
    },
    chooseStarter() {
      return new Promise<Starter | null>((resolve) => {
        starter.getState()?.choose(null);
        const pending: PendingStarter = {
          choose(chosen) {
            starter.update((current) => (current === pending ? null : current));
            resolve(chosen);
          },
        };
        starter.update(() => pending);
      });
    },
  };
}
