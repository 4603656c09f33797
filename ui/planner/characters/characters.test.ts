// The engines' model: names renamed and deleted where they live, scene links
// that follow structural edits and write dates only into their own board,
// scans for mentions with awkward names, photo checks on real files, and
// names that are ordinary keys whatever they spell.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it, vi } from 'vitest';
import { normaliseBoard } from '../model/board';
import { applyEdit, newProject } from '../model/project';
import type { StructuralEdit } from '../model/edits';
import type { Board, Project } from '../model/types';
import { initialPlannerState, projectLoaded, type PlannerState } from '../store/plannerStore';
import { undo } from '../store/undo';
import { addCharacter, characterList, deleteCharacter, deleteSummary, entriesOfCharacter, hierarchy, orderedCharacters, renameCharacter, setEntries } from './cast';
import { renameCharacterCommand, updateEntryCommand } from './commands';
import { chipText, dateAtAge, daysBefore, relativeDate } from './dating';
import { linkScene, type Entry } from './entries';
import { applyMentions, scanMentions } from './mentions';
import { own, withKey } from './nameMaps';
import { acceptedPhoto, checkPhotoFile, LOCATION_PHOTO, PHOTO_MAX_BYTES, PORTRAIT, preparePhoto, type PhotoCodec } from './photos';
import { RecordWrites } from './recordWrites';
import { profileOf, removeLocation, setProfile } from '../locations/model';

const TODAY = new Date(2026, 5, 15);

function twoBoards(): Project {
  const first = normaliseBoard({
    id: 'b1',
    name: 'Draft',
    slotIds: [-1, -1, -1, -1, -1],
    titles: ['Ball', 'Train', 'Station', 'Estate', 'End'],
    sceneChars: [['Anna', 'Kitty'], ['Anna'], null, null, null],
    slotPovChars: ['Anna', null, null, null, null],
    slotCharMotivations: [{ Anna: [{ id: 'm1', type: 'what', text: 'Love' }] }, null, null, null, null],
    stackChars: [null, [['Anna']], null, null, null],
    slotStacks: [null, [-1], null, null, null],
    slotLocations: ['Moscow', 'Moscow', null, null, null],
    stickyNotes: [{ id: 'n1', text: 'x', color: '#fff', category: null, chars: ['Anna'], done: false, createdAt: 0 }],
  });
  const second = normaliseBoard({
    id: 'b2',
    name: 'Sequel',
    slotIds: [-1, -1, -1],
    sceneChars: [['Anna'], null, null],
    slotPovChars: [null, 'Anna', null],
    slotLocations: [null, 'Moscow', null],
  });
  const p = newProject(first);
  return {
    ...p,
    planners: [first, second],
    records: {
      ...p.records,
      charNotes: { Anna: 'notes' },
      charColors: { Anna: '#f00' },
      charFacts: { Anna: [{ id: 'f1', category: 'events', text: 'Wed', sceneRefs: [1], sceneBoard: 'b1' }] },
      charOrder: { mode: 'manual', zones: { main: ['Anna'], secondary: [], extras: [] } },
      charPillOrder: ['Kitty', 'Anna'],
      charRelTree: { relationships: [{ id: 'r', chars: ['Anna', 'Kitty'], type: 'romantic', label: '' }], charTitles: { Anna: 'Heroine' }, nodePositions: { Anna: { x: 1, y: 2 } }, clusters: [] },
      cmmState: { groups: [{ id: 'g', chars: ['Anna'] }], links: [], focusItems: [{ id: 'fr', focalChar: 'Anna', responses: [{ id: 'x', char: 'Anna', text: 't' }] }] },
      storyQuestions: [{ id: 'q', charNames: ['Anna'] }],
    },
  };
}

const board = (p: Project, id: string): Board => p.planners.find((b) => b.id === id) as Board;

