// The character filter of an arc panel's filter row: a chip that opens the
// project's characters as check boxes, and a clear button while any is ticked.
import { CloseIcon } from '../../frame/icons';
import { usePopover } from '../../frame/popover';

export function CharacterFilter({ characters, ticked, onChange }: { characters: readonly string[]; ticked: readonly string[]; onChange(next: string[]): void }) {
  const [menu, setMenu, ref] = usePopover();
  return (
    <div ref={ref} className="arc-char-filter">
      <button type="button" className="arc-chip" aria-expanded={menu} onClick={() => setMenu(!menu)}>
        {ticked.length === 0 ? 'All characters' : `${ticked.length} ${ticked.length === 1 ? 'char' : 'chars'}`}
      </button>
      {ticked.length > 0 && (
        <button type="button" className="arc-icon-button" aria-label="Clear character filter" onClick={() => onChange([])}>
          <CloseIcon />
        </button>
      )}
      {menu && (
        <div className="arc-dropdown" role="group" aria-label="Characters">
          {characters.length === 0 && <p className="arc-muted">No characters added yet.</p>}
          {ticked.length > 0 && (
            <button type="button" className="arc-link-button" onClick={() => onChange([])}>
              Clear all
            </button>
          )}
          {characters.map((c) => (
            <label key={c} className="arc-check">
              <input type="checkbox" checked={ticked.includes(c)} onChange={() => onChange(ticked.includes(c) ? ticked.filter((x) => x !== c) : [...ticked, c])} />
              {c}
            </label>
          ))}
        </div>
      )}
    </div>
  );
}
