import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import type { WebDriver } from 'selenium-webdriver';

// Every screen a test passes through is checked, not only the ones a test
// remembers to check: a watcher inside the page notices each new screen (a page,
// or a dialog that opens on it) and runs axe-core over it. Serious and critical
// findings fail the test when the application is stopped.

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

/** The impacts that fail a test; minor and moderate findings are left to review. */
const FAILING_IMPACTS = ['serious', 'critical'];

/** Where the page keeps its findings across a reload (the window's session storage). */
const STORED_FINDINGS = 'vorlith-e2e-accessibility';

export interface AccessibilityFinding {
  screen: string;
  rule: string;
  impact: string;
  help: string;
  targets: string[];
}

// Runs in the page. A screen is the page's path plus the names of the dialogs on
// it; each screen is audited once per page load, after the page has been quiet
// for a moment so a dialog is audited as it settles, not while it is drawn.
const WATCHER = `
  if (window.__vorlithAudit) return;
  // Findings outlive a reload of the page: the window's session storage keeps them.
  const [failing, STORED] = arguments;
  const audit = { seen: new Set(), findings: JSON.parse(sessionStorage.getItem(STORED) || '[]'), running: 0, timer: 0 };
  const keep = () => { try { sessionStorage.setItem(STORED, JSON.stringify(audit.findings)); } catch {} };
  window.__vorlithAudit = audit;
  const dialogName = (d) => {
    const by = d.getAttribute('aria-labelledby');
    const label = d.getAttribute('aria-label') || (by && document.getElementById(by)?.textContent) || d.querySelector('h1,h2,h3')?.textContent || 'dialog';
    return label.trim();
  };
  const screenKey = () => {
    const dialogs = [...document.querySelectorAll('[role=dialog],[role=alertdialog],dialog[open]')]
      .filter((d) => d.getClientRects().length > 0)
      .map(dialogName);
    return location.pathname + (dialogs.length ? ' › ' + dialogs.join(' › ') : '');
  };
  const run = async () => {
    // One audit at a time (axe refuses a second run): a screen that settles
    // while another is judged waits its turn.
    if (audit.running > 0) { schedule(); return; }
    const key = screenKey();
    if (audit.seen.has(key)) return;
    audit.seen.add(key);
    audit.running += 1;
    try {
      // A screen is judged as it settles, not halfway through its fade-in: on a
      // busy machine a 160 ms opening can outlast the quiet period above.
      const finite = document.getAnimations().filter((a) => a.effect?.getComputedTiming().endTime !== Infinity);
      await Promise.race([Promise.allSettled(finite.map((a) => a.finished)), new Promise((r) => setTimeout(r, 3000))]);
      const result = await window.axe.run(document, {
        runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] },
        resultTypes: ['violations'],
      });
      for (const v of result.violations) {
        if (!failing.includes(v.impact)) continue;
        audit.findings.push({ screen: key, rule: v.id, impact: v.impact, help: v.help, targets: v.nodes.slice(0, 5).map((n) => n.target.join(' ')) });
      }
      keep();
    } catch (error) {
      audit.findings.push({ screen: key, rule: 'audit-failed', impact: 'critical', help: String(error), targets: [] });
      keep();
    } finally {
      audit.running -= 1;
    }
  };
  const schedule = () => {
    clearTimeout(audit.timer);
    audit.timer = setTimeout(() => { audit.timer = 0; void run(); }, 400);
  };
  new MutationObserver(schedule).observe(document.documentElement, { subtree: true, childList: true, attributes: true, attributeFilter: ['open', 'role', 'hidden'] });
  schedule();
`;

/** Puts axe-core and the screen watcher into the page shown now, unless they are there already. */
export async function watchAccessibility(driver: WebDriver): Promise<void> {
  try {
    const present = await driver.executeScript<boolean>('return !!window.__vorlithAudit');
    if (present) return;
    await driver.executeScript(`if (!window.axe) { ${axeSource} ; window.axe = axe; }`);
    await driver.executeScript(WATCHER, FAILING_IMPACTS, STORED_FINDINGS);
  } catch {
    // The page was being replaced while we looked: the next call watches the new one.
  }
}

/** Forgets what the page's screens failed so far (for the test of this check itself). */
export async function discardFindings(driver: WebDriver): Promise<void> {
  await driver.executeScript(`const a = window.__vorlithAudit; if (a) a.findings.length = 0; sessionStorage.removeItem(${JSON.stringify(STORED_FINDINGS)})`);
}

/** Waits for the audits in flight, then returns what the screens seen so far failed. */
export async function accessibilityFindings(driver: WebDriver, timeoutMs = 20_000): Promise<AccessibilityFinding[]> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const state = await driver
      .executeScript<{ busy: boolean; findings: AccessibilityFinding[] } | null>(
        'const a = window.__vorlithAudit; return a ? { busy: a.running > 0 || a.timer !== 0, findings: a.findings } : null',
      )
      .catch(() => null);
    if (!state) return [];
    if (!state.busy || Date.now() > deadline) return state.findings;
    await new Promise((r) => setTimeout(r, 100));
  }
}

export function describeFindings(findings: AccessibilityFinding[]): string {
  return findings.map((f) => `${f.impact} ${f.rule} on "${f.screen}": ${f.help} — ${f.targets.join(', ')}`).join('\n');
}

const unreported: AccessibilityFinding[] = [];

/** Keeps what a stopped application's screens failed until the test run's hooks look. */
export function recordFindings(findings: AccessibilityFinding[]): void {
  unreported.push(...findings);
}

/** Throws when any application stopped since the last call saw a serious or critical violation. */
export function assertNoAccessibilityFindings(): void {
  const found = unreported.splice(0);
  if (found.length > 0) throw new Error(`Accessibility violations:\n${describeFindings(found)}`);
}
