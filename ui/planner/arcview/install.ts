// The arc views in the page: the Arcs overlay (toolbar button, "View all Arcs"
// of the panels) and the arc view of one element (a card's chip, "View path").
import { createStore, type Store } from '../../frame/store';
import type { PlannerAction } from '../actions';
import { activeBoard } from '../model/project';
import type { ArcRecord } from '../model/types';
import { edit, editMovingViews } from '../store/edit';
import type { PlannerStore } from '../store/plannerStore';
import { buildStep } from '../arcs/elements';
import type { ArcKind, ArcListKey, ArcRole } from '../arcs/kinds';
import { KINDS, setArcNote, type ArcNote } from './model';

/** The action that opens each kind's panel on one element. */
export const FOCUS_ACTION: Record<ArcListKey, string> = { storyQuestions: 'focus-sq', plantPayoffs: 'focus-pp', knowledgeItems: 'focus-kn' };

export interface OpenArc {
  kind: ArcKind;
  /** The element as it was when the view opened. */
  element: ArcRecord;
}

const hasProject = (s: { project: unknown }): boolean => s.project !== null;

/** "plantPayoffs:<id>" → the kind and the id; null for anything else. */
export function parseArcRef(detail: string | undefined): { list: ArcListKey; id: string } | null {
  if (!detail) return null;
  const at = detail.indexOf(':');
  const list = detail.slice(0, at);
  return at > 0 && Object.hasOwn(KINDS, list) ? { list: list as ArcListKey, id: detail.slice(at + 1) } : null;
}

export interface ArcViewServices {
  overlay: Store<boolean>;
  arc: Store<OpenArc | null>;
  actions: PlannerAction[];
  setNote(kind: ArcKind, id: string, slot: number, value: ArcNote | null): void;
  buildStep(kind: ArcKind, id: string, role: ArcRole): void;
  /** Closes the overlay and opens the element in its kind's panel. */
  editArc(kind: ArcKind, id: string): void;
  stop(): void;
}

export function installArcViews(store: PlannerStore, run: (id: string, detail?: string) => unknown): ArcViewServices {
  const overlay = createStore(false);
  const arc = createStore<OpenArc | null>(null);
  const openArc = (ref: { list: ArcListKey; id: string } | null): void => {
    const project = store.getState().project;
    if (!project || !ref) return;
    const element = project.records[ref.list].find((e) => e.id === ref.id);
    if (element) arc.update(() => ({ kind: KINDS[ref.list], element }));
  };
  const actions: PlannerAction[] = [
    { id: 'view-arcs', enabled: hasProject, perform: () => overlay.update((o) => !o) },
    { id: 'view-arc', enabled: hasProject, perform: (_ctx, detail) => openArc(parseArcRef(detail)) },
  ];
  const stopProject = store.subscribe(() => {
    if (store.getState().project !== null) return;
    if (overlay.getState()) overlay.update(() => false);
    if (arc.getState()) arc.update(() => null);
  });
  return {
    overlay,
    arc,
    actions,
    setNote: (kind, id, slot, value) => store.update((s) => edit(s, (p) => setArcNote(p, kind, id, slot, value))),
    buildStep: (kind, id, role) =>
      store.update((s) => {
        if (!s.project) return s;
        const boardId = activeBoard(s.project).id;
        return editMovingViews(s, boardId, (p) => buildStep(p, boardId, kind, id, role));
      }),
    editArc: (kind, id) => {
      overlay.update(() => false);
      void run(FOCUS_ACTION[kind.list], id);
    },
    stop: stopProject,
  };
}
