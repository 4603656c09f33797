// The Location Engine as a planner feature: the side panel, its toolbar button
// (closed → partial → full) and the Characters menu's location commands.
import { SideDock, useSidePanelOpen } from '../arcs/SideDock';
import { bindRecordWrites } from '../characters/recordWrites';
import { OPEN_SCENE_ACTION } from '../editor/feature';
import type { Feature } from '../feature';
import { edit } from '../store/edit';
import { installLocations, PANEL_ID, STATE_TITLE } from './install';
import { LocationEngine, LocationIcon } from './LocationEngine';
import { profileOf, setProfile } from './model';
import '../characters/characters.css';

const locations: Feature = {
  id: 'locations',
  install(ctx) {
    const services = installLocations(ctx.store);
    const records = bindRecordWrites(ctx.store, (w) =>
      ctx.store.update((s) => edit(s, (p) => setProfile(p, w.name, { ...profileOf(p, w.name), notes: w.value }), { undo: 'project' })),
    );
    const panelServices = {
      close: () => services.show('closed'),
      openScene: (slot: number) => void ctx.actions.run(OPEN_SCENE_ACTION, `${slot}:-1`),
      writes: records.writes,
    };
    return {
      panels: [
        {
          id: PANEL_ID,
          View: () => (
            <SideDock id={PANEL_ID}>
              <LocationEngine store={ctx.store} services={panelServices} />
            </SideDock>
          ),
          button: {
            label: 'Locations',
            title: STATE_TITLE.closed,
            openTitle: STATE_TITLE.full,
            Icon: LocationIcon,
            action: 'location-engine',
            useOpen: () => useSidePanelOpen(PANEL_ID),
          },
        },
      ],
      actions: services.actions,
      stop: () => {
        records.stop();
        services.stop();
      },
    };
  },
};

export default locations;
