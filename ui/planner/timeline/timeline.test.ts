import { describe, expect, it } from 'vitest';
import { newBoard } from '../model/board';
import { BUILT_IN } from '../model/cards';
import { encodeTimeCraft } from '../model/encodings';
import { newProject } from '../model/project';
import type { Board, Project } from '../model/types';
import { withSceneMeta } from '../editor/meta';
import { projectForFile, projectFromFile } from '../files/projectFile';
import { memoryAppData } from '../store/appData';
import { memoryStore } from '../store/kv';
import { yearsEarlier as presetDate } from '../model/storyDates';
import { longDate, parseIsoDate, shortDate, yearsEarlier, isoDate, weekday } from '../model/calendar';
import { addZone, assignSlot, collectTimeline, newZone, nextColour, removeZone, renameZone, zonesOf, ZONE_PALETTE, type DateZone } from './model';

describe('story dates', () => {
  it.each([
    ['1921-03-05', '5 Mar 1921', 'Saturday 5 March 1921'],
    ['2024-02-29', '29 Feb 2024', 'Thursday 29 February 2024'],
    ['0044-03-15', '15 Mar 0044', 'Tuesday 15 March 0044'],
    ['1600-01-01', '1 Jan 1600', 'Saturday 1 January 1600'],
    ['2000-12-31', '31 Dec 2000', 'Sunday 31 December 2000'],
    ['1921-02-30', '1921-02-30', '1921-02-30'],
    ['soon', 'soon', 'soon'],
  ])('%s reads %s and %s', (iso, short, long) => {
    expect(shortDate(iso)).toBe(short);
    expect(longDate(iso)).toBe(long);
  });

  it('weekdays agree with the platform calendar over four centuries', () => {
    for (let t = Date.UTC(1800, 0, 1); t < Date.UTC(2200, 0, 1); t += 86_400_000 * 37) {
      const d = new Date(t);
      expect(weekday({ year: d.getUTCFullYear(), month: d.getUTCMonth() + 1, day: d.getUTCDate() })).toBe(d.getUTCDay());
    }
  });

  it.each([
    ['2024-05-10', 100, '1924-05-10'],
    ['2024-02-29', 1, '2023-03-01'],
    ['2024-02-29', 4, '2020-02-29'],
    ['2000-02-29', 100, '1900-03-01'],
    ['1999-12-31', 50, '1949-12-31'],
  ])('%s, %i years earlier, is %s', (from, years, expected) => {
    expect(isoDate(yearsEarlier(parseIsoDate(from)!, years))).toBe(expected);
  });
});

const zone = (id: string, sortKey: number, color: string = ZONE_PALETTE[0]): DateZone => ({ id, name: id, color, sortKey });

function board(dates: (string | null)[], zones: (string | null)[], more: Partial<Board> = {}): Board {
  const b = newBoard({ slots: dates.length });
  return { ...b, slotIds: dates.map(() => BUILT_IN.blank), slotDateValues: dates, slotDates: zones, ...more };
}

describe('collecting the timeline', () => {
  it('orders items inside a zone: dated by date (ties in slot order), undated after in slot order; the toggle reverses only the dated', () => {
    const b = board([null, '1921-03-05', '1900-01-01', null, '1921-03-05'], ['a', 'a', 'a', 'a', 'a'], { titles: ['', 'Trial', '', '', 'Verdict'] });
    const order = (newest: boolean) => collectTimeline(b, [zone('a', 10)], newest).zones[0]!.items.map((i) => i.label);
    expect(order(false)).toEqual(['#03', '#02', '#05', '#01', '#04']);
    expect(order(true)).toEqual(['#02', '#05', '#03', '#01', '#04']);
    const rows = collectTimeline(b, [zone('a', 10)], false).zones[0]!.items;
    expect(rows[1]).toMatchObject({ title: 'Trial', when: 'Saturday 5 March 1921' });
    expect(rows[3]).toMatchObject({ title: 'Scene 1', when: '' });
  });

  it.each([
    // zones given as [id, sortKey, dates of its slots]; expected order oldest first and reversed
    ['dated zones by key date, undated after by sortKey', [['x', 10, []], ['y', 20, ['1950-01-01']], ['z', 5, ['1940-06-01', '1990-01-01']], ['w', 1, []]], ['z', 'y', 'w', 'x']],
    ['a zone without dated scenes sorts after every dated zone', [['late', 30, ['2999-01-01']], ['none', 1, [null]]], ['late', 'none']],
  ] as const)('orders zones: %s', (_name, given, expected) => {
    const dates: (string | null)[] = [];
    const zones: (string | null)[] = [];
    for (const [id, , ds] of given) for (const d of ds) (dates.push(d), zones.push(id));
    const b = board(dates, zones);
    const zs = given.map(([id, key]) => zone(id, key));
    expect(collectTimeline(b, zs, false).zones.map((z) => z.zone.id)).toEqual(expected);
    expect(collectTimeline(b, zs, true).zones.map((z) => z.zone.id)).toEqual([...expected].reverse());
  });

  it('skips empty slots and chapter headers; unknown zones are unassigned; dated stack entries follow their slot', () => {
    const b = board(['1900-01-01', null, null, null], ['gone', null, 'a', null], {
      slotIds: [BUILT_IN.blank, null, BUILT_IN.chapterHeader, BUILT_IN.timeCraft],
      notes: [null, null, null, encodeTimeCraft({ subtype: 'flash', from: 'Spring 1912', to: '', notes: '' })],
      slotStacks: [[5, 6, 7], null, null, null],
      stackDateValues: [['1890-01-01', null, null], null, null, null],
      stackTitles: [['Childhood', null, null], null, null, null],
    });
    const t = collectTimeline(b, [zone('a', 10)], false);
    expect(t.zones[0]!.items).toEqual([]);
    expect(t.unassigned.map((i) => [i.label, i.title, i.when])).toEqual([
      ['#01.1', 'Childhood', 'Wednesday 1 January 1890'],
      ['#01', 'Scene 1', 'Monday 1 January 1900'],
      ['#04', 'Scene 4', 'Spring 1912'],
    ]);
    expect(t.unassignedSlots).toBe(2);
  });
});

