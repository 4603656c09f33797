// The sprint timer's clock: the platform's monotonic clock, which neither a
// change of the wall clock nor a time-zone change moves.
//
// Test seam: when the page is driven by WebDriver (`navigator.webdriver`, which
// only an automation session sets), the end-to-end tests may move this clock
// forward by writing a number of milliseconds under SPRINT_CLOCK_OFFSET_KEY in
// local storage. A writer's session ignores the key entirely.
export type Clock = () => number;

export const SPRINT_CLOCK_OFFSET_KEY = 'vl-test-sprint-clock-offset-ms';

function testOffset(): number {
  if (typeof navigator === 'undefined' || navigator.webdriver !== true) return 0;
  try {
    const ms = Number(window.localStorage.getItem(SPRINT_CLOCK_OFFSET_KEY) ?? 0);
    return Number.isFinite(ms) && ms > 0 ? ms : 0;
  } catch {
    return 0;
  }
}

export const monotonicClock: Clock = () => performance.now() + testOffset();
