// The five senses as small line icons, drawn the same on every system (an
// emoji depends on the fonts installed). Shared with the manuscript editor's
// senses bar.
import type { Sense } from '../model/analysis/senses';

const PATHS: Record<Sense, string> = {
  sight: 'M1.5 8s2.5-4.5 6.5-4.5S14.5 8 14.5 8s-2.5 4.5-6.5 4.5S1.5 8 1.5 8zM8 6a2 2 0 1 0 0 4 2 2 0 1 0 0-4z',
  sound: 'M4.5 6.5a3.5 3.5 0 0 1 7 0c0 2.2-2.2 2.8-2.2 4.6A2.2 2.2 0 0 1 5.4 12.4M6.8 6.8a1.2 1.2 0 0 1 2.4 0',
  smell: 'M8.5 2.5c0 3 2.5 5 2.5 7.5a2 2 0 0 1-2 2H7a2 2 0 0 1-2-2M6.3 12.2c-.4.8-1.2 1.3-2.3 1.3M9.7 12.2c.4.8 1.2 1.3 2.3 1.3',
  taste: 'M2.5 6.5h11M4 6.5c0 2.5 1.8 4.5 4 4.5s4-2 4-4.5M8 6.5v2.5',
  touch: 'M5.5 14V7a1 1 0 0 1 2 0v1M7.5 8V4a1 1 0 0 1 2 0v4M9.5 8V5a1 1 0 0 1 2 0v3.5M11.5 9V7.5a1 1 0 0 1 2 0V10c0 2.5-2 4-4.5 4H7.5',
};

export function SenseIcon({ sense, size = 13 }: { sense: Sense; size?: number }) {
  return (
    <svg className={`vl-icon vl-icon--${sense}`} viewBox="0 0 16 16" width={size} height={size} aria-hidden="true" focusable="false">
      <path d={PATHS[sense]} fill="none" stroke="currentColor" strokeWidth={1.5} strokeLinecap="round" strokeLinejoin="round" />
    </svg>
  );
}
