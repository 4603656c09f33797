import { ArrowDownIcon, ArrowUpIcon, CloseIcon } from '../../frame/icons';
import { useEffect, useId, useRef, useState } from 'react';
import type { CompileTabProps } from './CompileDialog';
import { addPage, movePage, pageFromPreset, presetsOf, removePage, updatePage, type MatterPage, type PageKind } from './compileMeta';
import { Field, Segmented } from './controls';
import { cleanPageHtml } from './richText';

const KIND_TITLES: Record<PageKind, string> = { front: 'Front matter', back: 'Back matter' };

function AddMenu({ kind, onAdd }: { kind: PageKind; onAdd: (label: string) => void }) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const down = (e: MouseEvent): void => {
      if (!root.current?.contains(e.target as Node)) setOpen(false);
    };
    window.addEventListener('mousedown', down);
    return () => window.removeEventListener('mousedown', down);
  }, [open]);
  return (
    <div className="ex-add" ref={root}>
      <button type="button" className="ex-link-button" aria-haspopup="menu" aria-expanded={open} aria-label={`Add ${KIND_TITLES[kind].toLowerCase()} page`} onClick={() => setOpen(!open)}>
        + Add
      </button>
      {open && (
        <ul
          className="ex-menu"
          role="menu"
          onKeyDown={(e) => {
            if (e.key === 'Escape') {
              e.stopPropagation();
              setOpen(false);
            }
          }}
        >
          {presetsOf(kind).map((preset, i) => (
            <li key={preset.label} role="none">
              <button
                type="button"
                role="menuitem"
                autoFocus={i === 0}
                onClick={() => {
                  setOpen(false);
                  onAdd(preset.label);
                }}
              >
                {preset.label}
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

function PageList({ kind, pages, selected, onSelect, onAdd, onMove, onRemove }: {
  kind: PageKind;
  pages: MatterPage[];
  selected: string | null;
  onSelect: (id: string) => void;
  onAdd: (label: string) => void;
  onMove: (id: string, direction: -1 | 1) => void;
  onRemove: (id: string) => void;
}) {
  const mine = pages.filter((p) => p.kind === kind);
  return (
    <section className="ex-pages" aria-label={KIND_TITLES[kind]}>
      <div className="ex-pages-head">
        <span className="ex-field-label">{KIND_TITLES[kind]}</span>
        <AddMenu kind={kind} onAdd={onAdd} />
      </div>
      {mine.length === 0 ? (
        <p className="ex-muted ex-pages-empty">No pages yet.</p>
      ) : (
        <ol className="ex-page-list">
          {mine.map((page, i) => (
            <li key={page.id} className={`ex-page-row${page.id === selected ? ' is-selected' : ''}`}>
              <button type="button" className="ex-page-name" aria-pressed={page.id === selected} onClick={() => onSelect(page.id)}>
                {page.title.trim() === '' ? 'Untitled page' : page.title}
              </button>
              <button type="button" className="ex-icon" aria-label={`Move ${page.title} up`} title="Move up" disabled={i === 0} onClick={() => onMove(page.id, -1)}>
                <ArrowUpIcon />
              </button>
              <button type="button" className="ex-icon" aria-label={`Move ${page.title} down`} title="Move down" disabled={i === mine.length - 1} onClick={() => onMove(page.id, 1)}>
                <ArrowDownIcon />
              </button>
              <button type="button" className="ex-icon ex-icon--danger" aria-label={`Remove ${page.title}`} title="Remove" onClick={() => onRemove(page.id)}>
                <CloseIcon />
              </button>
            </li>
          ))}
        </ol>
      )}
    </section>
  );
}

/** The rich text of one page. The editor owns its DOM while it has the page; each change is saved cleaned. */
function RichText({ page, onChange }: { page: MatterPage; onChange: (html: string) => void }) {
  const editor = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (editor.current) editor.current.innerHTML = cleanPageHtml(page.html);
    // Only a different page replaces the text: re-setting it while typing would move the caret.
  }, [page.id]);
  const format = (command: 'bold' | 'italic'): void => {
    editor.current?.focus();
    document.execCommand(command);
    if (editor.current) onChange(cleanPageHtml(editor.current.innerHTML));
  };
  return (
    <div className="ex-rich">
      <div className="ex-rich-tools" role="toolbar" aria-label="Text style">
        <button type="button" className="ex-tool" onMouseDown={(e) => e.preventDefault()} onClick={() => format('bold')}>
          <b>Bold</b>
        </button>
        <button type="button" className="ex-tool" onMouseDown={(e) => e.preventDefault()} onClick={() => format('italic')}>
          <i>Italic</i>
        </button>
      </div>
      <div className={`ex-page-paper ex-page-paper--${page.vertical}`}>
        <div
          ref={editor}
          className={`ex-rich-text ex-align-${page.align} ex-size-${page.size}`}
          contentEditable
          suppressContentEditableWarning
          role="textbox"
          aria-multiline="true"
          aria-label="Page text"
          data-testid="page-text"
          onInput={(e) => onChange(cleanPageHtml(e.currentTarget.innerHTML))}
        />
      </div>
    </div>
  );
}

function Designer({ page, onChange }: { page: MatterPage; onChange: (patch: Partial<MatterPage>) => void }) {
  const titleId = useId();
  return (
    <div className="ex-designer" data-testid="page-designer">
      <Field label="Page title" htmlFor={titleId}>
        <input id={titleId} className="ex-input" value={page.title} onChange={(e) => onChange({ title: e.target.value })} />
      </Field>
      <div className="ex-designer-row">
        <Field label="Align">
          <Segmented label="Align" value={page.align} onChange={(align) => onChange({ align })} options={[{ value: 'center', label: 'Centre' }, { value: 'left', label: 'Left' }]} />
        </Field>
        <Field label="Vertical">
          <Segmented label="Vertical" value={page.vertical} onChange={(vertical) => onChange({ vertical })} options={[{ value: 'middle', label: 'Middle' }, { value: 'top', label: 'Top' }]} />
        </Field>
        <Field label="Size">
          <Segmented
            label="Size"
            value={page.size}
            onChange={(size) => onChange({ size })}
            options={[{ value: 'small', label: 'Small' }, { value: 'normal', label: 'Normal' }, { value: 'large', label: 'Large' }]}
          />
        </Field>
      </div>
      <RichText page={page} onChange={(html) => onChange({ html })} />
    </div>
  );
}

export function MatterTab({ services, dialog, meta, board }: CompileTabProps) {
  const ids = useId();
  const pages = meta.pages;
  const selected = pages.find((p) => p.id === dialog.selectedPage) ?? null;
  const savePages = (next: MatterPage[]): void => services.editMeta({ pages: next });
  const select = (id: string | null): void => services.updateCompile((d) => ({ ...d, selectedPage: id }));
  return (
    <div className="ex-columns">
      <section className="ex-column-side ex-column-side--left">
        <Field label="Title" htmlFor={`${ids}-title`}>
          <input
            id={`${ids}-title`}
            className="ex-input"
            value={dialog.title}
            placeholder={board.name}
            onChange={(e) => {
              const title = e.target.value;
              services.updateCompile((d) => ({ ...d, title }));
            }}
          />
        </Field>
        <Field label="Author" htmlFor={`${ids}-author`}>
          <input id={`${ids}-author`} className="ex-input" value={meta.author} onChange={(e) => services.editMeta({ author: e.target.value })} />
        </Field>
        <Field label="Contact block (title page, top left)" htmlFor={`${ids}-contact`}>
          <textarea id={`${ids}-contact`} className="ex-input ex-textarea" rows={4} value={meta.contact} onChange={(e) => services.editMeta({ contact: e.target.value })} />
        </Field>
        {(['front', 'back'] as const).map((kind) => (
          <PageList
            key={kind}
            kind={kind}
            pages={pages}
            selected={dialog.selectedPage}
            onSelect={select}
            onAdd={(label) => {
              const preset = presetsOf(kind).find((p) => p.label === label);
              if (!preset) return;
              const page = pageFromPreset(preset, meta.author);
              savePages(addPage(pages, page));
              select(page.id);
            }}
            onMove={(id, direction) => savePages(movePage(pages, id, direction))}
            onRemove={(id) => {
              savePages(removePage(pages, id));
              if (dialog.selectedPage === id) select(null);
            }}
          />
        ))}
        <p className="ex-note">Front pages appear before chapter one, back pages after THE END.</p>
      </section>
      <section className="ex-column-main">
        {selected ? (
          <Designer key={selected.id} page={selected} onChange={(patch) => savePages(updatePage(pages, selected.id, patch))} />
        ) : (
          <p className="ex-designer-empty">Select a page to design it, or add one.</p>
        )}
      </section>
    </div>
  );
}
