// The planner's core (its store, model and action registry) and the frame name
// no feature: a feature is a folder that plugs into them, so the core importing
// one would make that feature impossible to leave out or replace. A planner
// folder is a feature when it holds a `feature.ts(x)`.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { describe, expect, it } from 'vitest';

const root = resolve(import.meta.dirname, '..');
const planner = join(root, 'planner');
const CORE = ['planner/store', 'planner/model', 'planner/actions', 'frame'];

const featureFolders = readdirSync(planner, { withFileTypes: true })
  .filter((e) => e.isDirectory() && ['feature.ts', 'feature.tsx'].some((f) => existsSync(join(planner, e.name, f))))
  .map((e) => join(planner, e.name));

/** Source modules of a folder; tests may assemble features to check the whole. */
function modules(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const path = join(dir, e.name);
    if (e.isDirectory()) return e.name === 'node_modules' ? [] : modules(path);
    return /\.tsx?$/.test(e.name) && !/\.test\.tsx?$/.test(e.name) ? [path] : [];
  });
}

/** Every module a file names: static imports and exports, side-effect imports, dynamic imports. */
export function specifiers(source: string): string[] {
  const found = source.matchAll(/(?:\bfrom\s*|\bimport\s*\(\s*|^\s*import\s+)['"]([^'"]+)['"]/gm);
  return [...found].map((m) => m[1] as string);
}

function featureImports(file: string): string[] {
  return specifiers(readFileSync(file, 'utf8'))
    .filter((s) => s.startsWith('.'))
    .filter((s) => featureFolders.some((folder) => resolve(dirname(file), s).startsWith(folder + sep)))
    .map((s) => `${relative(root, file)} imports ${s}`);
}

describe('the core and the features', () => {
  it('finds the features and every kind of import', () => {
    expect(featureFolders.map((f) => relative(planner, f))).toEqual(expect.arrayContaining(['board', 'history', 'files']));
    const source = "import type { A } from '../board/a';\nimport '../history/b.css';\nexport { c } from './c';\nconst d = import('../files/d');";
    expect(specifiers(source)).toEqual(['../board/a', '../history/b.css', './c', '../files/d']);
  });

  it.each(CORE)('%s imports no feature', (folder) => {
    expect(modules(join(root, folder)).flatMap(featureImports)).toEqual([]);
  });
});
