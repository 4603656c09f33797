import { readFileSync } from 'node:fs';
import type { PageRoute } from '../pages.ts';

// Every page's HTML comes from here: one template, with the Content-Security-
// Policy read from the shell's own policy file, so the header the shell sends
// and the policy written into the page cannot drift apart.

/** Directives a policy delivered in the page's HTML may not carry (browsers ignore them there). */
const HEADER_ONLY_DIRECTIVES = new Set(['frame-ancestors', 'report-uri', 'sandbox']);

/** The shell's policy: the file's directive lines joined, the service URL filled in. */
export function readPolicy(text: string, serviceUrl: string): string {
  return text
    .split('\n')
    .map((line) => line.trim())
    .filter((line) => line !== '' && !line.startsWith('#'))
    .join('; ')
    .replaceAll('@SERVICE_URL@', serviceUrl);
}

export function readPolicyFile(file: string, serviceUrl: string): string {
  return readPolicy(readFileSync(file, 'utf8'), serviceUrl);
}

/** The part of the policy a page's <meta> element can carry. */
export function metaPolicy(policy: string): string {
  return policy
    .split(';')
    .map((directive) => directive.trim())
    .filter((directive) => directive !== '' && !HEADER_ONLY_DIRECTIVES.has(directive.split(/\s+/, 1)[0] ?? ''))
    .join('; ');
}

const escapeAttribute = (text: string): string =>
  text.replaceAll('&', '&amp;').replaceAll('"', '&quot;').replaceAll('<', '&lt;');

/** The HTML of one page: the policy, the version, the title and the page's script, nothing inline. */
export function pageHtml(page: PageRoute, policy: string, version = process.env.VITE_VORLITH_VERSION ?? 'development'): string {
  return `<!doctype html>
<html lang="en">
  <head>
    <meta charset="utf-8" />
    <meta http-equiv="Content-Security-Policy" content="${escapeAttribute(metaPolicy(policy))}" />
    <meta name="viewport" content="width=device-width, initial-scale=1" />
    <meta name="vorlith-version" content="${escapeAttribute(version)}" />
    <title>${escapeAttribute(page.title)}</title>
    <script type="module" src="/${page.folder}/main.tsx"></script>
  </head>
  <body>
    <div id="root"></div>
  </body>
</html>
`;
}
