// "Move card to board": pick one of the other boards, then see what travels
// with the scene and what stays before confirming.
import { useState } from 'react';
import { announce } from '../../frame/announcer';
import { focusAfterDraw } from './boardNav';
import { ModalDialog } from '../../frame/ModalDialog';
import { shallowEqual, useStoreSelector } from '../../frame/store';
import { activeBoard } from '../model/project';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import * as cmd from './commands';
import { boardView } from './viewState';
import { MOVE_TEXT, moveSummary, sceneTitle } from './moveToBoard';
import { sceneCount } from './texts';

const selectMove = (s: PlannerState) => ({ project: s.project, slot: boardView(s).movingSlot });

export function MoveToBoardDialog({ store }: { store: PlannerStore }) {
  const { project, slot } = useStoreSelector(store, selectMove, shallowEqual);
  const [targetId, setTargetId] = useState<string | null>(null);
  if (!project || slot === null) return null;
  const source = activeBoard(project);
  const close = (): void => {
    setTargetId(null);
    store.update(cmd.closeMoveToBoard);
  };
  const target = targetId === null ? null : (project.planners.find((b) => b.id === targetId) ?? null);

  if (!target) {
    const others = project.planners.filter((b) => b.id !== source.id);
    return (
      <ModalDialog
        key="pick"
        title={MOVE_TEXT.title}
        subtitle={sceneTitle(source, slot)}
        size="narrow"
        testId="move-to-board"
        onClose={close}
        footer={
          <button type="button" className="vl-button" onClick={close}>
            {MOVE_TEXT.cancel}
          </button>
        }
      >
        <ul className="bd-move-boards">
          {others.map((b, k) => (
            <li key={b.id}>
              <button type="button" className="bd-move-board" data-autofocus={k === 0 || undefined} onClick={() => setTargetId(b.id)}>
                <span className="bd-move-board-name">{b.name}</span>
                <span className="bd-count">{sceneCount(b.slotIds.filter((c) => c != null).length)}</span>
              </button>
            </li>
          ))}
        </ul>
      </ModalDialog>
    );
  }

  const summary = moveSummary(project, source, slot, target.name);
  return (
    <ModalDialog
      key="confirm"
      title={summary.question}
      size="narrow"
      testId="move-to-board"
      onClose={close}
      footer={
        <>
          <button type="button" className="vl-button" onClick={close}>
            {MOVE_TEXT.cancel}
          </button>
          <button
            type="button"
            className="vl-button vl-button--primary"
            data-autofocus
            onClick={() => {
              setTargetId(null);
              store.update((s) => cmd.moveToBoardCommand(s, target.id));
              announce(`Moved ${source.titles[slot] ? `“${source.titles[slot]}”` : 'the card'} to ${target.name}`);
              // The card's button went with the card: the keyboard stays on the place it left.
              focusAfterDraw(() => document.getElementById(`scene-card-${slot}`));
            }}
          >
            {MOVE_TEXT.ok}
          </button>
        </>
      }
    >
      <p className="bd-move-message">{summary.message}</p>
      <h3 className="bd-move-heading">{MOVE_TEXT.transfersHeading}</h3>
      <ul className="bd-move-list">
        {summary.transfers.map((line) => (
          <li key={line}>{line}</li>
        ))}
      </ul>
      {summary.leftBehind.length > 0 && (
        <>
          <h3 className="bd-move-heading">{MOVE_TEXT.leftBehindHeading}</h3>
          <ul className="bd-move-list bd-move-list--behind">
            {summary.leftBehind.map((line) => (
              <li key={line}>{line}</li>
            ))}
          </ul>
        </>
      )}
    </ModalDialog>
  );
}
