import type { Plugin } from 'vite';

// The pages run under a Content-Security-Policy that forbids inline script. A
// plugin or template change that slips one in would not fail anywhere but in the
// app, as a blank window; so the build refuses to produce such a page.

const SCRIPT_TAG = /<script\b([^>]*)>([\s\S]*?)<\/script\s*>/gi;

/** The problems that would stop a built page from running under the app's policy. */
export function pageProblems(html: string): string[] {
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
  if (!/<meta\s+http-equiv="Content-Security-Policy"/i.test(html)) {
    problems.push('no Content-Security-Policy meta element');
  }
  return problems;
}

export function pageGuard(): Plugin {
  return {
    name: 'vorlith-page-guard',
    apply: 'build',
    // HTML pages join the bundle late, so look once everything has been written.
    writeBundle(_options, bundle) {
      for (const file of Object.values(bundle)) {
        if (file.type !== 'asset' || !file.fileName.endsWith('.html')) continue;
        const html = typeof file.source === 'string' ? file.source : new TextDecoder().decode(file.source);
        const problems = pageProblems(html);
        if (problems.length > 0) this.error(`${file.fileName}: ${problems.join('; ')}`);
      }
    },
  };
}
