import { useId, type KeyboardEvent } from 'react';
import { ModalDialog } from '../../frame/ModalDialog';
import { useStore } from '../../frame/store';
import type { Board } from '../model/types';
import { canCompile, COMPILE_TABS, OUTPUTS, type CompileDialogState, type CompileTab } from './compileState';
import { readCompileMeta, type CompileMeta } from './compileMeta';
import { ContentsTab } from './ContentsTab';
import { Segmented } from './controls';
import type { ManuscriptFormat } from './engine';
import { FormattingTab } from './FormattingTab';
import type { ExportServices } from './install';
import { MatterTab } from './MatterTab';

export interface CompileTabProps {
  services: ExportServices;
  dialog: CompileDialogState;
  board: Board;
  meta: CompileMeta;
}

/** "Compile Manuscript": three tabs over the board's compile settings, the output and "Compile". */
export function CompileDialog({ services, dialog }: { services: ExportServices; dialog: CompileDialogState }) {
  const { project } = useStore(services.planner);
  const ids = useId();
  const board = project?.planners.find((b) => b.id === dialog.boardId);
  if (!board) return null;
  const meta = readCompileMeta(board.compileMeta);
  const props: CompileTabProps = { services, dialog, board, meta };
  const setTab = (tab: CompileTab): void => services.updateCompile((d) => ({ ...d, tab }));
  const onTabKey = (e: KeyboardEvent<HTMLDivElement>): void => {
    const step = e.key === 'ArrowRight' ? 1 : e.key === 'ArrowLeft' ? -1 : 0;
    if (step === 0) return;
    e.preventDefault();
    const at = COMPILE_TABS.findIndex((t) => t.tab === dialog.tab);
    const next = COMPILE_TABS[(at + step + COMPILE_TABS.length) % COMPILE_TABS.length]!.tab;
    setTab(next);
    e.currentTarget.querySelector<HTMLButtonElement>(`#${CSS.escape(`${ids}-tab-${next}`)}`)?.focus();
  };
  return (
    <ModalDialog
      title="Compile Manuscript"
      subtitle={board.name}
      size="wide"
      onClose={services.close}
      busy={dialog.busy}
      testId="compile-dialog"
      footer={
        <div className="ex-compile-foot">
          <Segmented<ManuscriptFormat>
            label="Output"
            value={dialog.format}
            onChange={(format) => services.updateCompile((d) => ({ ...d, format }))}
            options={OUTPUTS.map((o) => ({ value: o.format, label: o.label }))}
            testId="compile-output"
          />
          <p className="vl-modal-error ex-foot-error" role="alert">
            {dialog.error}
          </p>
          <button type="button" className="vl-button" onClick={services.close} disabled={dialog.busy}>
            Cancel
          </button>
          <button type="button" className="vl-button vl-button--primary" disabled={!canCompile(dialog)} onClick={() => void services.compile()}>
            {dialog.busy ? 'Compiling…' : 'Compile'}
          </button>
        </div>
      }
    >
      <div className="ex-tabs" role="tablist" aria-label="Compile settings" onKeyDown={onTabKey}>
        {COMPILE_TABS.map((t) => (
          <button
            key={t.tab}
            id={`${ids}-tab-${t.tab}`}
            type="button"
            role="tab"
            aria-selected={dialog.tab === t.tab}
            aria-controls={`${ids}-panel`}
            tabIndex={dialog.tab === t.tab ? 0 : -1}
            className="ex-tab"
            onClick={() => setTab(t.tab)}
          >
            {t.label}
          </button>
        ))}
      </div>
      <div id={`${ids}-panel`} role="tabpanel" aria-labelledby={`${ids}-tab-${dialog.tab}`} className="ex-tabpanel">
        {dialog.tab === 'contents' && <ContentsTab {...props} />}
        {dialog.tab === 'matter' && <MatterTab {...props} />}
        {dialog.tab === 'formatting' && <FormattingTab {...props} />}
      </div>
    </ModalDialog>
  );
}
