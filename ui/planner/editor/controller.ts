// The manuscript editor without its chrome: which scene is open, the ProseMirror
// view over its text, the binding that writes it back, its versions, spelling
// marks and counts. The React layer draws from `ui` and calls these methods.
import { EditorState, TextSelection, type Transaction } from 'prosemirror-state';
import { Decoration, DecorationSet, EditorView } from 'prosemirror-view';
import type { Node as PmNode } from 'prosemirror-model';
import { createStore, type Store } from '../../frame/store';
import { app } from '../../frame/platform';
import { descriptorCache } from '../model/cards';
import { newBeatId, newId } from '../model/ids';
import { activeBoard } from '../model/project';
import type { Board, SlotMode } from '../model/types';
import { beatMarker, SceneVersions, type SceneVersion } from '../history/sceneVersions';
import { edit, editBoard } from '../store/edit';
import type { AppDataFiles } from '../store/appData';
import type { KeyValueStore } from '../store/kv';
import type { PlannerStore } from '../store/plannerStore';
import { FLUSH_PENDING_EVENT } from '../files/commands';
import { SceneBinding } from './binding';
import { FieldWriter, type FieldValue, type SceneField } from './fields';
import { withSceneMeta, type MetaField, type SceneMeta } from './meta';
import { editorPlugins } from './commands';
import { docText, parsePastedSlice, parseSceneHtml, plainTextToHtml, sceneSchema, serializeScene } from './schema';
import { beatIdOf, cardAt, fieldOf, navigationSequence, neighbour, sceneTextAt, sceneTitle, stripBeatMarker, type ScenePlace, type SceneRef } from './scenes';
import { readSettings, writeSettings, type WritingSettings } from './settings';
import { SPELL_HIGHLIGHT, SpellMarks } from './spell/marks';
import type { SpellChecker } from './spell/spellChecker';
import { findAll, namesPattern, readingTime, wordCount } from './text';
import { isHtml } from '../model/words';
import { senseRules, senseWords, type SenseRules } from './senses';

export type EditorTheme = 'light' | 'dark' | 'sepia';
export type SidePanel = 'versions' | 'tags' | 'settings' | 'notes' | 'context' | null;

export interface OpenScene {
  ref: SceneRef;
  title: string;
  cardName: string;
  mode: SlotMode;
  synopsis: string;
  wordTarget: number | null;
  /** The synopsis field's placeholder: the first 100 characters of the text. */
  synopsisHint: string;
  purpose: { goal: string; conflict: string; outcome: string };
  characters: readonly string[];
  /** The text at opening, marker removed (Track Changes compares with it). */
  opening: string;
}

export interface FindState {
  term: string;
  replacement: string;
  /** Document ranges of the matches, in order. */
  matches: { from: number; to: number }[];
  current: number;
}

export interface EditorUi {
  scene: OpenScene | null;
  /** Bumped on every transaction, so toolbar states are read again. */
  version: number;
  words: number;
  reading: string | null;
  theme: EditorTheme;
  focusMode: boolean;
  cursorLock: boolean;
  panel: SidePanel;
  find: FindState | null;
  characterHighlight: boolean;
  diff: boolean;
  micro: boolean;
  spellDialog: boolean;
  versions: readonly SceneVersion[];
  settings: WritingSettings;
  /** Misspelt words marked at the last pass. */
  spellCount: number;
  /** Sense counts of the text (in the order of the rules' styles), or null without the rules. */
  senses: readonly number[] | null;
  /** The sense whose words are highlighted, by index. */
  senseHighlight: number | null;
  /** The highlighted sense's words and the one stepped to (drawn stronger). */
  senseMatches: readonly { from: number; to: number }[];
  senseCurrent: number;
}

export interface EditorPorts {
  store: PlannerStore;
  kv: KeyValueStore;
  appData: AppDataFiles;
  spell: SpellChecker;
}

