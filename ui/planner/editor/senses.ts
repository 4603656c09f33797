// The senses bar's view of the text-analysis rules (vocabularies, counts,
// icons and colours belong to that module): one adapter, so the editor depends
// on nothing else of it and writes no vocabulary of its own.
import { countSenses, SENSE_STYLES } from '../model/analysis/senses';
export interface SenseInfo {
  key: string;
  icon: string;
  label: string;
  rgb: readonly [number, number, number];
}

export interface SenseRules {
  styles: readonly SenseInfo[];
  /** Counts per sense, in the order of `styles`. */
  count(text: string): readonly number[];
}

/** The rules in use: the planner's one set of sense vocabularies. */
export const senseRules: SenseRules | null = { styles: SENSE_STYLES, count: countSenses };

/** The words of a text that speak to the sense at `index`: [start, end) offsets. */
export function senseWords(rules: SenseRules, text: string, index: number): [number, number][] {
  const out: [number, number][] = [];
  for (const m of text.matchAll(/[A-Za-z]+/g)) {
    if ((rules.count(m[0])[index] ?? 0) > 0) out.push([m.index ?? 0, (m.index ?? 0) + m[0].length]);
  }
  return out;
}
