// The sprint control bar above the board, the big clock over the waveform and
// the goal's fireworks.
import { useEffect, useReducer, useState, type ReactNode } from 'react';
import { useStore, useStoreSelector } from '../../frame/store';
import type { PlannerStore } from '../store/plannerStore';
import { waveformShown } from '../analysis/install';
import { DotMatrixClock } from './DotMatrixClock';
import { averageWpm, CHAIN, BREAK_MINUTES, PRESETS, WORK_MINUTES, setBreakMinutes, setChainTotal, setCheckinWords, setGoal, setLocked, setMode, setWorkMinutes, wordsInSprint } from './engine';
import { Fireworks } from './Fireworks';
import { FlameIcon, LockIcon, PauseIcon, PlayIcon } from './icons';
import { QUOTATIONS } from './quotes';
import type { SprintRuntime } from './runtime';
import { PHASE_NAMES, SPRINT_TEXT, sprintsWord } from './texts';
import './sprints.css';

const WAVEFORM = '[data-testid="waveform"]';
const waveformRect = (): DOMRect | null => document.querySelector(WAVEFORM)?.getBoundingClientRect() ?? null;

function NumberField(props: { label: string; value: number | null; min: number; max?: number; placeholder?: string; onCommit: (n: number | null) => void; className?: string }) {
  const [text, setText] = useState(props.value === null ? '' : String(props.value));
  useEffect(() => setText(props.value === null ? '' : String(props.value)), [props.value]);
  const commit = (): void => {
    const n = text.trim() === '' ? null : Number(text);
    props.onCommit(n === null || Number.isFinite(n) ? n : null);
  };
  return (
    <input
      type="number"
      className={`sp-number ${props.className ?? ''}`}
      aria-label={props.label}
      min={props.min}
      max={props.max}
      placeholder={props.placeholder}
      value={text}
      onChange={(e) => setText(e.target.value)}
      onBlur={commit}
      onKeyDown={(e) => e.key === 'Enter' && commit()}
    />
  );
}

function Button({ children, onClick, title, className, disabled, pressed }: { children: ReactNode; onClick: () => void; title?: string; className?: string; disabled?: boolean; pressed?: boolean }) {
  return (
    <button type="button" className={`sp-button ${className ?? ''}`} title={title} disabled={disabled} aria-pressed={pressed} onClick={onClick}>
      {children}
    </button>
  );
}