const COUNT_DELAY_MS = 300;

/** Runs a task once the frame after this one has been drawn. */
function afterPaint(task: () => void): void {
  if (typeof requestAnimationFrame === 'function') requestAnimationFrame(() => setTimeout(task, 0));
  else setTimeout(task, 0);
}

/** The first `limit` characters of a document's text, white space collapsed, reading only the blocks it needs. */
export function leadingText(doc: PmNode, limit: number): string {
  let text = '';
  doc.descendants((node) => {
    if (text.length > limit) return false;
    if (!node.isTextblock) return true;
    text += `${node.textContent} `;
    return false;
  });
  return text.replace(/\s+/g, ' ').trim().slice(0, limit);
}

export class EditorController {
  readonly ui: Store<EditorUi>;
  private view: EditorView | null = null;
  private binding: SceneBinding | null = null;
  private fields: FieldWriter | null = null;
  private versions: SceneVersions | null = null;
  private countTimer: ReturnType<typeof setTimeout> | null = null;
  readonly spellMarks: SpellMarks;
  private readonly stops: (() => void)[] = [];

  constructor(
    private readonly ports: EditorPorts,
    spellHighlight: string = SPELL_HIGHLIGHT,
  ) {
    this.ui = createStore<EditorUi>({
      scene: null,
      version: 0,
      words: 0,
      reading: null,
      theme: 'light',
      focusMode: false,
      cursorLock: false,
      panel: null,
      find: null,
      characterHighlight: false,
      diff: false,
      micro: false,
      spellDialog: false,
      versions: [],
      settings: readSettings(ports.kv),
      spellCount: 0,
      senses: null,
      senseHighlight: null,
      senseMatches: [],
      senseCurrent: 0,
    });
    this.spellMarks = new SpellMarks(() => this.view, ports.spell, (spellCount) => this.patch({ spellCount }), spellHighlight);
    const flush = (): void => this.binding?.flush();
    window.addEventListener(FLUSH_PENDING_EVENT, flush);
    this.stops.push(() => window.removeEventListener(FLUSH_PENDING_EVENT, flush));
    // The project replaced or closed: the scene it held is gone with it.
    this.stops.push(
      ports.store.subscribe(() => {
        const scene = this.ui.getState().scene;
        if (!scene) return;
        const project = ports.store.getState().project;
        if (!project || !project.planners.some((b) => b.id === scene.ref.boardId)) this.abandon();
      }),
    );
  }

  private patch(change: Partial<EditorUi>): void {
    this.ui.update((s) => ({ ...s, ...change }));
  }

  get editorView(): EditorView | null {
    return this.view;
  }

  /** Mounts the text on the page (the React layer gives the element). */
  attach(dom: HTMLElement | null): void {
    if (!dom) {
      this.view?.destroy();
      this.view = null;
      return;
    }
    if (this.view) return;
    const state = EditorState.create({ doc: this.docOf(''), plugins: this.plugins() });
    this.view = new EditorView(dom, {
      state,
      dispatchTransaction: (tr) => this.dispatch(tr),
      decorations: (s) => this.decorations(s),
      transformPastedHTML: (html) => html,
      clipboardParser: undefined,
      handlePaste: (view, event) => {
        const html = event.clipboardData?.getData('text/html');
        if (!html) return false;
        // The stored-HTML policy first, then the paste clean-up; nothing of the clipboard reaches the page unsanitised.
        view.dispatch(view.state.tr.replaceSelection(parsePastedSlice(html)).scrollIntoView());
        return true;
      },
      handleClickOn: (_view, _pos, _node, _nodePos, event) => {
        const link = (event.target as Element).closest?.('a[href]');
        if (link && (event.ctrlKey || event.metaKey)) {
          void app.openLink(link.getAttribute('href') ?? '').catch(() => undefined);
          return true;
        }
        return false;
      },
      attributes: { class: 'ed-text', spellcheck: 'false', 'aria-label': 'Scene text', role: 'textbox', 'aria-multiline': 'true' },
    });
    const scene = this.ui.getState().scene;
    if (scene) this.loadText(this.currentSceneText(scene.ref));
  }

