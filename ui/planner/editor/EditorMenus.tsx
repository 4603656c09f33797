// The text's right-click menus: "Spelling" on a marked word, "Tag selected
// text as…" on a selection, and "Remove tag" on a story tag.
import { useEffect, useRef, useState } from 'react';
import { TextSelection } from 'prosemirror-state';
import { edit } from '../store/edit';
import type { PlannerStore } from '../store/plannerStore';
import type { ProjectRecords } from '../model/types';
import {
  addCharacterEntry,
  addKnowledge,
  addPlant,
  addStoryQuestion,
  BACKSTORY_CATEGORIES,
  FACT_CATEGORIES,
  KNOWLEDGE_TYPES,
  PLANT_TYPES,
  plantsAt,
  QUESTION_TYPES,
  questionsAt,
  typeColor,
} from './storyRecords';
import type { EditorController } from './controller';
import { MENU_SUGGESTIONS } from './spell/spellChecker';
import { wrapInStoryTag } from './storyTags';
import { motivationTagId, tagInstanceId, tagLabel } from './text';

export type MenuRequest =
  | { kind: 'spell'; x: number; y: number; from: number; to: number; word: string }
  | { kind: 'tag'; x: number; y: number; from: number; to: number }
  | { kind: 'untag'; x: number; y: number; from: number; to: number; label: string };

interface Props {
  controller: EditorController;
  store: PlannerStore;
  request: MenuRequest;
  close(): void;
}

export function ContextMenus(props: Props) {
  const ref = useRef<HTMLDivElement>(null);
  const { request, close } = props;
  useEffect(() => {
    const down = (e: MouseEvent): void => {
      if (!ref.current?.contains(e.target as Node)) close();
    };
    window.addEventListener('mousedown', down);
    return () => window.removeEventListener('mousedown', down);
  }, [close]);
  const left = Math.min(request.x, window.innerWidth - 300);
  const top = Math.min(request.y, window.innerHeight - 360);
  return (
    <div ref={ref} className="ed-menu" role="menu" style={{ left, top }}>
      {request.kind === 'spell' && <SpellingMenu {...props} request={request} />}
      {request.kind === 'tag' && <TagMenu {...props} request={request} />}
      {request.kind === 'untag' && (
        <>
          <div className="ed-menu-head">Marked text</div>
          <div className="ed-menu-note">{request.label}</div>
          <button type="button" role="menuitem" className="ed-menu-item" onClick={() => (removeTagAt(props.controller, request.from), close())}>
            Remove tag
          </button>
        </>
      )}
    </div>
  );
}

function SpellingMenu({ controller, request, close }: Props & { request: Extract<MenuRequest, { kind: 'spell' }> }) {
  const [suggestions, setSuggestions] = useState<string[] | null>(null);
  const [checker] = useState(() => controller);
  useEffect(() => {
    let live = true;
    void checker.spellSuggest(request.word).then((list) => live && setSuggestions(list.slice(0, MENU_SUGGESTIONS)));
    return () => {
      live = false;
    };
  }, [checker, request.word]);
  return (
    <>
      <div className="ed-menu-head">Spelling</div>
      {suggestions === null && <div className="ed-menu-note">Checking…</div>}
      {suggestions?.length === 0 && <div className="ed-menu-note">No suggestions</div>}
      {suggestions?.map((s) => (
        <button key={s} type="button" role="menuitem" className="ed-menu-item ed-menu-item--strong" onClick={() => (controller.replaceRange(request.from, request.to, s), close())}>
          {s}
        </button>
      ))}
      <div className="ed-menu-sep" />
      <button type="button" role="menuitem" className="ed-menu-item" onClick={() => void controller.addToDictionary(request.word).then(close)}>
        Add to Dictionary
      </button>
    </>
  );
}

function removeTagAt(controller: EditorController, pos: number): void {
  const view = controller.editorView;
  if (!view) return;
  const $pos = view.state.doc.resolve(pos);
  const tag = $pos.marks().find((m) => m.type.name === 'story_tag');
  if (!tag) return;
  // The tag's extent: every neighbouring piece of text carrying the same instance.
  const parent = $pos.parent;
  const start = $pos.start();
  let from = -1;
  let to = -1;
  parent.forEach((child, offset) => {
    if (child.marks.some((m) => m.eq(tag))) {
      if (from < 0) from = start + offset;
      to = start + offset + child.nodeSize;
    }
  });
  if (from < 0) return;
  view.dispatch(view.state.tr.removeMark(from, to, tag));
}

