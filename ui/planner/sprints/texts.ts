// The sprint bar's and footer's own words.
export const SPRINT_TEXT = {
  start: 'START',
  pause: 'Pause',
  resume: 'Resume',
  abandon: 'Abandon',
  end: 'End',
  close: 'Close the sprint bar',
  lock: 'Lock',
  lockOff: 'Lock mode off',
  lockOn: 'Lock mode on — no stopping mid-sprint',
  goal: 'Goal',
  goalPlaceholder: 'words',
  complete: 'Sprint complete — log your words ↓',
  ask: 'How many words did you write?',
  checkinPlaceholder: 'e.g. 312',
  saveBreak: 'Save & Break',
  skip: 'Skip',
  customWork: 'work /',
  customBreak: 'break',
  editorStart: 'Start Sprint',
  editorStop: 'Stop sprint',
  sprintWords: 'Sprint words:',
  barTitle: 'Writing sprints',
} as const;

export const PHASE_NAMES = { work: 'Sprint', checkin: 'Check-in', break: 'Break' } as const;

export const sprintsWord = (n: number): string => `sprint${n === 1 ? '' : 's'}`;