  private plugins() {
    return editorPlugins({
      scriptLayout: () => this.layout() === 'script',
      toggleBook: () => this.setLayout(this.layout() === 'book' ? null : 'book'),
      toggleScript: () => this.setLayout(this.layout() === 'script' ? null : 'script'),
      toggleFind: () => this.toggleFind(),
      smartQuotes: () => this.ui.getState().settings.smartQuotes,
    });
  }

  private docOf(text: string): PmNode {
    const html = text === '' ? '' : isHtml(text) ? text : plainTextToHtml(text);
    return parseSceneHtml(html);
  }

  private loadText(text: string): void {
    if (!this.view) return;
    this.view.updateState(EditorState.create({ doc: this.docOf(text), plugins: this.plugins() }));
    // The word count is shown with the text; the sense counts and the spell pass
    // walk the whole scene, so they wait until the text has been drawn.
    const words = wordCount(docText(this.view.state.doc));
    this.patch({ words, reading: readingTime(words), senses: null });
    afterPaint(() => {
      if (this.countTimer === null) this.afterChange(true);
      this.spellMarks.schedule(0);
    });
  }

  private dispatch(tr: Transaction): void {
    const view = this.view;
    if (!view) return;
    view.updateState(view.state.apply(tr));
    if (tr.docChanged) {
      this.binding?.input();
      this.afterChange(false);
      this.spellMarks.schedule();
      if (this.ui.getState().cursorLock) this.centreCaret();
    }
    this.patch({ version: this.ui.getState().version + 1 });
  }

  private afterChange(now: boolean): void {
    if (this.countTimer !== null) clearTimeout(this.countTimer);
    const count = (): void => {
      this.countTimer = null;
      const text = this.view ? docText(this.view.state.doc) : '';
      const words = wordCount(text);
      const find = this.ui.getState().find;
      // Sense highlights are taken off when the text changes: they would point at old words.
      const hadSenses = this.ui.getState().senseHighlight !== null;
      this.patch({ words, reading: readingTime(words), senses: senseRules ? senseRules.count(text) : null, senseHighlight: null, senseMatches: [], ...(find ? { find: this.search(find.term, find.replacement, find.current) } : {}) });
      if (hadSenses) this.refreshDecorations();
    };
    if (now) count();
    else this.countTimer = setTimeout(count, COUNT_DELAY_MS);
  }

  private centreCaret(): void {
    const view = this.view;
    if (!view) return;
    const scroller = view.dom.closest('.ed-scroll');
    if (!scroller) return;
    const caret = view.coordsAtPos(view.state.selection.head);
    const box = scroller.getBoundingClientRect();
    scroller.scrollTop += (caret.top + caret.bottom) / 2 - (box.top + box.height / 2);
  }

  // ---- opening and closing ----

  private board(boardId?: string): Board | null {
    const project = this.ports.store.getState().project;
    if (!project) return null;
    return boardId ? (project.planners.find((b) => b.id === boardId) ?? null) : activeBoard(project);
  }

  private currentSceneText(ref: SceneRef): string {
    const board = this.board(ref.boardId);
    return board ? stripBeatMarker(sceneTextAt(board, ref, ref.field)) : '';
  }

