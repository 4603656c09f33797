import { useStore } from '../../frame/store';
import { BibleDialog } from './BibleDialog';
import { CompileDialog } from './CompileDialog';
import { ExportDialog } from './ExportDialog';
import type { ExportServices } from './install';
import './export.css';

/** Whichever export dialog is open, over the planner. */
export function ExportLayer({ services }: { services: ExportServices }) {
  const layer = useStore(services.layer);
  switch (layer.kind) {
    case 'export':
      return <ExportDialog services={services} dialog={layer.dialog} />;
    case 'compile':
      return <CompileDialog services={services} dialog={layer.dialog} />;
    case 'bible':
      return <BibleDialog services={services} dialog={layer.dialog} />;
    default:
      return null;
  }
}
