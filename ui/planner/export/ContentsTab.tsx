import { useRef } from 'react';
import type { CompileTabProps } from './CompileDialog';
import type { Structure } from './compileState';
import { chapterTick, chapterWords, isTicked, toggleBeat, toggleChapter, wordsLabel } from './contents';
import { Field, Segmented, TickBox } from './controls';
import type { ContentsChapter } from './engine';

const RESEARCH_NOTE = 'Research beats are never compiled';

function chapterLabel(chapter: ContentsChapter): string {
  if (chapter.heading.length > 0) return chapter.heading.join(' · ');
  return chapter.name !== '' ? chapter.name : 'All beats in board order';
}

function IncludeList({ services, dialog }: CompileTabProps) {
  const { contents, unticked } = dialog;
  if (dialog.contentsError) return <p className="vl-modal-error" role="alert">{dialog.contentsError}</p>;
  if (!contents) return <p className="ex-muted">Listing the beats…</p>;
  if (contents.chapters.length === 0) return <p className="ex-muted">No beats to compile yet.</p>;
  const setUnticked = (next: Set<string>): void => services.updateCompile((d) => ({ ...d, unticked: next }));
  return (
    <ul className="ex-chapters" data-testid="compile-contents">
      {contents.chapters.map((chapter, c) => {
        const label = chapterLabel(chapter);
        const hasTicks = chapter.beats.some((b) => !b.research);
        return (
          <li key={`${c}-${chapter.name}`} className="ex-chapter">
            <div className="ex-chapter-row">
              <TickBox state={chapterTick(chapter, unticked)} label={`Chapter ${label}, every scene`} disabled={!hasTicks} onToggle={() => setUnticked(toggleChapter(unticked, chapter))} />
              <span className="ex-chapter-title">{label}</span>
              <span className="ex-words">{wordsLabel(chapterWords(chapter, unticked))}</span>
            </div>
            {chapter.beats.length === 0 ? (
              <p className="ex-beat-none">No beats in this chapter.</p>
            ) : (
              <ul className="ex-beats">
                {chapter.beats.map((beat) => {
                  const title = `${beat.stackIdx !== null ? '↳ ' : ''}${beat.title}`;
                  return (
                    <li key={`${beat.slotIdx}:${beat.stackIdx ?? ''}`} className={`ex-beat${beat.research ? ' is-research' : ''}`} title={beat.research ? RESEARCH_NOTE : undefined}>
                      {beat.research ? (
                        <span className="ex-tick-space" aria-hidden="true" />
                      ) : (
                        <TickBox state={isTicked(unticked, beat) ? 'checked' : 'unchecked'} label={`Scene ${beat.title}${beat.stackIdx !== null ? ` (stack card ${beat.stackIdx + 2})` : ''} in ${label}`} onToggle={() => setUnticked(toggleBeat(unticked, beat))} />
                      )}
                      <span className="ex-beat-title">{title}</span>
                      {beat.research && <span className="ex-badge ex-badge--quiet">RESEARCH</span>}
                      {!beat.research && beat.empty && <span className="ex-badge ex-badge--quiet">empty</span>}
                      <span className="ex-words">{beat.words > 0 ? beat.words.toLocaleString('en-GB') : ''}</span>
                    </li>
                  );
                })}
              </ul>
            )}
          </li>
        );
      })}
    </ul>
  );
}

function CoverControl({ services, dialog }: CompileTabProps) {
  const input = useRef<HTMLInputElement>(null);
  return (
    <Field label="Cover (EPUB)" note="Embedded as the book cover e-readers show in their library. EPUB only: Word and plain text never include it.">
      <div className="ex-cover">
        <div className="ex-cover-frame">
          {dialog.cover ? <img src={dialog.cover} alt="EPUB cover preview" /> : <span className="ex-cover-empty">No cover</span>}
        </div>
        <div className="ex-cover-actions">
          <input
            ref={input}
            type="file"
            accept="image/jpeg,image/png"
            hidden
            data-testid="cover-input"
            onChange={(e) => {
              const file = e.currentTarget.files?.[0];
              e.currentTarget.value = '';
              if (file) void services.uploadCover(file);
            }}
          />
          <button type="button" className="vl-button" disabled={dialog.coverBusy} onClick={() => input.current?.click()}>
            {dialog.cover ? 'Replace image' : 'Upload image'}
          </button>
          {dialog.cover && (
            <button type="button" className="vl-button" disabled={dialog.coverBusy} onClick={() => void services.removeCover()}>
              Remove
            </button>
          )}
          {dialog.coverError && (
            <p className="vl-modal-error" role="alert">
              {dialog.coverError}
            </p>
          )}
        </div>
      </div>
    </Field>
  );
}

export function ContentsTab(props: CompileTabProps) {
  const { services, dialog } = props;
  const hasChapters = dialog.contents?.hasChapters ?? false;
  const structure: Structure = dialog.structure ?? (hasChapters ? 'chapters' : 'board');
  return (
    <div className="ex-columns">
      <section className="ex-column-main">
        <Field
          label="Include"
          note={dialog.contents?.chapters.some((c) => c.beats.some((b) => b.research)) ? RESEARCH_NOTE + '.' : undefined}
        >
          <IncludeList {...props} />
        </Field>
      </section>
      <aside className="ex-column-side">
        <Field label="Structure">
          <Segmented<Structure>
            label="Structure"
            value={structure}
            onChange={(next) => services.updateCompile((d) => ({ ...d, structure: next }))}
            options={[...(hasChapters ? [{ value: 'chapters' as const, label: 'Chapters' }] : []), { value: 'board', label: 'Board order' }]}
          />
        </Field>
        <CoverControl {...props} />
      </aside>
    </div>
  );
}
