// The note and temperature colour of one scene of an element's arc. Every
// change goes out at once; a note that says nothing is removed by the writer.
import { useState } from 'react';
import { NOTE_COLORS, type ArcNote } from './model';

export function ArcNoteEditor({ value, onChange, dark = false }: { value: ArcNote; onChange(next: ArcNote | null): void; dark?: boolean }) {
  const [swatches, setSwatches] = useState(false);
  return (
    <div className={`av-note${dark ? ' av-note--dark' : ''}`} style={value.color ? { background: `${value.color}33`, borderColor: value.color } : undefined}>
      <textarea className="av-note-text" aria-label="Arc note" placeholder="Key info for this arc beat." value={value.note} onChange={(e) => onChange({ note: e.target.value, color: value.color })} />
      <button type="button" className={`av-temp${value.color ? '' : ' is-empty'}`} title="Temperature colour" aria-label="Temperature colour" aria-expanded={swatches} style={value.color ? { background: value.color } : undefined} onClick={() => setSwatches(!swatches)} />
      {swatches && (
        <div className="av-swatches" role="group" aria-label="Temperature colours">
          {NOTE_COLORS.map((c) => (
            <button key={c} type="button" className="av-swatch" aria-label={c} aria-pressed={value.color === c} style={{ background: c }} onClick={() => onChange({ note: value.note, color: value.color === c ? null : c })} />
          ))}
          <button type="button" className="av-swatch av-swatch--clear" aria-label="Clear colour" title="Clear colour" onClick={() => onChange({ note: value.note, color: null })}>
            ✕
          </button>
        </div>
      )}
    </div>
  );
}