  /** Opens a scene of the board on screen; the scene open now is written back first. Opening the one already open does nothing. */
  open(place: ScenePlace): boolean {
    const board = this.board();
    if (!board) return false;
    const field = fieldOf(cardAt(board, place));
    if (field === null || cardAt(board, place) === null) return false;
    const current = this.ui.getState().scene;
    const shown = this.binding?.ref ?? current?.ref;
    if (current && shown && shown.boardId === board.id && shown.slot === place.slot && shown.stack === place.stack) return true;
    if (current) this.closeScene();
    const fresh = this.board() as Board;
    const raw = sceneTextAt(fresh, place, field);
    const beatId = beatIdOf(raw) ?? newBeatId();
    const ref: SceneRef = { boardId: fresh.id, beatId, slot: place.slot, stack: place.stack, field };
    const opening = stripBeatMarker(raw);
    const name = (id: number): string | null => descriptorCache.get(id)?.name ?? null;
    const card = cardAt(fresh, place);
    const mode = (place.stack < 0 ? fresh.slotModes[place.slot] : (fresh.stackModes?.[place.slot]?.[place.stack] ?? 'writing')) ?? 'writing';
    const characters = (place.stack < 0 ? fresh.sceneChars?.[place.slot] : fresh.stackChars?.[place.slot]?.[place.stack]) ?? [];

    this.patch({
      scene: {
        ref,
        title: sceneTitle(fresh, place, name),
        cardName: card !== null ? (name(card) ?? '') : '',
        mode,
        synopsis: (place.stack < 0 ? fresh.slotSynopses?.[place.slot] : null) ?? '',
        wordTarget: (place.stack < 0 ? fresh.slotWordCounts?.[place.slot] : fresh.stackWordCounts?.[place.slot]?.[place.stack]) ?? null,
        synopsisHint: 'Brief synopsis of this beat…',
        purpose: {
          goal: (place.stack < 0 ? fresh.scenePurposes?.[place.slot]?.goal : null) ?? '',
          conflict: (place.stack < 0 ? fresh.scenePurposes?.[place.slot]?.conflict : null) ?? '',
          outcome: (place.stack < 0 ? fresh.scenePurposes?.[place.slot]?.outcome : null) ?? '',
        },
        characters,
        opening,
      },
      find: null,
      diff: false,
      micro: false,
      characterHighlight: false,
      spellDialog: false,
      versions: [],
    });
    this.binding = new SceneBinding({
      store: this.ports.store,
      ref,
      opening,
      openedWithMarker: beatIdOf(raw) !== null,
      read: () => (this.view ? serializeScene(this.view.state.doc) : opening),
      lost: () => this.abandon(),
    });
    this.fields = new FieldWriter(this.ports.store, fresh.id, () => this.currentPlace());
    const purpose = place.stack < 0 ? fresh.scenePurposes?.[place.slot] : null;
    const motivations = place.stack < 0 ? fresh.slotCharMotivations?.[place.slot] : null;
    if ((purpose && (purpose.goal || purpose.conflict || purpose.outcome)) || (motivations && Object.keys(motivations).length > 0)) this.patch({ panel: 'context' });
    this.loadText(opening);
    // The placeholder from the text as loaded: the scene is parsed once.
    const lead = this.view ? leadingText(this.view.state.doc, 100) : docText(this.docOf(opening)).replace(/\s+/g, ' ').trim().slice(0, 100);
    if (lead) this.patch({ scene: { ...(this.ui.getState().scene as OpenScene), synopsisHint: lead } });
    void SceneVersions.open({ store: this.ports.kv, files: this.ports.appData }, beatMarker(beatId) + opening, place.slot, place.stack < 0 ? null : place.stack).then((versions) => {
      if (this.binding?.ref.beatId !== beatId) return;
      this.versions = versions;
      this.patch({ versions: versions.versions });
    });
    setTimeout(() => this.view?.focus(), 60);
    return true;
  }

  /** Writes the open scene back (with its automatic version when it changed) and closes it. */
  closeScene(): void {
    const binding = this.binding;
    const scene = this.ui.getState().scene;
    if (!binding || !scene) return;
    const html = this.view ? serializeScene(this.view.state.doc) : scene.opening;
    this.fields?.close();
    this.fields = null;
    const changed = binding.close();
    if (changed && this.versions) void this.versions.close(html);
    this.binding = null;
    this.versions = null;
    this.patch({ scene: null, find: null, diff: false, micro: false, spellDialog: false, panel: this.ui.getState().panel === 'settings' ? 'settings' : null });
  }

