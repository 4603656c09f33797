// The sprint as the manuscript editor's footer shows it; the page's one engine
// drives it, so the bar and the footer never disagree.
import { useStore, useStoreSelector } from '../../frame/store';
import type { PlannerStore } from '../store/plannerStore';
import { clockText as clock, wordsInSprint } from './engine';
import { sprints, type SprintRuntime } from './runtime';
import { PHASE_NAMES, SPRINT_TEXT } from './texts';
import './sprints.css';

/** The editor's sprint footer: start, or the phase, time left, pause, stop and the sprint's words. */
export function SprintFooterOf({ runtime, planner }: { runtime: SprintRuntime; planner: PlannerStore }) {
  const s = useStore(runtime.state);
  const words = useStoreSelector(planner, () => (s.phase === 'idle' ? 0 : runtime.boardWords()));
  if (s.phase === 'idle')
    return (
      <button type="button" className="ed-tool ed-tool--wide" onClick={runtime.start}>
        {SPRINT_TEXT.editorStart}
      </button>
    );
  const inSprint = wordsInSprint(s, words);
  const reached = s.goalWords !== null && inSprint >= s.goalWords;
  const canStop = !(s.phase === 'work' && s.locked);
  return (
    <span className="sp-foot" data-testid="sprint-footer">
      <span className="sp-foot-phase">{s.paused ? 'Paused' : PHASE_NAMES[s.phase]}</span>
      <span className="sp-foot-time">{clock(s.secondsLeft)}</span>
      {(s.phase === 'work' || s.phase === 'break') && (
        <button type="button" className="ed-tool ed-tool--wide" onClick={runtime.togglePause}>
          {s.paused ? SPRINT_TEXT.resume : SPRINT_TEXT.pause}
        </button>
      )}
      {canStop && (
        <button type="button" className="ed-tool ed-tool--wide" onClick={runtime.stopFromEditor}>
          {SPRINT_TEXT.editorStop}
        </button>
      )}
      <span className="sp-foot-words" data-testid="sprint-words">
        {SPRINT_TEXT.sprintWords} {inSprint}
        {s.goalWords !== null && (
          <>
            {` / ${s.goalWords}`}
            <span className="sp-foot-bar" aria-hidden="true">
              <span style={{ width: `${Math.min(100, (inSprint / s.goalWords) * 100)}%`, background: reached ? '#10b981' : undefined }} />
            </span>
          </>
        )}
      </span>
    </span>
  );
}


/** The footer of this page's engine; nothing when the sprint feature is not installed. */
export function SprintFooter({ planner }: { planner: PlannerStore }) {
  const runtime = useStore(sprints);
  return runtime ? <SprintFooterOf runtime={runtime} planner={planner} /> : null;
}
