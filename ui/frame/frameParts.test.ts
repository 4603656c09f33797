import { describe, expect, it, vi } from 'vitest';
import { markWhatsNewSeen, shouldShowWhatsNew, WHATS_NEW_KEY } from './releaseNotes';
import { dragScroll, thumbGeometry, trackClickScroll } from './scrollIndicator';
import { compareVersions, trustedDownload, updateOffer } from './update';
import { createVisitCounter } from './visits';

describe('the version check', () => {
  it.each([
    ['1.6.5', { newer: true, required: false }],
    ['1.6.6', { newer: true, required: true }],
    ['1.7.0', { newer: true, required: true }],
    ['2.0.0', { newer: true, required: true }],
    ['1.6.4', { newer: false, required: false }],
    ['1.6.3', { newer: false, required: false }],
    ['1.5.9', { newer: false, required: false }],
    ['1.7', { newer: true, required: true }],
  ])('%s against 1.6.4', (remote, expected) => {
    expect(compareVersions(remote, '1.6.4')).toEqual(expected);
  });

  it('opens a download only when it is https on the service host', () => {
    const base = 'https://vorlith.app';
    expect(trustedDownload('https://vorlith.app/download/1.6.5', base)).toBe('https://vorlith.app/download/1.6.5');
    for (const url of ['http://vorlith.app/x', 'https://evil.example/x', 'https://vorlith.app.evil.example/x', 'javascript:alert(1)', 'file:///etc/passwd', 42]) {
      expect(trustedDownload(url, base)).toBeNull();
    }
    expect(trustedDownload('https://main/x', 'app://main')).toBeNull();
    expect(updateOffer({ version: '1.6.5', downloadUrl: 'https://evil.example/x' }, '1.6.4', base)).toBeNull();
    expect(updateOffer({ version: '1.6.6' }, '1.6.4', base)).toBeNull();
    expect(updateOffer({ version: '1.6.6', downloadUrl: 'https://vorlith.app/d' }, '1.6.4', base)).toEqual({
      version: '1.6.6',
      required: true,
      downloadUrl: 'https://vorlith.app/d',
    });
  });
});

describe('visit counting', () => {
  it('counts each new path once, without its query, and never the service or admin paths', () => {
    const sent: string[] = [];
    const count = createVisitCounter(async (page) => sent.push(page));
    for (const path of ['/planner?token=abc', '/planner', '/login', '/api/x', '/admin', '/_next/y', '/planner#top']) count(path);
    expect(sent).toEqual(['/planner', '/login', '/planner']);
  });

  it('ignores a failing service', () => {
    const count = createVisitCounter(vi.fn(async () => Promise.reject(new Error('down'))));
    expect(count('/planner')).toBe(true);
  });
});

describe("what's new", () => {
  it('shows once per version, and again when the store is cleared or cannot be read', () => {
    const store = new Map<string, string>();
    const storage = { getItem: (k: string) => store.get(k) ?? null, setItem: (k: string, v: string) => void store.set(k, v) };
    expect(shouldShowWhatsNew(storage, '1.6.4')).toBe(true);
    markWhatsNewSeen(storage, '1.6.4');
    expect(store.get(WHATS_NEW_KEY)).toBe('1.6.4');
    expect(shouldShowWhatsNew(storage, '1.6.4')).toBe(false);
    expect(shouldShowWhatsNew(storage, '1.6.5')).toBe(true);
    const broken = { getItem: () => { throw new Error('denied'); } };
    expect(shouldShowWhatsNew(broken, '1.6.4')).toBe(true);
  });
});

describe('the scroll indicator', () => {
  it('hides on a page no taller than the window and places the thumb by the scroll position', () => {
    expect(thumbGeometry(800, 800, 0).visible).toBe(false);
    const g = thumbGeometry(800, 3200, 1200);
    expect(g).toMatchObject({ visible: true, trackHeight: 772, thumbHeight: 193 });
    expect(g.thumbTop).toBeCloseTo((1200 / 2400) * (772 - 193));
    expect(thumbGeometry(800, 100_000, 0).thumbHeight).toBe(40);
    expect(dragScroll(579 / 2, g, 800, 3200)).toBeCloseTo(1200);
    expect(trackClickScroll(386, g, 800, 3200)).toBeCloseTo(1200);
  });
});