  /** The scene went away under the editor: close without writing anywhere. */
  private abandon(): void {
    this.fields?.close();
    this.fields = null;
    this.binding?.abandon();
    this.binding = null;
    this.versions = null;
    this.patch({ scene: null, find: null, diff: false, micro: false, spellDialog: false });
  }

  /** The neighbour in the board's sequence (Note/List and Time Craft cards skipped). */
  neighbourOf(delta: -1 | 1): { slot: number; stack: number; title: string } | null {
    const scene = this.ui.getState().scene;
    const board = scene ? this.board(scene.ref.boardId) : null;
    if (!scene || !board) return null;
    const place = this.binding?.ref ?? scene.ref;
    return neighbour(navigationSequence(board, (id) => descriptorCache.get(id)?.name ?? null), place, delta);
  }

  /** The board's scenes in order, for Split View's chooser. */
  sequence(): { slot: number; stack: number; title: string }[] {
    const board = this.sceneBoard();
    return board ? navigationSequence(board, (id) => descriptorCache.get(id)?.name ?? null) : [];
  }

  navigate(delta: -1 | 1): void {
    const next = this.neighbourOf(delta);
    if (next) this.open(next);
  }

  /** A header field of the open scene: typed text waits for the pause, a toggle is written at once. */
  setField<F extends SceneField>(field: F, value: FieldValue[F], now = false): void {
    const scene = this.ui.getState().scene;
    if (!scene || !this.fields) return;
    this.fields.set(field, value, now);
    const change =
      field === 'mode' ? { mode: value as SlotMode }
      : field === 'synopsis' ? { synopsis: (value as string | null) ?? '' }
      : field === 'wordTarget' ? { wordTarget: value as number | null }
      : { purpose: { ...scene.purpose, [field]: value as string } };
    this.patch({ scene: { ...scene, ...change } });
  }

  /**
   * A value of the metadata strip (date, act, chapter, location, characters):
   * written at once, as one undo step, to where the scene is now. A chapter
   * reaches the project's act map, so its undo step holds the project.
   */
  setMeta<F extends MetaField>(field: F, value: SceneMeta[F]): void {
    const scene = this.ui.getState().scene;
    const place = this.currentPlace();
    if (!scene || !place) return;
    this.ports.store.update((s) => edit(s, (p) => withSceneMeta(p, scene.ref.boardId, place, field, value), field === 'chapter' ? { undo: 'project' } : {}));
    // The character highlight reads the scene's names.
    if (field === 'characters') {
      this.patch({ scene: { ...scene, characters: value as readonly string[] } });
      this.refreshDecorations();
    }
  }

  flushFields(): void {
    this.fields?.flush();
  }

  // ---- layout, theme, settings ----

  layout(): 'book' | 'script' | null {
    const scene = this.ui.getState().scene;
    const board = scene ? this.board(scene.ref.boardId) : this.board();
    return board?.writingStyle ?? null;
  }

  /** The layout is the board's: stored on it, through the edit entry point. */
  setLayout(style: 'book' | 'script' | null): void {
    const scene = this.ui.getState().scene;
    const board = scene ? this.board(scene.ref.boardId) : this.board();
    if (!board) return;
    this.ports.store.update((s) => editBoard(s, board.id, (b) => (b.writingStyle === style ? b : { ...b, writingStyle: style }), { undo: 'none' }));
    this.patch({ version: this.ui.getState().version + 1 });
  }

  cycleTheme(): void {
    const order: EditorTheme[] = ['light', 'dark', 'sepia'];
    const theme = this.ui.getState().theme;
    this.patch({ theme: order[(order.indexOf(theme) + 1) % order.length]! });
  }

