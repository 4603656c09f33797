import type { Plugin } from 'vite';
import { metaPolicy } from './pageTemplate.ts';

// The pages run under a Content-Security-Policy that forbids inline script. A
// plugin or template change that slips one in would not fail anywhere but in the
// app, as a blank window; so the build refuses to produce such a page.

const SCRIPT_TAG = /<script\b([^>]*)>([\s\S]*?)<\/script\s*>/gi;

const POLICY_META = /<meta\s+http-equiv="Content-Security-Policy"\s+content="([^"]*)"/i;

const unescapeAttribute = (text: string): string =>
  text.replaceAll('&lt;', '<').replaceAll('&quot;', '"').replaceAll('&amp;', '&');

/**
 * The problems that would stop a built page from running under the app's policy,
 * or let it run under another policy than the shell's.
 */
export function pageProblems(html: string, policy: string): string[] {
  const problems: string[] = [];
  for (const match of html.matchAll(SCRIPT_TAG)) {
    const attributes = match[1] ?? '';
    const body = match[2] ?? '';
    if (!/\bsrc\s*=/.test(attributes) || body.trim() !== '') {
      problems.push(`inline script: ${match[0].slice(0, 80)}`);
    }
  }
  if (/\son[a-z]+\s*=/i.test(html.replace(SCRIPT_TAG, ''))) {
    problems.push('inline event handler attribute');
  }
  const meta = POLICY_META.exec(html);
  if (!meta) {
    problems.push('no Content-Security-Policy meta element');
  } else if (unescapeAttribute(meta[1] ?? '') !== metaPolicy(policy)) {
    problems.push(`Content-Security-Policy differs from the shell's: ${meta[1]}`);
  }
  return problems;
}

export function pageGuard(policy: string): Plugin {
  return {
    name: 'vorlith-page-guard',
    apply: 'build',
    // HTML pages join the bundle late, so look once everything has been written.
    writeBundle(_options, bundle) {
      for (const file of Object.values(bundle)) {
        if (file.type !== 'asset' || !file.fileName.endsWith('.html')) continue;
        const html = typeof file.source === 'string' ? file.source : new TextDecoder().decode(file.source);
        const problems = pageProblems(html, policy);
        if (problems.length > 0) this.error(`${file.fileName}: ${problems.join('; ')}`);
      }
    },
  };
}
