// The Probe search as a planner feature: the toolbar button, the menu command
// and its key, and the search box drawn over the page.
import type { Feature } from '../feature';
import { useStoreSelector } from '../../frame/store';
import { installProbe, probeOpen } from './install';
import { ProbeDialog } from './ProbeDialog';
import { PROBE_TEXT } from './texts';
import './probe.css';

function ProbeIcon() {
  return (
    <svg className="vl-icon vl-icon--probe" viewBox="0 0 16 16" width={14} height={14} aria-hidden="true" focusable="false">
      <circle cx="6.8" cy="6.8" r="4.3" fill="none" stroke="currentColor" strokeWidth={1.8} />
      <path d="M10.1 10.1 14 14" fill="none" stroke="currentColor" strokeWidth={1.8} strokeLinecap="round" />
    </svg>
  );
}

const probe: Feature = {
  id: 'probe',
  install(ctx) {
    const services = installProbe(ctx.store);
    return {
      layer: () => <ProbeDialog store={ctx.store} />,
      panels: [
        {
          id: 'probe',
          View: () => null,
          button: {
            label: PROBE_TEXT.button,
            title: PROBE_TEXT.tooltip,
            Icon: ProbeIcon,
            action: 'probe-search',
            useOpen: () => useStoreSelector(ctx.store, probeOpen),
          },
        },
      ],
      actions: services.actions,
      stop: services.stop,
    };
  },
};

export default probe;