interface Existing {
  id: string;
  /** The record's own name, for the tag's label. */
  name: string;
  /** What the menu shows ("Untitled …" for a nameless one). */
  shown: string;
  color: string;
}

/** Tag with a record this scene already has, or make a new one of a chosen type and tag with it. */
function PickOrCreate(props: {
  existing: readonly Existing[];
  placeholder: string;
  typeLabel: string;
  types: readonly { type: string; label: string }[];
  text: string;
  setText: (text: string) => void;
  type: string;
  setType: (type: string) => void;
  pick: (item: Existing) => void;
  create: (name: string) => void;
}) {
  return (
    <div className="ed-menu-form">
      {props.existing.map((item) => (
        <button key={item.id} type="button" className="ed-menu-item ed-menu-item--sub" onClick={() => props.pick(item)}>
          {item.shown}
        </button>
      ))}
      <input className="ed-input" placeholder={props.placeholder} value={props.text} onChange={(e) => props.setText(e.target.value)} autoFocus />
      <select className="ed-input" value={props.type} onChange={(e) => props.setType(e.target.value)} aria-label={props.typeLabel}>
        {props.types.map((t) => (
          <option key={t.type} value={t.type}>{t.label}</option>
        ))}
      </select>
      <button type="button" className="ed-primary" disabled={props.text.trim() === ''} onClick={() => props.create(props.text.trim())}>
        Create &amp; Tag
      </button>
    </div>
  );
}

type Group = 'sq' | 'plant' | 'knowledge' | 'motivation' | 'fact' | 'backstory';