describe('editing zones', () => {
  it('adds zones with growing sort keys, unused palette colours and distinct ids; an empty name adds nothing', () => {
    let p = newProject();
    p = addZone(p, '  The Trial ', 1000);
    p = addZone(p, 'Five Years Later', 1000);
    expect(addZone(p, '   ', 2000)).toBe(p);
    expect(zonesOf(p)).toEqual([
      { id: 'zone-1000', name: 'The Trial', color: ZONE_PALETTE[0], sortKey: 10 },
      { id: 'zone-1001', name: 'Five Years Later', color: ZONE_PALETTE[1], sortKey: 20 },
    ]);
    const full = ZONE_PALETTE.map((c, i) => zone(`z${i}`, i, c));
    expect(newZone(full, 'Thirteenth', 5)?.color).toBe(ZONE_PALETTE[0]);
  });

  it.each([
    ['#6366f1', '#3b82f6'],
    ['#64748b', '#6366f1'],
    ['#123456', '#6366f1'],
  ])('recolours %s to %s', (from, to) => expect(nextColour(from)).toBe(to));

  it('renames with the trimmed name and keeps the old one for an empty name', () => {
    const p = addZone(newProject(), 'Before', 1);
    expect(zonesOf(renameZone(p, 'zone-1', '  After ')).map((z) => z.name)).toEqual(['After']);
    expect(renameZone(p, 'zone-1', '  ')).toBe(p);
  });

  it('removing a zone unassigns its slots on every board, and a new zone of the same name does not take them back', () => {
    let p = addZone(newProject(), 'Trial', 1);
    const b = assignSlot(assignSlot(newBoard({ slots: 4 }), 2, 'zone-1'), 0, 'zone-1');
    expect(b.slotDates).toEqual(['zone-1', null, 'zone-1', null]);
    p = { ...p, planners: [b] };
    p = removeZone(p, 'zone-1');
    expect(p.planners[0]!.slotDates).toEqual([null, null, null, null]);
    p = addZone(p, 'Trial', 2);
    expect(p.planners[0]!.slotDates).toEqual([null, null, null, null]);
  });

  it('reads damaged zone records without failing', () => {
    const p = { ...newProject(), records: { ...newProject().records, storyDateZones: [null, 3, { id: 'z', name: 'Ok', color: 'red' }, { name: 'no id' }] } };
    expect(zonesOf(p)).toEqual([{ id: 'z', name: 'Ok', color: ZONE_PALETTE[0], sortKey: 0 }]);
  });
});

describe('the story date of a scene', () => {
  it.each([
    [null, 1, '2023-03-01'],
    [null, 100, '1924-02-29'],
    ['2024-05-10', 100, '1924-05-10'],
    ['2024-02-29', 1, '2023-03-01'],
  ])('from %s, %i years earlier (today 29 Feb 2024) is %s', (current, years, expected) => {
    expect(presetDate(current, years, new Date(2024, 1, 29, 12))).toBe(expected);
  });

  it('writes the slot’s or the stack entry’s date, and clears it', () => {
    const b = { ...newBoard({ slots: 2 }), slotIds: [BUILT_IN.blank, BUILT_IN.blank], slotStacks: [null, [4, 5]] };
    const project: Project = { ...newProject(), planners: [b as Board] };
    const boardOf = (p: Project): Board => p.planners[0]!;
    const dated = withSceneMeta(project, b.id, { slot: 0, stack: -1 }, 'date', '1921-03-05');
    expect(boardOf(dated).slotDateValues).toEqual(['1921-03-05', null]);
    const stacked = withSceneMeta(dated, b.id, { slot: 1, stack: 1 }, 'date', '1888-01-01');
    expect(boardOf(stacked).stackDateValues?.[1]).toEqual([null, '1888-01-01']);
    expect(boardOf(withSceneMeta(stacked, b.id, { slot: 0, stack: -1 }, 'date', null)).slotDateValues).toEqual([null, null]);
    expect(withSceneMeta(dated, b.id, { slot: 0, stack: -1 }, 'date', '1921-03-05')).toBe(dated);
  });
});

describe('date zones in the project file', () => {
  it('are read from the file and written back with the project', async () => {
    const zones = [{ id: 'zone-1', name: 'The Trial', color: '#ef4444', sortKey: 10 }];
    const opened = projectFromFile({ version: 1, activeId: 'b', planners: [{ ...newBoard({ slots: 2, id: 'b' }), slotDates: ['zone-1', null] }], storyDateZones: zones });
    expect(zonesOf(opened.project)).toEqual(zones);
    const file = (await projectForFile(opened.project, memoryStore(), memoryAppData())) as { storyDateZones: unknown; planners: { slotDates: unknown }[] };
    expect(file.storyDateZones).toEqual(zones);
    expect(file.planners[0]!.slotDates).toEqual(['zone-1', null]);
  });
});
