// The time left as mm:ss in a 5 × 7 dot font, drawn as SVG on a dark panel
// (the lit colours are light, so they read in the light theme too).
import type { SprintPhase } from './engine';
import { clockText } from './engine';

const GLYPHS: Record<string, readonly string[]> = {
  '0': ['01110', '10001', '10011', '10101', '11001', '10001', '01110'],
  '1': ['00100', '01100', '00100', '00100', '00100', '00100', '01110'],
  '2': ['01110', '10001', '00001', '00010', '00100', '01000', '11111'],
  '3': ['11111', '00010', '00100', '00010', '00001', '10001', '01110'],
  '4': ['00010', '00110', '01010', '10010', '11111', '00010', '00010'],
  '5': ['11111', '10000', '11110', '00001', '00001', '10001', '01110'],
  '6': ['00110', '01000', '10000', '11110', '10001', '10001', '01110'],
  '7': ['11111', '00001', '00010', '00100', '01000', '01000', '01000'],
  '8': ['01110', '10001', '10001', '01110', '10001', '10001', '01110'],
  '9': ['01110', '10001', '10001', '01111', '00001', '00010', '01100'],
  ':': ['00000', '00100', '00100', '00000', '00100', '00100', '00000'],
};

export const CLOCK_SIZES = { small: { dot: 4, pitch: 6, gap: 5 }, large: { dot: 11, pitch: 15, gap: 10 } } as const;

/** The lit colour: pale blue-white at work (greyer when paused), sky blue on a break, dim grey when idle. */
export function litColour(phase: SprintPhase, paused: boolean): string {
  if (phase === 'break') return '#38bdf8';
  if (phase === 'work' || phase === 'checkin') return paused ? '#a3adbd' : '#e0f2fe';
  return '#6b7280';
}

export function DotMatrixClock({ seconds, phase, paused, size }: { seconds: number; phase: SprintPhase; paused: boolean; size: keyof typeof CLOCK_SIZES }) {
  const { dot, pitch, gap } = CLOCK_SIZES[size];
  const text = clockText(seconds);
  const charWidth = 4 * pitch + dot;
  const width = text.length * charWidth + (text.length - 1) * gap;
  const height = 6 * pitch + dot;
  const lit = litColour(phase, paused);
  const dots: { x: number; y: number; on: boolean }[] = [];
  [...text].forEach((c, k) => {
    const rows = GLYPHS[c] ?? GLYPHS['0']!;
    rows.forEach((row, y) =>
      [...row].forEach((bit, x) => dots.push({ x: k * (charWidth + gap) + x * pitch + dot / 2, y: y * pitch + dot / 2, on: bit === '1' })),
    );
  });
  return (
    <svg className={`sp-clock sp-clock--${size}`} width={width} height={height} viewBox={`0 0 ${width} ${height}`} role="timer" aria-label={text} data-testid={`sprint-clock-${size}`}>
      {dots.map((d, i) => (
        <circle key={i} cx={d.x} cy={d.y} r={dot / 2} fill={d.on ? lit : '#94a3b8'} opacity={d.on ? 1 : 0.16} />
      ))}
    </svg>
  );
}