function TagMenu({ controller, store, request, close }: Props & { request: Extract<MenuRequest, { kind: 'tag' }> }) {
  const [group, setGroup] = useState<Group | null>(null);
  const [text, setText] = useState('');
  const [type, setType] = useState<string>('central');
  const [character, setCharacter] = useState('');
  const scene = controller.ui.getState().scene;
  const project = store.getState().project;
  const view = controller.editorView;
  if (!scene || !project || !view) return null;
  const selected = view.state.doc.textBetween(request.from, request.to, ' ');
  const slot = controller.currentPlace()?.slot ?? scene.ref.slot;
  const at = { boardId: scene.ref.boardId, slot, stack: scene.ref.stack < 0 ? null : scene.ref.stack };
  const questions = questionsAt(project.records, slot);
  const plants = plantsAt(project.records, slot);

  const tag = (attrs: { type: string; id: string; label: string; color: string }): void => {
    const v = controller.editorView;
    if (!v) return close();
    const tr = wrapInStoryTag(v.state, request.from, request.to, { ...attrs, iid: tagInstanceId() });
    if (tr) v.dispatch(tr.setSelection(TextSelection.create(tr.doc, request.to)));
    close();
    v.focus();
  };
  const record = (change: (records: ProjectRecords) => ProjectRecords): void => {
    store.update((s) => edit(s, (p) => ({ ...p, records: change(p.records) }), { undo: 'board' }));
  };

  const choose = (g: Group, defaultType: string): void => {
    setGroup(group === g ? null : g);
    setType(defaultType);
    setText(g === 'sq' || g === 'plant' ? '' : selected);
    setCharacter(scene.characters[0] ?? '');
  };

  return (
    <div className="ed-tag-menu">
      <div className="ed-menu-head">Tag selected text as…</div>
      <div className="ed-menu-quote">“{tagLabel(selected, 60)}”</div>
      <div className="ed-menu-group">Plot and Structure</div>
      <button type="button" className="ed-menu-item" onClick={() => choose('sq', 'central')}>
        <span className="ed-dot" style={{ background: '#f59e0b' }} /> Story Question
      </button>
      {group === 'sq' && (
        <PickOrCreate
          existing={questions.map((q) => ({ id: q.id, name: String(q['text'] ?? ''), shown: String(q['text'] || 'Untitled question'), color: typeColor(QUESTION_TYPES, String(q['type']), '#f59e0b') }))}
          placeholder="Story question text…"
          typeLabel="Question type"
          types={QUESTION_TYPES}
          text={text}
          setText={setText}
          type={type}
          setType={setType}
          pick={(item) => tag({ type: 'sq', id: item.id, label: tagLabel(item.name), color: item.color })}
          create={(name) => {
            let id = '';
            record((r) => {
              const made = addStoryQuestion(r, name, type, at);
              id = made.record.id;
              return made.records;
            });
            tag({ type: 'sq', id, label: tagLabel(name), color: typeColor(QUESTION_TYPES, type, '#f59e0b') });
          }}
        />
      )}
      <button type="button" className="ed-menu-item" onClick={() => choose('plant', 'object')}>
        <span className="ed-dot" style={{ background: '#0d9488' }} /> Plant
      </button>
      {group === 'plant' && (
        <PickOrCreate
          existing={plants.map((p) => ({ id: p.id, name: String(p['name'] ?? ''), shown: String(p['name'] || 'Untitled plant'), color: '#0d9488' }))}
          placeholder="Plant name…"
          typeLabel="Plant type"
          types={PLANT_TYPES}
          text={text}
          setText={setText}
          type={type}
          setType={setType}
          pick={(item) => tag({ type: 'plant', id: item.id, label: item.name, color: item.color })}
          create={(name) => {
            let id = '';
            record((r) => {
              const made = addPlant(r, name, type, at);
              id = made.record.id;
              return made.records;
            });
            tag({ type: 'plant', id, label: name, color: '#0d9488' });
          }}
        />
      )}
      <button type="button" className="ed-menu-item" onClick={() => choose('knowledge', 'reveal')}>
        <span className="ed-dot" style={{ background: '#604195' }} /> Story Knowledge
      </button>
      {group === 'knowledge' && (
        <div className="ed-menu-form">
          {KNOWLEDGE_TYPES.map((t) => (
            <button
              key={t.type}
              type="button"
              className="ed-menu-item ed-menu-item--sub"
              onClick={() => {
                let id = '';
                record((r) => {
                  const made = addKnowledge(r, selected, t.type, at);
                  id = made.record.id;
                  return made.records;
                });
                tag({ type: 'knowledge', id, label: `${t.label}: ${tagLabel(selected, 60)}`, color: t.color });
              }}
            >
              <span className="ed-dot" style={{ background: t.color }} /> {t.label}
            </button>
          ))}
        </div>
      )}
      <div className="ed-menu-group">Character</div>
      <button type="button" className="ed-menu-item" onClick={() => choose('motivation', '')}>
        <span className="ed-dot" style={{ background: '#3b82f6' }} /> Character Motivation
      </button>
      {group === 'motivation' && (
        <div className="ed-menu-form">
          {scene.characters.length === 0 && <div className="ed-menu-note">No characters in this beat</div>}
          {scene.characters.map((name) => (
            <button key={name} type="button" className="ed-menu-item ed-menu-item--sub" onClick={() => tag({ type: 'motivation', id: motivationTagId(name), label: name, color: '#3b82f6' })}>
              {name}
            </button>
          ))}
        </div>
      )}
      {(['fact', 'backstory'] as const).map((kind) => {
        const categories = kind === 'fact' ? FACT_CATEGORIES : BACKSTORY_CATEGORIES;
        return (
          <div key={kind}>
            <button type="button" className="ed-menu-item" onClick={() => choose(kind, kind === 'fact' ? 'personality' : 'childhood')}>
              <span className="ed-dot" style={{ background: kind === 'fact' ? '#f59e0b' : '#8b5cf6' }} /> {kind === 'fact' ? 'Fact' : 'Backstory'}
            </button>
            {group === kind && (
              <div className="ed-menu-form">
                {scene.characters.length === 0 ? (
                  <div className="ed-menu-note">No characters in this beat</div>
                ) : (
                  <>
                    <select className="ed-input" value={character} onChange={(e) => setCharacter(e.target.value)} aria-label="Character">
                      {scene.characters.map((c) => (
                        <option key={c} value={c}>{c}</option>
                      ))}
                    </select>
                    <select className="ed-input" value={type} onChange={(e) => setType(e.target.value)} aria-label="Category">
                      {categories.map((t) => (
                        <option key={t.type} value={t.type}>{t.label}</option>
                      ))}
                    </select>
                    <button
                      type="button"
                      className="ed-primary"
                      disabled={!character || selected.trim() === ''}
                      onClick={() => {
                        let id = '';
                        record((r) => {
                          const made = addCharacterEntry(r, kind === 'fact' ? 'charFacts' : 'charBackstory', character, type, selected, slot);
                          id = made.entry.id;
                          return made.records;
                        });
                        const category = categories.find((c) => c.type === type);
                        tag({ type: kind, id, label: `${character}: ${category?.label ?? type}`, color: category?.color ?? '#6b7280' });
                      }}
                    >
                      Save &amp; Tag
                    </button>
                  </>
                )}
              </div>
            )}
          </div>
        );
      })}
    </div>
  );
}
