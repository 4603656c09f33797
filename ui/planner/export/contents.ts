// The Contents tab: which beats the writer has unticked, how a chapter's tick
// box reads, and whether anything would compile at all. The chapters and beats
// themselves come from the engine, exactly as its compiler collects them.
import type { CompileContents, ContentsBeat, ContentsChapter } from './engine';

export interface BeatRef {
  slotIdx: number;
  stackIdx: number | null;
}

export type TickState = 'checked' | 'unchecked' | 'mixed';

export function beatKey(beat: BeatRef): string {
  return beat.stackIdx === null ? `${beat.slotIdx}` : `${beat.slotIdx}:${beat.stackIdx}`;
}

/** Research beats are never compiled, so they have no tick box. */
export const selectable = (beat: ContentsBeat): boolean => !beat.research;

export function isTicked(unticked: ReadonlySet<string>, beat: BeatRef): boolean {
  return !unticked.has(beatKey(beat));
}

export function compiles(beat: ContentsBeat, unticked: ReadonlySet<string>): boolean {
  return !beat.research && !beat.empty && beat.words > 0 && isTicked(unticked, beat);
}

/** Ticked when every selectable beat is, unticked when none is, mixed otherwise. */
export function chapterTick(chapter: ContentsChapter, unticked: ReadonlySet<string>): TickState {
  const beats = chapter.beats.filter(selectable);
  const ticked = beats.filter((b) => isTicked(unticked, b)).length;
  if (beats.length === 0 || ticked === 0) return 'unchecked';
  return ticked === beats.length ? 'checked' : 'mixed';
}

/** A ticked chapter unticks all its beats; an unticked or mixed one ticks them all. */
export function toggleChapter(unticked: ReadonlySet<string>, chapter: ContentsChapter): Set<string> {
  const next = new Set(unticked);
  const untick = chapterTick(chapter, unticked) === 'checked';
  for (const beat of chapter.beats.filter(selectable)) {
    if (untick) next.add(beatKey(beat));
    else next.delete(beatKey(beat));
  }
  return next;
}

export function toggleBeat(unticked: ReadonlySet<string>, beat: BeatRef): Set<string> {
  const next = new Set(unticked);
  const key = beatKey(beat);
  if (next.has(key)) next.delete(key);
  else next.add(key);
  return next;
}

/** The words a chapter would contribute with the current ticks. */
export function chapterWords(chapter: ContentsChapter, unticked: ReadonlySet<string>): number {
  return chapter.beats.reduce((sum, beat) => sum + (compiles(beat, unticked) ? beat.words : 0), 0);
}

export function anythingCompiles(contents: CompileContents | null, unticked: ReadonlySet<string>): boolean {
  return contents !== null && contents.chapters.some((c) => c.beats.some((b) => compiles(b, unticked)));
}

/** The unticked beats as the compiler's options name them. */
export function untickedRefs(unticked: ReadonlySet<string>): BeatRef[] {
  return [...unticked].map((key) => {
    const [slot, stack] = key.split(':');
    return { slotIdx: Number(slot), stackIdx: stack === undefined ? null : Number(stack) };
  });
}

export function wordsLabel(words: number): string {
  return `${words.toLocaleString('en-GB')} words`;
}
