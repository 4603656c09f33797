// Two modules whose names differ only in case ("CompileDialog.tsx" beside
// "compileDialog.ts") are one file on a case-insensitive file system, and an
// import of either may load the other there.
import { readdirSync } from 'node:fs';
import { join, parse, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';

const root = resolve(import.meta.dirname, '..');
const SKIPPED = new Set(['node_modules', 'dist']);

function caseClashes(dir: string): string[] {
  const entries = readdirSync(dir, { withFileTypes: true }).filter((e) => !SKIPPED.has(e.name));
  const stems = new Map<string, Set<string>>();
  for (const entry of entries) {
    const stem = entry.isDirectory() ? entry.name : parse(entry.name).name;
    const seen = stems.get(stem.toLowerCase()) ?? new Set<string>();
    seen.add(stem);
    stems.set(stem.toLowerCase(), seen);
  }
  const here = [...stems.values()].filter((s) => s.size > 1).map((s) => `${dir.slice(root.length + 1) || '.'}: ${[...s].join(' / ')}`);
  return [...here, ...entries.filter((e) => e.isDirectory()).flatMap((e) => caseClashes(join(dir, e.name)))];
}

describe('file names', () => {
  it('no two files or folders of the interface differ only in case', () => {
    expect(caseClashes(root)).toEqual([]);
  });
});
