import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { UpdatePrompt, WhatsNew } from './FrameExtras';
import { installFakeHost } from './testing/fakeHost';
import { mountTestRoot, type TestRoot } from './testing/testRoot';

let root: TestRoot;
beforeEach(() => {
  root = mountTestRoot();
});
afterEach(() => {
  root.dispose();
  vi.useRealTimers();
  localStorage.clear();
});

const button = (text: string) =>
  [...root.container.querySelectorAll('button'), ...document.querySelectorAll('button')].find((b) => b.textContent === text || b.getAttribute('aria-label') === text);

describe('the update prompt', () => {
  it('an optional update is a banner that can be dismissed', () => {
    root.render(<UpdatePrompt offer={{ version: '1.6.5', required: false, downloadUrl: 'https://vorlith.app/d' }} current="1.6.4" />);
    expect(root.container.textContent).toContain("Vorlith 1.6.5 is available. You're on 1.6.4.");
    act(() => button('Dismiss update notice')?.click());
    expect(root.container.textContent).toBe('');
  });

  it('a required one cannot be dismissed; its button opens the download outside and then closes through the unsaved-work question', async () => {
    vi.useFakeTimers();
    const host = installFakeHost();
    root.render(<UpdatePrompt offer={{ version: '1.7.0', required: true, downloadUrl: 'https://vorlith.app/d' }} current="1.6.4" />);
    expect(root.container.textContent).toContain('Update Required');
    expect(root.container.textContent).toContain('Your current version (1.6.4) is no longer supported.');
    expect(button('Dismiss update notice')).toBeUndefined();
    await act(async () => {
      button('Quit & Download 1.7.0 →')?.click();
      await vi.advanceTimersByTimeAsync(599);
    });
    expect(host.commands()).toEqual(['link_open']);
    expect(host.argsOf('link_open')).toEqual([{ url: 'https://vorlith.app/d' }]);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1);
    });
    expect(host.commands()).toEqual(['link_open', 'window_close_after_asking']);
  });
});

describe("what's new", () => {
  it('shows once per version: "Got it" remembers it', () => {
    root.render(<WhatsNew version="1.6.4" />);
    expect(document.body.textContent).toContain("What's new in 1.6.4");
    expect(document.body.textContent).toContain('Build Arcs Before The Scenes Exist');
    act(() => button('Got it')?.click());
    expect(localStorage.getItem('vl-whats-new-seen')).toBe('1.6.4');
    expect(document.body.textContent).not.toContain("What's new in");
    root.dispose();
    root = mountTestRoot();
    root.render(<WhatsNew version="1.6.4" />);
    expect(document.body.textContent).not.toContain("What's new in");
  });
});
