import { describe, expect, it } from 'vitest';
import { pageProblems } from './pageGuard';

const POLICY = "default-src 'self'; script-src 'self'; frame-ancestors 'none'";
const CSP = `<meta http-equiv="Content-Security-Policy" content="default-src 'self'; script-src 'self'">`;

describe('pageProblems', () => {
  it.each([
    ['a page that loads its script from a file', `${CSP}<script type="module" crossorigin src="/assets/a.js"></script>`, []],
    ['an inline script', `${CSP}<script type="module">import('/x.js')</script>`, ['inline script']],
    ['a src script with a body', `${CSP}<script src="/a.js">alert(1)</script>`, ['inline script']],
    ['an inline event handler', `${CSP}<img src="x.png" onerror="alert(1)">`, ['inline event handler']],
    ['a page without the policy', `<script type="module" src="/a.js"></script>`, ['no Content-Security-Policy']],
    [
      'a page with a looser policy than the shell sends',
      `<meta http-equiv="Content-Security-Policy" content="default-src 'self'; script-src 'self' 'unsafe-inline'"><script src="/a.js"></script>`,
      ['Content-Security-Policy differs'],
    ],
  ])('%s', (_case, html, expected) => {
    const problems = pageProblems(html, POLICY);
    expect(problems).toHaveLength(expected.length);
    expected.forEach((start, i) => expect(problems[i]).toContain(start));
  });
});
