import { describe, expect, it } from 'vitest';
import { applyPiece, type Holder, jsonFragments, pieces, textParts } from './jsonText';

const deep = (levels: number): unknown => {
  let value: unknown = 'bottom';
  for (let i = 0; i < levels; i++) value = i % 2 ? [value] : { level: value };
  return value;
};

const values: Array<[string, unknown]> = [
  ['a project-like object', { version: 1, planners: [{ id: 'b-1', notes: ['<p>é “quoted” \u{1F600}</p>', null], n: [1, 2.5, -0] }] }],
  ['empty containers', { a: [], b: {}, c: [[], {}] }],
  ['undefined, functions and symbols', { a: undefined, b: () => 1, c: Symbol('s'), d: [undefined, () => 1, Symbol('t')], e: 1 }],
  ['a leading omitted key', { a: undefined, b: 2 }],
  ['a date and other toJSON values', { at: new Date(0), nested: { toJSON: () => ({ replaced: true }) } }],
  ['numbers JSON cannot write', [NaN, Infinity, -Infinity]],
  ['control characters and quotes in keys', { 'a"b\n': '\u0000\t' }],
  ['a top-level string', 'just text'],
  ['a top-level number', 42],
  ['null', null],
  ['deep nesting', deep(500)],
];

describe('jsonFragments', () => {
  it.each(values)('gives the text JSON.stringify gives for %s', (_name, value) => {
    expect([...jsonFragments(value)].join('')).toBe(JSON.stringify(value));
  });

  it('writes nesting deeper than JSON.stringify itself can', () => {
    const text = [...jsonFragments(deep(100_000))].join('');
    expect(text.startsWith('[{"level":[{"level":')).toBe(true);
    expect(text.length).toBe(50_000 * '[{"level":}]'.length + '"bottom"'.length);
  });

  it('gives nothing where JSON.stringify gives undefined, and refuses a cycle', () => {
    expect([...jsonFragments(undefined)]).toEqual([]);
    const cycle: Record<string, unknown> = {};
    cycle.self = { back: cycle };
    expect(() => [...jsonFragments(cycle)]).toThrow(TypeError);
    const shared = { x: 1 };
    expect([...jsonFragments([shared, shared])].join('')).toBe('[{"x":1},{"x":1}]'); // seen twice is no cycle
  });
});

describe('pieces', () => {
  const assemble = (value: unknown, budget: number): { whole: unknown; sizes: number[] } => {
    const holder: Holder = {};
    const sizes: number[] = [];
    for (const piece of pieces(value, budget)) {
      sizes.push(JSON.stringify(piece.entries).length);
      // Each piece crosses between threads as a copy.
      applyPiece(holder, structuredClone(piece));
    }
    return { whole: holder.value, sizes };
  };

  it.each(values.filter(([name]) => !/undefined|toJSON|cannot/.test(name)))(
    'put back together give %s again',
    (_name, value) => {
      expect(assemble(value, 64).whole).toEqual(value);
    },
  );

  it('keeps each piece near the budget and keys in their order', () => {
    const notes = Array.from({ length: 500 }, (_, i) => `<p>scene ${i} ${'words '.repeat(20)}</p>`);
    const project = { version: 1, planners: [{ id: 'b', notes, titles: notes.map((_, i) => `Scene ${i}`) }], activeId: 'b' };
    const { whole, sizes } = assemble(project, 4096);
    expect(whole).toEqual(project);
    expect(Object.keys(whole as object)).toEqual(['version', 'planners', 'activeId']);
    expect(sizes.length).toBeGreaterThan(10);
    expect(Math.max(...sizes)).toBeLessThan(4096 * 2);
  });

  it('sets a key named __proto__ as data, as JSON.parse does', () => {
    const parsed = JSON.parse('{"a":{"__proto__":{"polluted":true},"b":[1,2,3]}}') as unknown;
    const { whole } = assemble(parsed, 8);
    expect(whole).toEqual(parsed);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
    expect(Object.getPrototypeOf((whole as { a: object }).a)).toBe(Object.prototype);
  });
});

describe('textParts', () => {
  it('cuts into parts of the size asked, never between the halves of a character', () => {
    const text = 'ab\u{1F600}cd\u{1F600}\u{1F600}e';
    for (const size of [1, 2, 3, 4, 100]) {
      const parts = textParts(text, size);
      expect(parts.join('')).toBe(text);
      for (const part of parts) {
        expect(part.length).toBeLessThanOrEqual(Math.max(size, 2));
        expect(/[\uD800-\uDBFF]$/.test(part)).toBe(false);
        expect(/^[\uDC00-\uDFFF]/.test(part)).toBe(false);
      }
    }
  });
});
