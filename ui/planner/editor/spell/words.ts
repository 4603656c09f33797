// The words of a scene that the checker is asked about: runs of ASCII letters
// and apostrophes in each text node, apostrophes at either end stripped, the
// typographic ones made straight, one-letter words skipped. Digits and other
// letters end a word, so "Zoë" is never sent in halves as a misspelling of "Zo".
import type { Node as PmNode } from 'prosemirror-model';

export interface WordToken {
  word: string;
  /** Document positions of the word as written (before the apostrophes were straightened). */
  from: number;
  to: number;
}

const RUN = /[A-Za-z'’‘]+/g;

/** The tokens of one piece of text starting at document position `base`. */
export function tokensOf(text: string, base: number): WordToken[] {
  const out: WordToken[] = [];
  for (const m of text.matchAll(RUN)) {
    let start = m.index ?? 0;
    let run = m[0];
    // A run right against a non-ASCII letter or digit is part of a word the checker cannot judge.
    const before = text[start - 1];
    const after = text[start + run.length];
    if ((before && /[\p{L}\p{N}]/u.test(before)) || (after && /[\p{L}\p{N}]/u.test(after))) continue;
    const lead = /^['’‘]*/.exec(run)![0].length;
    const trail = /['’‘]*$/.exec(run)![0].length;
    run = run.slice(lead, run.length - trail);
    start += lead;
    if (run.length < 2) continue;
    out.push({ word: run.replace(/[’‘]/g, "'"), from: base + start, to: base + start + run.length });
  }
  return out;
}

/** Every token of a document, in text order. */
export function documentTokens(doc: PmNode): WordToken[] {
  const out: WordToken[] = [];
  doc.descendants((node, pos) => {
    if (node.isText) out.push(...tokensOf(node.text ?? '', pos));
    return true;
  });
  return out;
}

/** The token at a document position, if any. */
export function tokenAt(tokens: readonly WordToken[], pos: number): WordToken | null {
  return tokens.find((t) => pos >= t.from && pos <= t.to) ?? null;
}