  setSettings(settings: WritingSettings): void {
    writeSettings(this.ports.kv, settings);
    this.patch({ settings });
  }

  setUi(change: Partial<EditorUi>): void {
    this.patch(change);
    this.view?.updateState(this.view.state);
  }

  // ---- find and replace ----

  toggleFind(): void {
    if (this.ui.getState().find) this.closeFind();
    else this.patch({ find: { term: '', replacement: '', matches: [], current: 0 } });
  }

  closeFind(): void {
    this.patch({ find: null });
    this.refreshDecorations();
  }

  /** The matches of a term in the text, by paragraph; an empty term finds nothing. */
  private search(term: string, replacement: string, current: number): FindState {
    const matches: { from: number; to: number }[] = [];
    if (this.view && term !== '') {
      this.view.state.doc.descendants((node, pos) => {
        if (!node.isTextblock) return true;
        const text = node.textBetween(0, node.content.size, undefined, '\ufffc');
        for (const at of findAll(text, term)) matches.push({ from: pos + 1 + at, to: pos + 1 + at + term.length });
        return false;
      });
    }
    return { term, replacement, matches, current: matches.length === 0 ? 0 : Math.min(Math.max(current, 0), matches.length - 1) };
  }

  setFind(term: string, replacement: string): void {
    const find = this.search(term, replacement, this.ui.getState().find?.current ?? 0);
    this.patch({ find });
    this.refreshDecorations();
    this.revealMatch(find);
  }

  stepFind(delta: 1 | -1): void {
    const find = this.ui.getState().find;
    if (!find || find.matches.length === 0) return;
    const next = { ...find, current: (find.current + delta + find.matches.length) % find.matches.length };
    this.patch({ find: next });
    this.refreshDecorations();
    this.revealMatch(next);
  }

  private revealMatch(find: FindState): void {
    const m = find.matches[find.current];
    const view = this.view;
    if (!m || !view) return;
    const dom = view.domAtPos(m.from).node;
    (dom instanceof Element ? dom : dom.parentElement)?.scrollIntoView?.({ block: 'center' });
  }

  /** Replaces the current match with the replacement, taken literally, and searches again. */
  replaceCurrent(): void {
    const find = this.ui.getState().find;
    const view = this.view;
    const m = find?.matches[find.current];
    if (!find || !view || !m) return;
    view.dispatch(view.state.tr.insertText(find.replacement, m.from, m.to));
    this.setFind(find.term, find.replacement);
  }

  replaceAll(): void {
    const find = this.ui.getState().find;
    const view = this.view;
    if (!find || !view || find.matches.length === 0) return;
    const tr = view.state.tr;
    // From the end, so earlier positions stay valid.
    for (const m of [...find.matches].reverse()) tr.insertText(find.replacement, m.from, m.to);
    view.dispatch(tr);
    this.setFind(find.term, find.replacement);
  }

  // ---- view-only decorations: find marks and character names ----

  private refreshDecorations(): void {
    const view = this.view;
    if (view) view.setProps({ decorations: (s) => this.decorations(s) });
  }