export function SprintBar({ runtime, planner }: { runtime: SprintRuntime; planner: PlannerStore }) {
  const s = useStore(runtime.state);
  const hasProject = useStoreSelector(planner, (p) => p.project !== null);
  const waveform = useStoreSelector(planner, waveformShown);
  // Board words matter only while a sprint runs; the selector keeps idle typing from redrawing the bar.
  const words = useStoreSelector(planner, () => (s.phase === 'idle' ? 0 : runtime.boardWords()));
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  useEffect(() => {
    window.addEventListener('resize', redraw);
    return () => window.removeEventListener('resize', redraw);
  }, []);
  if (!hasProject) return null;
  const idle = s.phase === 'idle';
  const inSprint = wordsInSprint(s, words);
  const avg = averageWpm(s.log);
  const quote = s.phase === 'break' ? QUOTATIONS[s.quote % QUOTATIONS.length] : undefined;
  const rect = s.open && waveform ? waveformRect() : null;
  const change = runtime.change;
  return (
    <>
      {s.open && (
        <section className={`sp-bar sp-bar--${s.phase}`} aria-label={SPRINT_TEXT.barTitle} data-testid="sprint-bar">
          <div className="sp-row">
            <span className="sp-presets" role="group" aria-label="Preset">
              {PRESETS.map((p) => (
                <Button key={p.key} className={`sp-pill${s.mode === p.key ? ' is-on' : ''}`} pressed={s.mode === p.key} disabled={!idle} onClick={() => change((x) => setMode(x, p.key))}>
                  {p.key === 'custom' ? p.label : `${p.label} ${p.work}m`}
                </Button>
              ))}
            </span>
            {s.mode === 'custom' ? (
              <span className="sp-custom">
                <NumberField label="Work minutes" value={s.workMinutes} min={WORK_MINUTES.min} max={WORK_MINUTES.max} onCommit={(n) => n !== null && change((x) => setWorkMinutes(x, n))} />
                <span>{SPRINT_TEXT.customWork}</span>
                <NumberField label="Break minutes" value={s.breakMinutes} min={BREAK_MINUTES.min} max={BREAK_MINUTES.max} onCommit={(n) => n !== null && change((x) => setBreakMinutes(x, n))} />
                <span>{SPRINT_TEXT.customBreak}</span>
              </span>
            ) : (
              <span className="sp-summary">{`${s.workMinutes}m work · ${s.breakMinutes}m break`}</span>
            )}
            <label className="sp-goal">
              <span>{SPRINT_TEXT.goal}</span>
              {s.phase === 'work' && s.goalWords !== null ? (
                <span className={`sp-goal-count${inSprint >= s.goalWords ? ' is-reached' : ''}`} data-testid="sprint-goal-count">{`${inSprint}/${s.goalWords}`}</span>
              ) : (
                <NumberField label="Goal words" value={s.goalWords} min={1} placeholder={SPRINT_TEXT.goalPlaceholder} onCommit={(n) => change((x) => setGoal(x, n))} />
              )}
            </label>
            <label className="sp-chain">
              <span aria-hidden="true">×</span>
              <NumberField label="Sprints in a chain" value={s.chainTotal} min={CHAIN.min} max={CHAIN.max} onCommit={(n) => n !== null && change((x) => setChainTotal(x, n))} />
              <span>{sprintsWord(s.chainTotal)}</span>
            </label>
            <Button className={`sp-lock${s.locked ? ' is-on' : ''}`} pressed={s.locked} title={s.locked ? SPRINT_TEXT.lockOn : SPRINT_TEXT.lockOff} onClick={() => change((x) => setLocked(x, !x.locked))}>
              <LockIcon locked={s.locked} /> {SPRINT_TEXT.lock}
            </Button>
            {!waveform && <DotMatrixClock seconds={s.secondsLeft} phase={s.phase} paused={s.paused} size="small" />}
            <span className="sp-spacer" />
            {idle && (
              <Button className="sp-start" onClick={runtime.start}>
                {SPRINT_TEXT.start}
              </Button>
            )}
            {(s.phase === 'work' || s.phase === 'break') && (
              <Button onClick={runtime.togglePause}>
                {s.paused ? <PlayIcon /> : <PauseIcon />} {s.paused ? SPRINT_TEXT.resume : SPRINT_TEXT.pause}
              </Button>
            )}
            {s.phase === 'work' && !s.locked && <Button onClick={runtime.abandon}>{SPRINT_TEXT.abandon}</Button>}
            {s.phase === 'break' && <Button onClick={runtime.stop}>{SPRINT_TEXT.end}</Button>}
            {idle && (
              <button type="button" className="sp-close" aria-label={SPRINT_TEXT.close} title={SPRINT_TEXT.close} onClick={runtime.toggleOpen}>
                ×
              </button>
            )}
          </div>
          {s.phase === 'checkin' && (
            <div className="sp-checkin" role="group" aria-label={SPRINT_TEXT.ask}>
              <strong>{SPRINT_TEXT.complete}</strong>
              <span>{SPRINT_TEXT.ask}</span>
              <input
                type="number"
                min={0}
                className="sp-number"
                aria-label={SPRINT_TEXT.ask}
                placeholder={SPRINT_TEXT.checkinPlaceholder}
                value={s.checkinWords}
                onChange={(e) => change((x) => setCheckinWords(x, e.target.value))}
                onKeyDown={(e) => e.key === 'Enter' && runtime.submitCheckin()}
              />
              <Button className="sp-start" onClick={runtime.submitCheckin}>
                {SPRINT_TEXT.saveBreak}
              </Button>
              <Button onClick={runtime.skipCheckin}>{SPRINT_TEXT.skip}</Button>
            </div>
          )}
          <div className="sp-stats" data-testid="sprint-stats">
            <span>
              <FlameIcon /> {`${s.streak} streak`}
            </span>
            <span>{`${s.wordsToday} words today`}</span>
            {avg !== null && <span>{`avg ${avg} wpm`}</span>}
            <span>{`${s.log.length} ${sprintsWord(s.log.length)} this session`}</span>
            {!idle && <span>{`Sprint ${s.phase === 'work' ? s.chainDone + 1 : s.chainDone} of ${s.chainTotal}`}</span>}
          </div>
        </section>
      )}
      {rect && (
        <div className="sp-big" style={{ left: rect.left, width: rect.width, top: rect.top + 8 }} data-phase={s.phase}>
          <DotMatrixClock seconds={s.secondsLeft} phase={s.phase} paused={s.paused} size="large" />
          {quote && (
            <p className="sp-quote">
              <em>{`“${quote.text}”${quote.author ? ` — ${quote.author}` : ''}`}</em>
            </p>
          )}
        </div>
      )}
      {s.open && !rect && quote && (
        <p className="sp-quote sp-quote--bar">
          <em>{`“${quote.text}”${quote.author ? ` — ${quote.author}` : ''}`}</em>
        </p>
      )}
      <Fireworks celebrations={runtime.celebrations} area={waveformRect} />
    </>
  );
}

