import { ModalDialog } from '../../frame/ModalDialog';
import { useStore } from '../../frame/store';
import { activeBoard } from '../model/project';
import { Segmented } from './controls';
import type { ExportDialogState } from './exportState';
import { EXPORT_TEXT, exportSubtitle, formatRow, PLAN_FORMATS, scopeOffered, type ExportScope } from './formats';
import type { ExportServices } from './install';

/** "Export": the eight plan formats, then the Story Bible and the manuscript compile. */
export function ExportDialog({ services, dialog }: { services: ExportServices; dialog: ExportDialogState }) {
  const { project } = useStore(services.planner);
  if (!project) return null;
  const board = activeBoard(project);
  const running = dialog.running !== null;
  return (
    <ModalDialog
      title={EXPORT_TEXT.title}
      subtitle={exportSubtitle(board.name, dialog.scope)}
      onClose={services.close}
      busy={running}
      testId="export-dialog"
      footer={dialog.error ? <p className="vl-modal-error ex-foot-error" role="alert">{dialog.error}</p> : undefined}
    >
      {scopeOffered(project.planners.length) && (
        <div className="ex-scope">
          <Segmented<ExportScope>
            label="Scope"
            value={dialog.scope}
            onChange={services.setScope}
            options={[
              { value: 'active', label: EXPORT_TEXT.activeBoard },
              { value: 'all', label: EXPORT_TEXT.allBoards },
            ]}
          />
        </div>
      )}
      <ul className="ex-formats" aria-label="Formats">
        {PLAN_FORMATS.map((info) => {
          const row = formatRow(info, dialog.scope);
          const busy = dialog.running === info.format;
          return (
            <li key={info.format}>
              <button
                type="button"
                className={`ex-format${row.dimmed ? ' is-dimmed' : ''}${busy ? ' is-busy' : ''}`}
                data-format={info.format}
                disabled={running}
                aria-busy={busy || undefined}
                onClick={() => void services.chooseFormat(info.format)}
              >
                <span className="ex-format-head">
                  <span className="ex-format-title">{info.title}</span>
                  {row.note && <span className="ex-badge">{row.note}</span>}
                  {busy && <span className="ex-badge ex-badge--busy">Exporting…</span>}
                </span>
                <span className="ex-format-description">{info.description}</span>
              </button>
            </li>
          );
        })}
      </ul>
      <div className="ex-more">
        <button type="button" className="ex-more-button" disabled={running} onClick={services.openBible}>
          <span className="ex-format-title">{EXPORT_TEXT.bibleTitle}</span>
          <span className="ex-format-description">{EXPORT_TEXT.bibleDescription}</span>
        </button>
        <button type="button" className="ex-more-button" disabled={running} onClick={services.openCompile}>
          <span className="ex-format-title">{EXPORT_TEXT.compileTitle}</span>
          <span className="ex-format-description">{EXPORT_TEXT.compileDescription}</span>
        </button>
      </div>
    </ModalDialog>
  );
}
