// Inline spelling marks. 700 ms after a change the words of the scene are sent
// to the engine's checker (on the shell's worker thread, so typing never waits)
// and the rejected ones are drawn as a CSS custom highlight: render-only ranges
// over the page, never part of the text and never in the saved HTML.
import type { EditorView } from 'prosemirror-view';
import type { SpellChecker } from './spellChecker';
import { documentTokens, type WordToken } from './words';

export const SPELL_DELAY_MS = 700;
export const SPELL_HIGHLIGHT = 'vl-spell';

interface HighlightRegistry {
  set(name: string, value: unknown): void;
  delete(name: string): void;
}

function highlights(): { registry: HighlightRegistry; Highlight: new (...ranges: Range[]) => unknown } | null {
  const css = (globalThis as { CSS?: { highlights?: HighlightRegistry } }).CSS;
  const Highlight = (globalThis as { Highlight?: new (...ranges: Range[]) => unknown }).Highlight;
  return css?.highlights && Highlight ? { registry: css.highlights, Highlight } : null;
}

export class SpellMarks {
  private timer: ReturnType<typeof setTimeout> | null = null;
  private run = 0;
  private rejected = new Set<string>();
  private tokens: WordToken[] = [];
  private stopped = false;

  constructor(
    private readonly view: () => EditorView | null,
    private readonly checker: SpellChecker,
    private readonly onMarked: (count: number) => void = () => undefined,
    /** The highlight's name: each editor on the page draws its own. */
    private readonly name: string = SPELL_HIGHLIGHT,
  ) {}

  /** The text changed (or the scene opened): check again after the pause. */
  schedule(delay = SPELL_DELAY_MS): void {
    if (this.stopped) return;
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => void this.check(), delay);
  }

  /** Whether the checker rejected this word at the last pass. */
  isRejected(word: string): boolean {
    return this.rejected.has(word);
  }

  /** The rejected token at a document position, if any. */
  rejectedAt(pos: number): WordToken | null {
    const view = this.view();
    if (!view) return null;
    const tokens = documentTokens(view.state.doc);
    return tokens.find((t) => pos >= t.from && pos <= t.to && this.rejected.has(t.word)) ?? null;
  }

  async check(): Promise<void> {
    this.timer = null;
    const view = this.view();
    if (!view || this.stopped) return;
    const run = ++this.run;
    const doc = view.state.doc;
    const tokens = documentTokens(doc);
    const words = [...new Set(tokens.map((t) => t.word))];
    let rejected: string[];
    try {
      rejected = (await this.checker.rejected(words)) ?? [];
    } catch {
      return; // a failed check leaves the text unmarked
    }
    // A newer pass started meanwhile, or the text moved on: that pass draws.
    if (run !== this.run || this.stopped) return;
    this.rejected = new Set(rejected);
    const current = this.view();
    if (!current) return;
    this.tokens = current.state.doc === doc ? tokens : documentTokens(current.state.doc);
    this.draw(current);
  }

  private draw(view: EditorView): void {
    const api = highlights();
    const marked = this.tokens.filter((t) => this.rejected.has(t.word));
    this.onMarked(marked.length);
    if (!api) return;
    const ranges: Range[] = [];
    for (const t of marked) {
      try {
        const start = view.domAtPos(t.from);
        const end = view.domAtPos(t.to);
        const range = document.createRange();
        range.setStart(start.node, start.offset);
        range.setEnd(end.node, end.offset);
        ranges.push(range);
      } catch {
        // A position the view has not drawn yet is marked at the next pass.
      }
    }
    api.registry.set(this.name, new api.Highlight(...ranges));
  }

  /** Forget a word (added to the dictionary) and draw again at once. */
  accept(word: string): void {
    this.rejected.delete(word);
    const view = this.view();
    if (view) this.draw(view);
  }

  stop(): void {
    this.stopped = true;
    if (this.timer !== null) clearTimeout(this.timer);
    highlights()?.registry.delete(this.name);
  }
}