describe('renaming a character', () => {
  const renamed = renameCharacter(twoBoards(), 'Anna', '  Anya ').project;
  // Every place the name lives, and what it reads after the rename.
  it.each<[string, (p: Project) => unknown, unknown]>([
    ['scene characters of the board on screen', (p) => board(p, 'b1').sceneChars?.[0], ['Anya', 'Kitty']],
    ['stack characters', (p) => board(p, 'b1').stackChars?.[1]?.[0], ['Anya']],
    ['point of view', (p) => board(p, 'b1').slotPovChars?.[0], 'Anya'],
    ['scene motivations', (p) => Object.keys(board(p, 'b1').slotCharMotivations?.[0] ?? {}), ['Anya']],
    ['sticky notes', (p) => board(p, 'b1').stickyNotes?.[0]?.chars, ['Anya']],
    ['the other board\'s scenes', (p) => board(p, 'b2').sceneChars?.[0], ['Anya']],
    ['the other board\'s point of view', (p) => board(p, 'b2').slotPovChars?.[1], 'Anya'],
    ['notes', (p) => own(p.records.charNotes, 'Anya'), 'notes'],
    ['facts', (p) => entriesOfCharacter(p.records, 'charFacts', 'Anya').length, 1],
    ['hierarchy zone', (p) => (p.records.charOrder['zones'] as { main: string[] }).main, ['Anya']],
    ['pill order', (p) => p.records.charPillOrder, ['Kitty', 'Anya']],
    ['relationship members', (p) => (p.records.charRelTree['relationships'] as { chars: string[] }[])[0]?.chars, ['Anya', 'Kitty']],
    ['relationship titles', (p) => Object.keys(p.records.charRelTree['charTitles'] as object), ['Anya']],
    ['matrix groups', (p) => (p.records.cmmState['groups'] as { chars: string[] }[])[0]?.chars, ['Anya']],
    ['perception records', (p) => (p.records.cmmState['focusItems'] as { focalChar: string }[])[0]?.focalChar, 'Anya'],
    ['story question links', (p) => p.records.storyQuestions[0]?.['charNames'], ['Anya']],
  ])('%s', (_, read, expected) => expect(read(renamed)).toEqual(expected));

  it('leaves no trace of the old name and keeps the order of the keyed records', () => {
    expect(characterList(renamed)).toEqual(['Anya', 'Kitty']);
    expect(JSON.stringify(renamed)).not.toContain('"Anna"');
  });

  it.each([
    ['blank', '   ', 'blank'],
    ['unchanged', 'Anna', 'unchanged'],
    ['a name already in the cast', ' Kitty', 'taken'],
  ])('refuses a %s name', (_, to, error) => {
    const p = twoBoards();
    expect(renameCharacter(p, 'Anna', to)).toEqual({ project: p, error });
  });
});

describe('deleting a character', () => {
  const p = twoBoards();
  const deleted = deleteCharacter(p, 'Anna');
  it.each<[string, (p: Project) => unknown, unknown]>([
    ['removed from the scenes on screen', (q) => board(q, 'b1').sceneChars?.slice(0, 2), [['Kitty'], []]],
    ['removed from stack entries on screen', (q) => board(q, 'b1').stackChars?.[1]?.[0], []],
    ['scene motivations emptied', (q) => board(q, 'b1').slotCharMotivations?.[0], null],
    ['records removed', (q) => [own(q.records.charNotes, 'Anna'), own(q.records.charFacts, 'Anna')], [undefined, undefined]],
    ['arc links removed', (q) => q.records.storyQuestions[0]?.['charNames'], []],
    ['kept on the other board', (q) => board(q, 'b2').sceneChars?.[0], ['Anna']],
    ['point of view kept', (q) => board(q, 'b1').slotPovChars?.[0], 'Anna'],
    ['relationship map kept', (q) => (q.records.charRelTree['relationships'] as { chars: string[] }[])[0]?.chars, ['Anna', 'Kitty']],
  ])('%s', (_, read, expected) => expect(read(deleted)).toEqual(expected));

  it('stays in the character list while another board tags it, and the dialog says so', () => {
    expect(characterList(deleted)).toContain('Anna');
    expect(deleteSummary(p, 'Anna')).toEqual({ motivations: 0, facts: 1, backstory: 0, taggedHere: 3, otherBoards: ['Sequel'] });
  });
});

