// Draws the goal's fireworks on a canvas over the waveform area. A writer who
// asks for reduced motion is spared the animation (the chime and the green goal
// count still say it).
import { useEffect, useRef } from 'react';
import { useStore } from '../../frame/store';
import type { Store } from '../../frame/store';
import { BURSTS, burstParticles, END_MS, showOpacity, stepParticles, type Particle } from './fireworkParticles';

export const prefersReducedMotion = (): boolean => typeof window.matchMedia === 'function' && window.matchMedia('(prefers-reduced-motion: reduce)').matches;

export function Fireworks({ celebrations, area }: { celebrations: Store<number>; area: () => DOMRect | null }) {
  const count = useStore(celebrations);
  const canvas = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    const el = canvas.current;
    if (count === 0 || !el || prefersReducedMotion()) return undefined;
    const rect = area();
    const width = Math.max(800, rect?.width ?? window.innerWidth);
    const height = Math.max(160, rect?.height ?? 160);
    Object.assign(el.style, { left: `${rect?.left ?? 0}px`, top: `${(rect?.bottom ?? window.innerHeight) - height}px`, width: `${width}px`, height: `${height}px`, display: 'block' });
    el.width = width;
    el.height = height;
    const g = el.getContext('2d');
    if (!g) return undefined;
    let particles: Particle[] = [];
    let fired = 0;
    let frame = 0;
    const started = performance.now();
    const draw = (t: number): void => {
      const ms = t - started;
      while (fired < BURSTS.length && BURSTS[fired]!.at <= ms) particles.push(...burstParticles(BURSTS[fired++]!, width, height, Math.random));
      particles = stepParticles(particles);
      g.clearRect(0, 0, width, height);
      if (ms >= END_MS) {
        el.style.display = 'none';
        return;
      }
      const opacity = showOpacity(ms);
      for (const p of particles) {
        g.globalAlpha = Math.max(0, p.alpha * opacity);
        g.strokeStyle = p.color;
        g.lineWidth = p.width;
        g.beginPath();
        g.moveTo(p.x, p.y);
        g.lineTo(p.x - p.vx * 1.6, p.y - p.vy * 1.6);
        g.stroke();
      }
      frame = requestAnimationFrame(draw);
    };
    frame = requestAnimationFrame(draw);
    return () => {
      cancelAnimationFrame(frame);
      g.clearRect(0, 0, width, height);
      el.style.display = 'none';
    };
  }, [count, area]);
  return <canvas ref={canvas} className="sp-fireworks" aria-hidden="true" data-testid="sprint-fireworks" />;
}