  private decorations(state: EditorState): DecorationSet {
    const ui = this.ui.getState();
    const decos: Decoration[] = [];
    if (ui.find) {
      ui.find.matches.forEach((m, i) => {
        if (m.to <= state.doc.content.size) decos.push(Decoration.inline(m.from, m.to, { class: i === ui.find!.current ? 'ed-find ed-find--current' : 'ed-find' }));
      });
    }
    if (ui.characterHighlight && ui.scene) {
      const pattern = namesPattern(ui.scene.characters);
      if (pattern) {
        state.doc.descendants((node, pos) => {
          if (!node.isTextblock) return true;
          const text = node.textBetween(0, node.content.size, undefined, '\ufffc');
          for (const m of text.matchAll(pattern)) decos.push(Decoration.inline(pos + 1 + (m.index ?? 0), pos + 1 + (m.index ?? 0) + m[0].length, { class: 'ed-char' }));
          return false;
        });
      }
    }
    const rules: SenseRules | null = senseRules;
    if (ui.senseHighlight !== null && rules) {
      const [r, g, b] = rules.styles[ui.senseHighlight]?.rgb ?? [0, 0, 0];
      ui.senseMatches.forEach((m, i) => {
        if (m.to > state.doc.content.size) return;
        const current = i === ui.senseCurrent;
        decos.push(Decoration.inline(m.from, m.to, { class: current ? 'ed-sense ed-sense--current' : 'ed-sense', style: `background: rgba(${r}, ${g}, ${b}, ${current ? 0.7 : 0.35})` }));
      });
    }
    return decos.length ? DecorationSet.create(state.doc, decos) : DecorationSet.empty;
  }

  /** Highlights every word of a sense (a second click on the same sense takes them off). */
  toggleSense(index: number): void {
    // A count still waiting on the last keys would take the new highlight off as
    // soon as it ran, though it is drawn on that same text: run it first.
    if (this.countTimer !== null) this.afterChange(true);
    const on = this.ui.getState().senseHighlight === index ? null : index;
    this.patch({ senseHighlight: on, senseMatches: on === null ? [] : this.senseRanges(on), senseCurrent: 0 });
    this.refreshDecorations();
  }

  /** Steps through the highlighted sense's words, wrapping round, and brings the current one into view. */
  stepSense(delta: 1 | -1): void {
    const { senseMatches, senseCurrent } = this.ui.getState();
    if (senseMatches.length === 0) return;
    const current = (senseCurrent + delta + senseMatches.length) % senseMatches.length;
    this.patch({ senseCurrent: current });
    this.refreshDecorations();
    const m = senseMatches[current];
    if (m && this.view) {
      const dom = this.view.domAtPos(m.from).node;
      (dom instanceof Element ? dom : dom.parentElement)?.scrollIntoView?.({ block: 'center' });
    }
  }

  private senseRanges(sense: number): { from: number; to: number }[] {
    const rules = senseRules;
    const ranges: { from: number; to: number }[] = [];
    if (!rules || !this.view) return ranges;
    this.view.state.doc.descendants((node, pos) => {
      if (!node.isTextblock) return true;
      const text = node.textBetween(0, node.content.size, undefined, '\ufffc');
      for (const [from, to] of senseWords(rules, text, sense)) ranges.push({ from: pos + 1 + from, to: pos + 1 + to });
      return false;
    });
    return ranges;
  }

  toggleCharacterHighlight(): void {
    this.patch({ characterHighlight: !this.ui.getState().characterHighlight });
    this.refreshDecorations();
  }

  // ---- versions ----

  async saveVersion(label: string | null = null): Promise<void> {
    if (!this.versions || !this.view) return;
    await this.versions.saveNow(serializeScene(this.view.state.doc), label);
    this.patch({ versions: this.versions.versions });
  }

  /** Puts a version's text in the editor, through the sanitiser, as one change the editor's undo can take back. */
  restoreVersion(ts: number): void {
    const html = this.versions?.restore(ts);
    this.replaceText(html ?? null);
  }

  async relabelVersion(ts: number, label: string): Promise<void> {
    if (!this.versions) return;
    await this.versions.relabel(ts, label);
    this.patch({ versions: this.versions.versions });
  }

  async deleteVersion(ts: number): Promise<void> {
    if (!this.versions) return;
    await this.versions.remove(ts);
    this.patch({ versions: this.versions.versions });
  }

  /** Replaces the whole text (a version restored, "Revert to original"). */
  replaceText(html: string | null): void {
    const view = this.view;
    if (html === null || !view) return;
    const doc = parseSceneHtml(isHtml(html) || html === '' ? html : plainTextToHtml(html));
    view.dispatch(view.state.tr.replaceWith(0, view.state.doc.content.size, doc.content));
  }

