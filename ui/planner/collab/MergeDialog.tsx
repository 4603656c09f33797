import { useId } from 'react';
import { ModalDialog } from '../../frame/ModalDialog';
import { useStore } from '../../frame/store';
import type { CollabCommands, MergeDialogState } from './commands';
import { BADGE_LEGEND, badgeOf, conflictWarning, groupItems, mergeButtonLabel, secondLine, type Badge, type ChangeItem } from './mergeView';
import './collab.css';

type Review = Extract<MergeDialogState, { step: 'review' }>;

function BadgeTag({ badge }: { badge: Badge }) {
  return <span className={`cl-badge cl-badge--${badge.toLowerCase()}`}>{badge}</span>;
}

const CONFLICT_NOTE = "You changed these scenes after your collaborator's copy was made. Ticking this puts their version over yours.";

function Item({ item, ticked, disabled, onToggle }: { item: ChangeItem; ticked: boolean; disabled: boolean; onToggle: () => void }) {
  const lineId = useId();
  const line = secondLine(item);
  const conflict = item.conflict === true;
  return (
    <li className={conflict ? 'cl-item cl-item--conflict' : 'cl-item'} data-kind={item.kind} data-conflict={conflict || undefined}>
      <label className="cl-item-main">
        <input type="checkbox" checked={ticked} disabled={disabled} onChange={onToggle} aria-describedby={line || conflict ? lineId : undefined} />
        <BadgeTag badge={badgeOf(item)} />
        <span className="cl-item-label">{item.label}</span>
        {conflict && <span className="cl-conflict-tag">Conflict</span>}
      </label>
      {(line || conflict) && (
        <div id={lineId} className="cl-item-lines">
          {line && <p className="cl-item-line">{line}</p>}
          {conflict && <p className="cl-item-conflict">{CONFLICT_NOTE}</p>}
        </div>
      )}
    </li>
  );
}

function ReviewBody({ state, commands }: { state: Review; commands: CollabCommands }) {
  const { collaborator } = state;
  return (
    <div className="cl-review">
      <div className="cl-review-head">
        <h3 className="cl-review-title">Changes by {collaborator.name}</h3>
        {collaborator.sessionNotes && (
          <figure className="cl-note">
            <figcaption>Note from {collaborator.name}</figcaption>
            <blockquote>{collaborator.sessionNotes}</blockquote>
          </figure>
        )}
        <div className="cl-legend-row">
          <ul className="cl-legend" aria-label="Badges">
            {BADGE_LEGEND.map(({ badge, meaning }) => (
              <li key={badge}>
                <BadgeTag badge={badge} />
                <span>{meaning}</span>
              </li>
            ))}
          </ul>
          <div className="cl-select">
            <button type="button" className="cl-link" onClick={commands.selectAll} disabled={state.applying}>
              Select all
            </button>
            <span aria-hidden="true">·</span>
            <button type="button" className="cl-link" onClick={commands.selectNone} disabled={state.applying}>
              None
            </button>
          </div>
        </div>
      </div>
      {groupItems(state.items).map((group) => (
        <section key={group.title} className="cl-group" aria-label={group.title}>
          <h4 className="cl-group-title">{group.title}</h4>
          {group.intro && <p className="cl-group-intro">{group.intro}</p>}
          {group.sections.map((section, i) => (
            <div key={i} className="cl-section">
              {section.intro && <p className="cl-section-intro">{section.intro}</p>}
              <ul className="cl-items">
                {section.items.map((item) => (
                  <Item key={item.id} item={item} ticked={state.ticked.includes(item.id)} disabled={state.applying} onToggle={() => commands.toggle(item.id)} />
                ))}
              </ul>
            </div>
          ))}
        </section>
      ))}
      {state.error && (
        <p className="vl-modal-error" role="alert">
          {state.error}
        </p>
      )}
    </div>
  );
}

function Spinner() {
  return <span className="vl-spinner" aria-hidden="true" />;
}

/** "Merge Story": choose a collaborator's file, review what it brings, merge the ticked items. */
export function MergeDialog({ commands }: { commands: CollabCommands }) {
  const state = useStore(commands.mergeDialog);
  if (!state) return null;
  const busy = state.step === 'reading' || (state.step === 'review' && state.applying);
  const close = (
    <button type="button" className="vl-button" onClick={commands.closeMerge} disabled={busy}>
      {state.step === 'empty' ? 'Close' : 'Cancel'}
    </button>
  );
  let footer = close;
  if (state.step === 'review') {
    const warning = conflictWarning(state.items, state.ticked);
    footer = (
      <>
        <div className="cl-foot-text">
          <span>ADD and UPDATE never delete your existing data.</span>
          {warning && (
            <span className="cl-foot-warning" role="status">
              {warning}
            </span>
          )}
        </div>
        {close}
        <button type="button" className="vl-button vl-button--primary" disabled={state.ticked.length === 0 || state.applying} onClick={() => void commands.merge()}>
          {mergeButtonLabel(state.ticked.length)}
        </button>
      </>
    );
  }
  return (
    // The list is a dialog of its own: focus moves into it when it replaces the file chooser.
    <ModalDialog key={state.step === 'review' ? 'review' : 'start'} title="Merge Story" size={state.step === 'review' ? 'wide' : 'narrow'} busy={busy} testId="merge-dialog" onClose={commands.closeMerge} footer={footer}>
      {state.step === 'choose' && (
        <div className="cl-choose">
          <p>Choose a collaboration .vlpf file to compare against your current project.</p>
          <button type="button" className="vl-button vl-button--primary" data-autofocus onClick={() => void commands.chooseMergeFile()}>
            Choose File...
          </button>
          {state.error && (
            <p className="vl-modal-error" role="alert">
              {state.error}
            </p>
          )}
        </div>
      )}
      {state.step === 'reading' && (
        <p className="cl-status" role="status">
          <Spinner />
          Reading file...
        </p>
      )}
      {state.step === 'empty' && <p className="cl-status">No changes detected — this file matches your current project.</p>}
      {state.step === 'review' && <ReviewBody state={state} commands={commands} />}
    </ModalDialog>
  );
}
