// The sprint's signals, made on the spot with WebAudio (no sound files). When
// the platform has no audio output nothing plays and nothing fails.
import type { SprintEffect } from './engine';

type Ctx = AudioContext;
let shared: Ctx | null | undefined;

function context(): Ctx | null {
  if (shared !== undefined) return shared;
  try {
    const Ctor = (window as unknown as { AudioContext?: typeof AudioContext; webkitAudioContext?: typeof AudioContext }).AudioContext ??
      (window as unknown as { webkitAudioContext?: typeof AudioContext }).webkitAudioContext;
    shared = Ctor ? new Ctor() : null;
  } catch {
    shared = null;
  }
  return shared;
}

interface Tone {
  at: number;
  freq: number;
  type: OscillatorType;
  /** Peak volume and how it starts: at once, or rising linearly over `rise` seconds. */
  peak: number;
  rise?: number;
  /** Exponential fall to 0.001, reached at `fallTo` seconds after the tone starts. */
  fallTo: number;
  stopAt: number;
}

const beeps = (times: number[], tone: Omit<Tone, 'at'>): Tone[] => times.map((at) => ({ ...tone, at }));

export const SOUNDS: Record<SprintEffect, Tone[]> = {
  start: beeps([0, 0.18, 0.36], { freq: 1100, type: 'square', peak: 0.22, fallTo: 0.07, stopAt: 0.08 }),
  end: beeps([0, 0.38, 0.76, 1.14], { freq: 660, type: 'sine', peak: 0.14, rise: 0.012, fallTo: 0.26, stopAt: 0.28 }),
  goal: [
    { at: 0, freq: 1047, type: 'sine', peak: 0.45, rise: 0.008, fallTo: 1.8, stopAt: 1.8 },
    { at: 0, freq: 2094, type: 'sine', peak: 0.12, rise: 0.008, fallTo: 0.9, stopAt: 0.9 },
  ],
};

function play(ctx: Ctx, tones: Tone[]): void {
  const t0 = ctx.currentTime + 0.01;
  for (const tone of tones) {
    const osc = ctx.createOscillator();
    const gain = ctx.createGain();
    osc.type = tone.type;
    osc.frequency.value = tone.freq;
    const start = t0 + tone.at;
    if (tone.rise) {
      gain.gain.setValueAtTime(0, start);
      gain.gain.linearRampToValueAtTime(tone.peak, start + tone.rise);
    } else {
      gain.gain.setValueAtTime(tone.peak, start);
    }
    gain.gain.exponentialRampToValueAtTime(0.001, start + tone.fallTo);
    osc.connect(gain).connect(ctx.destination);
    osc.start(start);
    osc.stop(start + tone.stopAt);
  }
}

export function playSprintSound(effect: SprintEffect): void {
  const ctx = context();
  if (!ctx) return;
  try {
    if (ctx.state === 'suspended') void ctx.resume().then(() => play(ctx, SOUNDS[effect]), () => undefined);
    else play(ctx, SOUNDS[effect]);
  } catch {
    // An audio output that fails is no reason to stop the sprint.
  }
}