  /** Adds a yellow sticky note pinned to the open scene's slot. */
  addSceneNote(text: string): void {
    const scene = this.ui.getState().scene;
    const place = this.currentPlace();
    if (!scene || !place || text.trim() === '') return;
    const note = { id: newId('sticky'), text: text.trim(), color: '#fef08a', category: null, chars: [], done: false, createdAt: Date.now(), slotIndex: place.slot, ...(place.stack >= 0 ? { stackPos: place.stack } : {}) };
    this.ports.store.update((s) => editBoard(s, scene.ref.boardId, (b) => ({ ...b, stickyNotes: [...(b.stickyNotes ?? []), note] })));
  }

  /** The board the open scene belongs to, as it is now. */
  sceneBoard(): Board | null {
    const scene = this.ui.getState().scene;
    return scene ? this.board(scene.ref.boardId) : null;
  }

  /** The current text as HTML and as plain text. */
  currentHtml(): string {
    return this.view ? serializeScene(this.view.state.doc) : '';
  }

  currentText(): string {
    return this.view ? docText(this.view.state.doc) : '';
  }

  /** Replaces a word range as typed text (the editor's undo sees it). */
  replaceRange(from: number, to: number, text: string): void {
    const view = this.view;
    if (!view) return;
    const tr = view.state.tr.insertText(text, from, to);
    view.dispatch(tr.setSelection(TextSelection.create(tr.doc, from + text.length)));
  }

  selectRange(from: number, to: number): void {
    const view = this.view;
    if (!view) return;
    view.dispatch(view.state.tr.setSelection(TextSelection.create(view.state.doc, from, to)));
    const dom = view.domAtPos(from).node;
    (dom instanceof Element ? dom : dom.parentElement)?.scrollIntoView?.({ block: 'nearest' });
  }

  schema = sceneSchema;

  /** Where the open scene is now (it may have moved since it opened). */
  currentPlace(): ScenePlace | null {
    return this.binding ? { slot: this.binding.ref.slot, stack: this.binding.ref.stack } : null;
  }

  spellSuggest(word: string): Promise<string[]> {
    return this.ports.spell.suggest(word);
  }

  /** Adds a word to the personal list and draws the marks again. */
  async addToDictionary(word: string): Promise<void> {
    try {
      await this.ports.spell.addWord(word);
    } catch {
      // The word stays marked: nothing was added.
      return;
    }
    this.spellMarks.accept(word);
    this.spellMarks.schedule(0);
  }

  /**
   * Micro-Revision: replaces the n-th occurrence of a sentence with its edit,
   * inside one paragraph. False when that occurrence cannot be found as plain
   * text of one paragraph.
   */
  replaceSentence(old: string, occurrence: number, next: string): boolean {
    const view = this.view;
    if (!view) return false;
    let seen = 0;
    let target: { from: number; to: number } | null = null;
    view.state.doc.descendants((node, pos) => {
      if (target || !node.isTextblock) return !target;
      const text = node.textBetween(0, node.content.size, undefined, '\ufffc');
      for (let at = text.indexOf(old); at >= 0; at = text.indexOf(old, at + 1)) {
        if (seen++ === occurrence) {
          target = { from: pos + 1 + at, to: pos + 1 + at + old.length };
          break;
        }
      }
      return false;
    });
    if (!target) return false;
    const { from, to } = target as { from: number; to: number };
    view.dispatch(view.state.tr.insertText(next, from, to));
    return true;
  }

  get kv(): KeyValueStore {
    return this.ports.kv;
  }

  get spell(): SpellChecker {
    return this.ports.spell;
  }

  stop(): void {
    this.closeScene();
    this.spellMarks.stop();
    for (const stop of this.stops) stop();
    this.view?.destroy();
    this.view = null;
  }
}