describe('scene links', () => {
  const fact = (refs: number[], boardId = 'b1'): Entry => ({ id: 'f', category: 'events', text: 'x', sceneRefs: refs, sceneBoard: boardId });
  const withFact = (e: Entry): Project => {
    const p = twoBoards();
    return { ...p, records: { ...p.records, charFacts: withKey<unknown>({}, 'Kitty', [e]) } };
  };
  const refsAfter = (p: Project, boardId: string, e: StructuralEdit): number[] | undefined =>
    entriesOfCharacter(applyEdit(p, boardId, e).project.records, 'charFacts', 'Kitty')[0]?.sceneRefs;

  it.each<[StructuralEdit, number[]]>([
    [{ kind: 'insert', at: 1 }, [0, 3, 4]],
    [{ kind: 'remove', at: 2 }, [0, 2]],
    [{ kind: 'clear', at: 0 }, [2, 3]],
    [{ kind: 'swap', a: 0, b: 4 }, [4, 2, 3]],
    [{ kind: 'move', from: 3, to: 0 }, [1, 3, 0]],
  ])('follow %o', (e, expected) => expect(refsAfter(withFact(fact([0, 2, 3])), 'b1', e)).toEqual(expected));

  it('follow only edits of their own board; links from before boards were named belong to the first', () => {
    expect(refsAfter(withFact(fact([0, 2], 'b2')), 'b1', { kind: 'insert', at: 0 })).toEqual([0, 2]);
    const legacy: Entry = { id: 'f', category: 'events', text: 'x', sceneRefs: [1] };
    expect(refsAfter(withFact(legacy), 'b1', { kind: 'insert', at: 0 })).toEqual([2]);
    expect(refsAfter(withFact(legacy), 'b2', { kind: 'insert', at: 0 })).toEqual([1]);
  });

  it('write a changed date only into the scenes of their own board', () => {
    const p = withFact(fact([1], 'b2'));
    const next = setEntries(p, 'charFacts', 'Kitty', [{ ...fact([1], 'b2'), date: '2020-01-02' }]);
    expect(board(next, 'b2').slotDateValues?.[1]).toBe('2020-01-02');
    expect(board(next, 'b1').slotDateValues?.[1] ?? null).toBeNull();
    // Linking alone writes no date; an absent date equals null.
    const linked = setEntries(p, 'charFacts', 'Kitty', [linkScene({ ...fact([1], 'b2'), date: null }, 'b2', 2, 'b1')]);
    expect(linked.planners).toBe(p.planners);
  });

  it('clearing a date is one undo step that brings the scene dates back', () => {
    const dated = setEntries(withFact(fact([3])), 'charFacts', 'Kitty', [{ ...fact([3]), date: '2020-01-02' }]);
    const state: PlannerState = projectLoaded(initialPlannerState, dated);
    const cleared = updateEntryCommand(state, 'charFacts', 'Kitty', { ...fact([3]), date: null });
    expect(board(cleared.project as Project, 'b1').slotDateValues?.[3]).toBeNull();
    const back = undo(cleared);
    expect(board(back.project as Project, 'b1').slotDateValues?.[3]).toBe('2020-01-02');
    expect(entriesOfCharacter((back.project as Project).records, 'charFacts', 'Kitty')[0]?.date).toBe('2020-01-02');
  });
});

describe('scan for mentions', () => {
  const scanned = normaliseBoard({
    id: 'b',
    slotIds: [-1, -1, -1, -1, -1, -1],
    titles: ['Dr. Who arrives', 'C++ lessons', 'Zoë and Zoëlla', 'ANNABEL', '<p>Anna</p>', 'Annabel'],
    notes: ['', 'we learn C', '<p>Zoë laughs</p>', 'ANNA shouts', null, 'Anna waits'],
    sceneChars: [null, null, null, null, null, ['Anna Karenina']],
  });
  it.each<[string, number[]]>([
    ['Dr. Jekyll', [0]],
    ['C++', [1]],
    ['Zoë', [2]],
    ['Anna Karenina', [3, 4]],
    ['Zo', []],
    ['__proto__', []],
  ])('%s', (name, slots) => {
    const found = scanMentions(scanned, [name]);
    expect(found.flatMap((m) => m.places.map((p) => p.slot))).toEqual(slots);
  });

  it('lists most matches first and tags the ticked places', () => {
    const found = scanMentions(scanned, ['Zoë', 'Anna Karenina']);
    expect(found.map((m) => m.name)).toEqual(['Anna Karenina', 'Zoë']);
    const tagged = applyMentions(scanned, found.slice(0, 1));
    expect(tagged.sceneChars?.[3]).toEqual(['Anna Karenina']);
    expect(scanMentions(tagged, ['Anna Karenina'])).toEqual([]);
  });
});

describe('photos', () => {
  const file = (name: string): Blob => new Blob([readFileSync(resolve(import.meta.dirname, 'fixtures', name))]);
  const codec: PhotoCodec = {
    decode: async () => ({ width: 2000, height: 1000, source: {} as CanvasImageSource, close: () => undefined }),
    encode: vi.fn(async () => 'data:image/webp;base64,UklGRg=='),
  };

  it.each([
    ['tiny.png', null],
    ['tiny.jpg', null],
    ['tiny.gif', 'Only JPG and PNG files are allowed.'],
  ])('%s is checked by its bytes', async (name, error) => {
    const check = checkPhotoFile(file(name), PORTRAIT);
    if (error) await expect(check).rejects.toThrow(error);
    else await expect(check).resolves.toBeUndefined();
  });

  it('refuses a PNG over 6 MB and a GIF named .png, and scales within the box', async () => {
    const png = readFileSync(resolve(import.meta.dirname, 'fixtures', 'tiny.png'));
    await expect(checkPhotoFile(new Blob([png, new Uint8Array(PHOTO_MAX_BYTES)]), LOCATION_PHOTO)).rejects.toThrow('Image must be under 6 MB.');
    await expect(checkPhotoFile(new File([readFileSync(resolve(import.meta.dirname, 'fixtures', 'tiny.gif'))], 'x.png', { type: 'image/png' }), LOCATION_PHOTO)).rejects.toThrow('Only JPEG and PNG files are accepted.');
    await expect(preparePhoto(file('tiny.jpg'), PORTRAIT, codec)).resolves.toBe('data:image/webp;base64,UklGRg==');
    expect(codec.encode).toHaveBeenCalledWith(expect.anything(), 512, 256, 0.75);
  });

  it.each([
    ['data:image/png;base64,iVBORw0KGgo=', true],
    ['data:image/webp;base64,UklGRg==', true],
    ['data:image/svg+xml;base64,PHN2Zz4=', false],
    ['javascript:alert(1)', false],
    ['data:image/png;base64,"><script>', false],
  ])('a stored value %s is accepted: %s', (value, ok) => expect(acceptedPhoto(value)).toBe(ok ? value : null));
});

