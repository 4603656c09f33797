// The story date of one scene, as the editor's header offers it: the date (or
// "Add date…"), and a menu to choose one, step back by whole years, or clear it.
import { useState } from 'react';
import { DATE_PRESETS, isoDate, localToday, parseIsoDate, presetLabel, shortDate, yearsEarlier } from './dates';

export const DATE_TEXT = { add: 'Add date…', choose: 'Choose a date…', clear: 'Clear date', label: 'Story date' } as const;

/** The date a preset gives: that many years before the scene's date, or before today (the writer's own calendar) when it has none. */
export function presetDate(current: string | null, years: number, today = localToday()): string {
  return isoDate(yearsEarlier(parseIsoDate(current) ?? today, years));
}

export function DatePicker({ value, onChange }: { value: string | null; onChange: (date: string | null) => void }) {
  const [open, setOpen] = useState(false);
  const [choosing, setChoosing] = useState(false);
  const pick = (date: string | null): void => {
    onChange(date);
    setOpen(false);
    setChoosing(false);
  };
  return (
    <span
      className="tl-picker"
      onKeyDown={(e) => {
        // Escape closes the menu first, not the editor around it.
        if (e.key === 'Escape' && open && !choosing) {
          e.preventDefault();
          setOpen(false);
        }
      }}
    >
      <button type="button" className="ed-chip tl-picker-button" aria-expanded={open} title={DATE_TEXT.label} onClick={() => setOpen(!open)}>
        {value ? shortDate(value) : DATE_TEXT.add}
      </button>
      {open && (
        <div className="tl-menu tl-picker-menu" role="group" aria-label={DATE_TEXT.label}>
          {choosing ? (
            <input
              type="date"
              autoFocus
              aria-label={DATE_TEXT.choose}
              defaultValue={value ?? ''}
              onKeyDown={(e) => e.key === 'Escape' && (e.preventDefault(), setChoosing(false))}
              onChange={(e) => parseIsoDate(e.target.value) && pick(e.target.value)}
            />
          ) : (
            <button type="button" className="tl-menu-item" onClick={() => setChoosing(true)}>
              {DATE_TEXT.choose}
            </button>
          )}
          {DATE_PRESETS.map((years) => (
            <button key={years} type="button" className="tl-menu-item" onClick={() => pick(presetDate(value, years))}>
              {presetLabel(years)}
            </button>
          ))}
          {value && (
            <button type="button" className="tl-menu-item" onClick={() => pick(null)}>
              {DATE_TEXT.clear}
            </button>
          )}
        </div>
      )}
    </span>
  );
}
