import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { setHostTransport } from './host';
import { installDesktopBehaviour, navigationTarget } from './desktop';
import { installFakeHost, settle, type FakeHost } from './testing/fakeHost';

// The behaviour can only be installed once per page, so the whole file shares
// one install, done twice on purpose.
let strip: HTMLElement;
let stripChild: HTMLElement;
let outside: HTMLElement;
let host: FakeHost;

beforeAll(() => {
  strip = document.createElement('div');
  strip.id = 'host-drag-region';
  stripChild = document.createElement('span');
  strip.append(stripChild);
  outside = document.createElement('button');
  document.body.append(strip, outside);

  installDesktopBehaviour();
  installDesktopBehaviour();
});

beforeEach(() => {
  host = installFakeHost({ dialog_confirm: () => true });
});

afterEach(() => setHostTransport(null));

function press(target: Element, init: MouseEventInit = {}): MouseEvent {
  const event = new MouseEvent('mousedown', { bubbles: true, cancelable: true, button: 0, detail: 1, ...init });
  target.dispatchEvent(event);
  return event;
}

describe('window drag strip', () => {
  it('starts one native drag per primary press on the strip or inside it', async () => {
    press(strip);
    press(stripChild);
    await settle();
    expect(host.commands()).toEqual(['window_start_drag', 'window_start_drag']);
  });

  it.each([
    ['a press outside the strip', () => press(outside)],
    ['a secondary-button press on the strip', () => press(strip, { button: 2 })],
  ])('ignores %s', async (_case, act) => {
    act();
    await settle();
    expect(host.commands()).toEqual([]);
  });

  it('toggles maximise on the second press of a double click instead of dragging', async () => {
    press(strip, { detail: 2 });
    await settle();
    expect(host.commands()).toEqual(['window_toggle_maximize']);
  });

  it('swallows a failed drag', async () => {
    host.on('window_start_drag', () => {
      throw new Error('No window');
    });
    press(strip);
    await settle();
    expect(host.commands()).toEqual(['window_start_drag']);
  });
});

describe('page defaults', () => {
  it('are installed once per page: a later call adds no listener', () => {
    const addListener = vi.spyOn(window, 'addEventListener');
    installDesktopBehaviour();
    expect(addListener).not.toHaveBeenCalled();
  });

  it('suppresses the context menu everywhere', () => {
    for (const target of [outside, strip, document.body]) {
      const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      target.dispatchEvent(event);
      expect(event.defaultPrevented).toBe(true);
    }
  });

  it('never lets window.confirm read as yes, even when the user would agree', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    expect(window.confirm('Delete everything?')).toBe(false);
    expect(warn).toHaveBeenCalledWith(expect.stringContaining('confirmAsync'));
    await settle();
    expect(host.commands()).not.toContain('dialog_confirm');
  });

  it('shows window.alert in the native message box', async () => {
    window.alert('Saved.');
    await settle();
    expect(host.calls).toEqual([{ cmd: 'dialog_message', args: { message: 'Saved.' } }]);
  });
});

describe('navigationTarget', () => {
  const here = 'app://main/planner';
  it.each([
    ['/help', '/help'],
    ['/planner/dashboard?x=1#top', '/planner/dashboard?x=1#top'],
    ['/a/../help', '/help'],
    [undefined, null],
    ['', null],
    ['help', null],
    ['//evil.example/x', null],
    ['/\\evil.example/x', null],
    ['https://evil.example/', null],
    ['javascript:alert(1)', null],
  ])('%s → %s', (detail, expected) => {
    expect(navigationTarget(detail, here)).toBe(expected);
  });
});
