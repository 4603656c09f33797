import { ModalDialog } from '../../frame/ModalDialog';
import { useStore } from '../../frame/store';
import { activeBoard } from '../model/project';
import {
  allSummary,
  BIBLE_GROUPS,
  BIBLE_OUTPUTS,
  boardHasChapters,
  generateLabel,
  NO_CHARACTERS_PICKED,
  NO_LOCATIONS_PICKED,
  offeredSections,
  pickerCount,
  selectedSections,
  toggleCharacter,
  toggleLocation,
  toggleSection,
  type BibleDialogState,
  type BibleMode,
} from './bibleState';
import { characterList, locationList } from './cast';
import { Segmented } from './controls';
import type { ExportServices } from './install';

function Picker({ title, names, picked, empty, onToggle, onClear }: {
  title: string;
  names: string[];
  picked: readonly string[];
  empty: string;
  onToggle: (name: string) => void;
  onClear: () => void;
}) {
  const count = picked.filter((n) => names.includes(n)).length;
  return (
    <section className="ex-picker" aria-label={title}>
      <div className="ex-picker-head">
        <span className="ex-field-label">
          {title} <span className="ex-muted">{pickerCount(count)}</span>
        </span>
        {count > 0 && (
          <button type="button" className="ex-link-button" onClick={onClear}>
            Clear
          </button>
        )}
      </div>
      <div className="ex-chips">
        {names.map((name) => (
          <button key={name} type="button" className="ex-chip" aria-pressed={picked.includes(name)} onClick={() => onToggle(name)}>
            {name}
          </button>
        ))}
      </div>
      {count === 0 && <p className="ex-note">{empty}</p>}
    </section>
  );
}

/** "Story Bible": which sections, whose sheets, and PDF or Markdown. */
export function BibleDialog({ services, dialog }: { services: ExportServices; dialog: BibleDialogState }) {
  const { project } = useStore(services.planner);
  if (!project) return null;
  const hasChapters = boardHasChapters(activeBoard(project));
  const offered = offeredSections(hasChapters);
  const cast = characterList(project);
  const places = locationList(project);
  const count = selectedSections(dialog, hasChapters).length;
  const update = services.updateBible;
  const custom = dialog.mode === 'custom';
  return (
    <ModalDialog
      title="Story Bible"
      subtitle={activeBoard(project).name}
      onClose={services.close}
      busy={dialog.busy}
      testId="bible-dialog"
      footer={
        <>
          <p className="vl-modal-error ex-foot-error" role="alert">
            {dialog.error}
          </p>
          <button type="button" className="vl-button" onClick={services.close} disabled={dialog.busy}>
            Cancel
          </button>
          <button type="button" className="vl-button vl-button--primary" disabled={count === 0 || dialog.busy} onClick={() => void services.generateBible()}>
            {generateLabel(count, dialog.busy)}
          </button>
        </>
      }
    >
      <Segmented<BibleMode>
        label="Sections to include"
        value={dialog.mode}
        onChange={(mode) => update((d) => ({ ...d, mode }))}
        options={[
          { value: 'custom', label: 'Custom' },
          { value: 'all', label: 'Select All' },
        ]}
      />
      {custom ? (
        <div className="ex-bible-sections">
          <h3 className="ex-heading">Sections</h3>
          <p className="ex-muted ex-heading-note">Select the sections to include</p>
          {BIBLE_GROUPS.map((group) => (
            <fieldset key={group} className="ex-group">
              <legend className="ex-field-label">{group}</legend>
              {offered
                .filter((s) => s.group === group)
                .map((s) => (
                  <label key={s.key} className="ex-section">
                    <input type="checkbox" className="ex-tick" checked={dialog.chosen.has(s.key)} onChange={() => update((d) => toggleSection(d, s.key))} />
                    <span>
                      <span className="ex-section-title">{s.title}</span>
                      <span className="ex-section-description">{s.description}</span>
                    </span>
                  </label>
                ))}
            </fieldset>
          ))}
          {dialog.chosen.has('characters') && cast.length > 0 && (
            <Picker
              title="Characters"
              names={cast}
              picked={dialog.characters}
              empty={NO_CHARACTERS_PICKED}
              onToggle={(name) => update((d) => toggleCharacter(d, name))}
              onClear={() => update((d) => ({ ...d, characters: [] }))}
            />
          )}
          {dialog.chosen.has('locations') && places.length > 0 && (
            <Picker
              title="Locations"
              names={places}
              picked={dialog.locations}
              empty={NO_LOCATIONS_PICKED}
              onToggle={(name) => update((d) => toggleLocation(d, name))}
              onClear={() => update((d) => ({ ...d, locations: [] }))}
            />
          )}
        </div>
      ) : (
        <p className="ex-summary" data-testid="bible-summary">
          {allSummary(offered.length, cast.length, places.length)}
        </p>
      )}
      <div className="ex-field">
        <span className="ex-field-label">Output</span>
        <div className="ex-outputs" role="radiogroup" aria-label="Output">
          {BIBLE_OUTPUTS.map((o) => (
            <button
              key={o.output}
              type="button"
              role="radio"
              aria-checked={dialog.output === o.output}
              className="ex-output"
              onClick={() => update((d) => ({ ...d, output: o.output }))}
            >
              <span className="ex-format-title">{o.label}</span>
              <span className="ex-format-description">{o.description}</span>
            </button>
          ))}
        </div>
      </div>
    </ModalDialog>
  );
}
