// The goal's fireworks: gold bursts fired at fixed moments over the waveform.
// The simulation is a pure step, drawn by Fireworks.tsx on a canvas.

export interface Burst {
  at: number;
  kind: 'star' | 'fountain';
  x: number;
  y: number;
  count: number;
}

const star = (at: number, x: number, y: number, count: number): Burst => ({ at, kind: 'star', x, y, count });
const fountain = (at: number, x: number, y: number, count: number): Burst => ({ at, kind: 'fountain', x, y, count });

export const BURSTS: readonly Burst[] = [
  star(0, 0.5, 0.35, 80),
  fountain(80, 0.15, 1, 60), fountain(80, 0.85, 1, 60),
  star(200, 0.25, 0.3, 70), star(200, 0.75, 0.3, 70),
  fountain(350, 0.4, 1, 65), fountain(350, 0.6, 1, 65),
  star(500, 0.5, 0.2, 90),
  fountain(650, 0.1, 1, 55), fountain(650, 0.9, 1, 55),
  star(750, 0.35, 0.4, 70), star(750, 0.65, 0.4, 70),
  fountain(900, 0.25, 1, 60), fountain(900, 0.75, 1, 60),
  star(1050, 0.5, 0.25, 100),
  fountain(1200, 0.5, 1, 80),
  star(1400, 0.2, 0.35, 65), star(1400, 0.8, 0.35, 65),
];

export const GOLD = ['#FFD700', '#FFC200', '#FFB300', '#FFCA28', '#FFFFFF', '#FFF8DC', '#FFFDE7', '#FF8C00', '#FFA500', '#FFB347', '#FF6B35', '#FF4500'] as const;
export const FADE_FROM_MS = 3200;
export const END_MS = 4000;

export interface Particle {
  x: number;
  y: number;
  vx: number;
  vy: number;
  width: number;
  color: string;
  alpha: number;
  fade: number;
}

const between = (random: () => number, a: number, b: number): number => a + (b - a) * random();

export function burstParticles(b: Burst, width: number, height: number, random: () => number): Particle[] {
  return Array.from({ length: b.count }, () => {
    const angle = b.kind === 'fountain' ? between(random, -0.9 * Math.PI, -0.1 * Math.PI) : between(random, 0, 2 * Math.PI);
    const speed = b.kind === 'fountain' ? between(random, 3, 12) : between(random, 2, 9);
    return {
      x: b.x * width,
      y: b.y * height,
      vx: Math.cos(angle) * speed,
      vy: Math.sin(angle) * speed - (b.kind === 'star' ? 1 : 0),
      width: between(random, 1.2, 4.5),
      color: GOLD[Math.floor(random() * GOLD.length)]!,
      alpha: 1,
      fade: between(random, 0.007, 0.02),
    };
  });
}

/** One frame: move, fall, slow sideways, fade; spent particles are dropped. */
export function stepParticles(ps: readonly Particle[]): Particle[] {
  return ps
    .map((p) => ({ ...p, x: p.x + p.vx, y: p.y + p.vy, vy: p.vy + 0.09, vx: p.vx * 0.983, alpha: p.alpha - p.fade }))
    .filter((p) => p.alpha > 0);
}

/** The whole show's opacity at `ms`: full until 3.2 s, then a linear fade to nothing at 4 s. */
export const showOpacity = (ms: number): number => (ms < FADE_FROM_MS ? 1 : Math.max(0, 1 - (ms - FADE_FROM_MS) / (END_MS - FADE_FROM_MS)));
