import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { buttonByText, mountTestRoot, type TestRoot } from '../../frame/testing/testRoot';
import { newBoard } from '../model/board';
import { newProject } from '../model/project';
import { createPlannerStore, initialPlannerState, projectLoaded } from '../store/plannerStore';
import { setLocked, setOpen } from './engine';
import { createSprintRuntime, type SprintRuntime } from './runtime';
import { SprintBar } from './SprintBar';
import { SprintFooterOf } from './SprintFooter';

let root: TestRoot;
let runtime: SprintRuntime;
let now = 0;
const ticks = new Set<() => void>();

beforeEach(() => {
  root = mountTestRoot();
  const planner = createPlannerStore(projectLoaded(initialPlannerState, newProject(newBoard({ slots: 2 }))));
  runtime = createSprintRuntime(planner, { clock: () => now, quoteCount: 3, random: () => 0, every: (_ms, t) => (ticks.add(t), () => ticks.delete(t)) });
  runtime.change((s) => setOpen(s, true));
  root.render(
    <>
      <SprintBar runtime={runtime} planner={planner} />
      <footer>
        <SprintFooterOf runtime={runtime} planner={planner} />
      </footer>
    </>,
  );
});
afterEach(() => {
  runtime.dispose();
  root.dispose();
});

const bar = () => root.container.querySelector('[data-testid="sprint-bar"]')!;
const footer = () => root.container.querySelector('footer')!;
const buttons = (scope: Element) => [...scope.querySelectorAll('button')].map((b) => b.textContent?.trim());
const tick = (ms: number) => act(() => ((now += ms), [...ticks].forEach((t) => t())));

describe('the sprint bar and the editor footer', () => {
  it('offers what each phase allows: Abandon at work unless locked, End on a break, and no Stop sprint in the editor for locked work', () => {
    expect(buttons(bar())).toContain('START');
    expect(buttons(footer())).toEqual(['Start Sprint']);
    act(() => buttonByText(footer(), 'Start Sprint').click());
    expect(buttons(bar())).toEqual(expect.arrayContaining(['Pause', 'Abandon']));
    expect(buttons(bar())).not.toContain('START');
    expect(buttons(footer())).toEqual(['Pause', 'Stop sprint']);
    expect(footer().textContent).toContain('Sprint25:00');
    act(() => runtime.change((s) => setLocked(s, true)));
    expect(buttons(bar())).not.toContain('Abandon');
    expect(buttons(footer())).toEqual(['Pause']);
    tick(25 * 60_000);
    expect(bar().textContent).toContain('Sprint complete — log your words ↓');
    act(() => buttonByText(bar(), 'Skip').click());
    expect(buttons(bar())).toEqual(expect.arrayContaining(['Pause', 'End']));
    expect(buttons(footer())).toEqual(['Pause', 'Stop sprint']);
    expect(bar().textContent).toContain('1 sprint this session');
    act(() => buttonByText(bar(), 'End').click());
    expect(buttons(bar())).toContain('START');
  });
});
