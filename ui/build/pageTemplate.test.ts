import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { PAGES } from '../pages';
import { pageProblems } from './pageGuard';
import { pageForPath } from './pages';
import { metaPolicy, pageHtml, readPolicy, readPolicyFile } from './pageTemplate';

const POLICY_FILE = resolve(import.meta.dirname, '../../shell/security/content_security_policy.txt');

describe("the pages' policy", () => {
  it("reads the shell's policy file: directives joined, comments left out, the service filled in", () => {
    const text = "# a comment\ndefault-src 'self'\n\nconnect-src 'self' @SERVICE_URL@\nframe-ancestors 'none'\n";
    expect(readPolicy(text, 'https://example.test')).toBe(
      "default-src 'self'; connect-src 'self' https://example.test; frame-ancestors 'none'",
    );
  });

  it('keeps out of the page what only a header can carry', () => {
    expect(metaPolicy("default-src 'self'; frame-ancestors 'none'; sandbox; img-src data:")).toBe("default-src 'self'; img-src data:");
  });

  it("makes every page of the route table pass the guard under the shell's real policy", () => {
    const policy = readPolicyFile(POLICY_FILE, 'https://vorlith.app');
    expect(policy).toContain("script-src 'self'");
    expect(policy).toContain("connect-src 'self' https://vorlith.app");
    for (const page of PAGES) {
      const html = pageHtml(page, policy);
      expect(pageProblems(html, policy), page.route).toEqual([]);
      expect(html).toContain(`src="/${page.folder}/main.tsx"`);
      expect(html).not.toContain('frame-ancestors');
      expect(pageHtml(page, policy, '2.0.1')).toContain('<meta name="vorlith-version" content="2.0.1" />');
    }
  });

  it('gives each page folder a main.tsx', () => {
    for (const page of PAGES) {
      expect(() => readFileSync(resolve(import.meta.dirname, '..', page.folder, 'main.tsx')), page.folder).not.toThrow();
    }
  });
});

describe('the dev server answers paths as the shell does', () => {
  it.each([
    ['/planner', '/planner'],
    ['/planner/', '/planner'],
    ['/planner/index.html', '/planner'],
    ['/clinic', '/unavailable'],
    ['/no/such/page', '/unavailable'],
    ['/planner/main.tsx', null],
    ['/@vite/client', null],
  ])('%s → %s', (path, route) => {
    expect(pageForPath(path)?.route ?? null).toBe(route);
  });
});
