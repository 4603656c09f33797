import { useId } from 'react';
import type { CompileTabProps } from './CompileDialog';
import type { HeadingStyle, ManuscriptFont, SceneSeparator } from './compileMeta';
import { Field, Segmented } from './controls';

type OnOff = 'off' | 'on';
const ON_OFF = [
  { value: 'off', label: 'Off' },
  { value: 'on', label: 'On' },
] as const;

export function FormattingTab({ services, dialog, meta }: CompileTabProps) {
  const ids = useId();
  const mark = dialog.watermark;
  const setMark = (patch: Partial<typeof mark>): void => services.updateCompile((d) => ({ ...d, watermark: { ...d.watermark, ...patch } }));
  return (
    <div className="ex-formatting">
      <Field label="Chapter headings">
        <Segmented<HeadingStyle>
          label="Chapter headings"
          value={meta.headingStyle}
          onChange={(headingStyle) => services.editMeta({ headingStyle })}
          options={[
            { value: 'number', label: 'Chapter One' },
            { value: 'name', label: 'Chapter name' },
            { value: 'both', label: 'Both' },
          ]}
        />
      </Field>
      <Field label="Scene separator">
        <Segmented<SceneSeparator>
          label="Scene separator"
          value={meta.separator}
          onChange={(separator) => services.editMeta({ separator })}
          options={[
            { value: 'hash', label: '#' },
            { value: 'blank', label: 'Blank line' },
          ]}
        />
      </Field>
      <Field label="Font">
        <Segmented<ManuscriptFont>
          label="Font"
          value={meta.font}
          onChange={(font) => services.editMeta({ font })}
          options={[
            { value: 'times', label: <span className="ex-font-times">Times New Roman</span> },
            { value: 'courier', label: <span className="ex-font-courier">Courier New</span> },
          ]}
        />
      </Field>
      <Field label="Contents page" note="Keep off when submitting to agents: standard manuscript format has no contents page.">
        <Segmented<OnOff> label="Contents page" value={meta.includeToc ? 'on' : 'off'} onChange={(v) => services.editMeta({ includeToc: v === 'on' })} options={ON_OFF} />
      </Field>
      <Field label="Draft watermark" note="Diagonal DRAFT on every page, reader name and email in the footer. Resets to off each time you open Compile.">
        <Segmented<OnOff> label="Draft watermark" value={mark.on ? 'on' : 'off'} onChange={(v) => setMark({ on: v === 'on' })} options={ON_OFF} testId="watermark" />
      </Field>
      {mark.on && (
        <div className="ex-designer-row ex-watermark">
          <Field label="Reader name" htmlFor={`${ids}-reader`}>
            <input id={`${ids}-reader`} className="ex-input" value={mark.readerName} onChange={(e) => setMark({ readerName: e.target.value })} />
          </Field>
          <Field label="Reader email" htmlFor={`${ids}-email`}>
            <input id={`${ids}-email`} type="email" className="ex-input" value={mark.readerEmail} onChange={(e) => setMark({ readerEmail: e.target.value })} />
          </Field>
        </div>
      )}
    </div>
  );
}
