// Arc views as a planner feature: the Arcs overlay with its toolbar button and
// the arc view of one element.
import type { Feature } from '../feature';
import { useStore, useStoreSelector } from '../../frame/store';
import { activeBoard } from '../model/project';
import { ArcsOverlay } from './ArcsOverlay';
import { ArcView } from './ArcViewModal';
import { ArcsIcon } from './ArcsIcon';
import { installArcViews } from './install';
import './arcview.css';

/** The scene editor's action: detail "slot:stack", -1 for the slot's own card. */
const OPEN_SCENE = 'editor-open';

const arcView: Feature = {
  id: 'arcview',
  install(ctx) {
    const services = installArcViews(ctx.store, (id, detail) => ctx.actions.run(id, detail));
    const overlayServices = {
      close: () => services.overlay.update(() => false),
      setNote: services.setNote,
      buildStep: services.buildStep,
      editArc: services.editArc,
    };
    // "Open beat writer": the overlay gives way to the scene editor on the slot's own card.
    const withScenes = {
      ...overlayServices,
      openScene: (slot: number) => {
        services.overlay.update(() => false);
        void ctx.actions.run(OPEN_SCENE, `${slot}:-1`);
      },
    };
    function OneArc() {
      const open = useStore(services.arc);
      const project = useStoreSelector(ctx.store, (s) => s.project);
      if (!open || !project) return null;
      const board = activeBoard(project);
      return (
        <ArcView
          key={open.element.id}
          kind={open.kind}
          element={open.element}
          board={board}
          boards={project.planners}
          charColors={project.records.charColors}
          close={() => services.arc.update(() => null)}
          setNote={(slot, v) => services.setNote(open.kind, open.element.id, slot, v)}
        />
      );
    }
    return {
      layer: OneArc,
      panels: [
        {
          id: 'arcs-overlay',
          View: () => <ArcsOverlay store={ctx.store} open={services.overlay} services={ctx.actions.has(OPEN_SCENE) ? withScenes : overlayServices} />,
          button: {
            label: 'Arcs',
            title: 'Arcs — every element\u2019s arc in one view',
            Icon: ArcsIcon,
            action: 'view-arcs',
            useOpen: () => useStore(services.overlay),
          },
        },
      ],
      actions: services.actions,
      stop: services.stop,
    };
  },
};

export default arcView;