describe('names that spell object members', () => {
  it.each(['__proto__', 'constructor', 'toString'])('%s is an ordinary character', (name) => {
    let p = addCharacter(newProject(), name);
    expect(characterList(p)).toEqual([name]);
    expect(entriesOfCharacter(p.records, 'charFacts', name)).toEqual([]);
    p = setEntries(p, 'charFacts', name, [{ id: 'a', category: 'events', text: 't' }]);
    expect(entriesOfCharacter(p.records, 'charFacts', name).map((e) => e.text)).toEqual(['t']);
    expect(Object.getPrototypeOf(p.records.charFacts)).toBeNull();
    expect(JSON.parse(JSON.stringify(p.records.charFacts))).toEqual(JSON.parse(`{"${name}":[{"id":"a","category":"events","text":"t"}]}`));
    const renamed = renameCharacter(p, name, 'Plain').project;
    expect(entriesOfCharacter(renamed.records, 'charFacts', 'Plain')).toHaveLength(1);
  });
});

describe('cast order', () => {
  it('puts the pill order first and fills the hierarchy with the unplaced as extras', () => {
    const p = twoBoards();
    expect(orderedCharacters(p)).toEqual(['Kitty', 'Anna']);
    expect(hierarchy(['Anna', 'Kitty', 'Levin'], { mode: 'manual', zones: { main: ['Levin', 'Gone'], secondary: [], extras: ['Anna'] } })).toEqual({ main: ['Levin'], secondary: [], extras: ['Anna', 'Kitty'] });
  });
});

describe('dating', () => {
  it.each([
    [daysBefore(400, TODAY), '1yr ago'],
    [daysBefore(3, TODAY), '3d ago'],
    [daysBefore(-1, TODAY), 'Yesterday'],
    [daysBefore(21, TODAY), '3w ago'],
    [daysBefore(73000, TODAY), String(TODAY.getFullYear() - 200)],
  ])('%s reads %s', (date, shown) => expect(relativeDate(date, TODAY)).toBe(shown));

  it('dates by age', () => {
    const dated = dateAtAge(40, 30, TODAY);
    expect(dated).toEqual({ ageAtEvent: 30, date: daysBefore(3650, TODAY) });
    expect(chipText(dated, TODAY)).toBe('Age 30');
  });
});

describe('locations', () => {
  it('removing a location clears it on every board', () => {
    const p = setProfile(twoBoards(), 'Moscow', { entries: [], notes: 'cold', photo: null });
    const removed = removeLocation(p, 'Moscow');
    expect(board(removed, 'b1').slotLocations?.slice(0, 2)).toEqual([null, null]);
    expect(board(removed, 'b2').slotLocations?.[1]).toBeNull();
    expect(profileOf(removed, 'Moscow').notes).toBe('');
  });
});

describe('delayed writes of notes and bios', () => {
  it('write the project they were typed for, and nothing once it is closed', () => {
    vi.useFakeTimers();
    let open: string | null = 'p1';
    const written: string[] = [];
    const writes = new RecordWrites((w) => written.push(`${w.name}:${w.value}`), () => open);
    writes.schedule({ projectId: 'p1', field: 'charNotes', name: 'Anna', value: 'a' });
    writes.schedule({ projectId: 'p1', field: 'charNotes', name: 'Anna', value: 'ab' });
    writes.flush();
    expect(written).toEqual(['Anna:ab']);
    writes.schedule({ projectId: 'p1', field: 'charNotes', name: 'Kitty', value: 'late' });
    open = null;
    vi.advanceTimersByTime(500);
    expect(written).toEqual(['Anna:ab']);
    vi.useRealTimers();
  });
});
