// Where a page's start-up went, for the shell's benchmark report: when the HTML,
// each script, style sheet and font arrived, and the page's own marks (mounted,
// rendered, first frame), in ms from the page's time origin. The shell puts them
// on its own clock from `now`, the moment of the report.

export interface StartupTimings {
  now: number;
  marks: Record<string, number>;
}

/** A mark of the page's start-up, taken once. */
export function markStartup(name: string): void {
  if (performance.getEntriesByName(`vorlith-${name}`, 'mark').length === 0) performance.mark(`vorlith-${name}`);
}

export function startupTimings(): StartupTimings {
  const marks: Record<string, number> = {};
  const [navigation] = performance.getEntriesByType('navigation') as PerformanceNavigationTiming[];
  if (navigation) {
    marks['html-requested'] = navigation.requestStart;
    marks['html-received'] = navigation.responseEnd;
    marks['dom-interactive'] = navigation.domInteractive;
    marks['dcl'] = navigation.domContentLoadedEventEnd;
    marks['load-start'] = navigation.loadEventStart;
  }
  for (const entry of performance.getEntriesByType('resource') as PerformanceResourceTiming[]) {
    const file = new URL(entry.name, location.href).pathname.split('/').pop() ?? entry.name;
    marks[`received ${file}`] = entry.responseEnd;
  }
  for (const entry of performance.getEntriesByType('mark')) {
    if (entry.name.startsWith('vorlith-')) marks[entry.name.slice('vorlith-'.length)] = entry.startTime;
  }
  return { now: performance.now(), marks };
}
