import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ModalDialog } from './ModalDialog';

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let container: HTMLElement;
let root: Root;

beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

const show = (node: ReactNode): void => act(() => root.render(node));
const press = (target: Element, key: string): void =>
  act(() => {
    target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
  });
const button = (label: string): HTMLButtonElement => {
  const found = [...container.querySelectorAll('button')].find((b) => b.textContent?.trim() === label || b.getAttribute('aria-label') === label);
  if (!found) throw new Error(`No button "${label}"`);
  return found;
};

describe('ModalDialog', () => {
  it('focuses its first control, keeps Tab inside and closes on Escape', () => {
    const onClose = vi.fn();
    show(
      <ModalDialog title="Export" onClose={onClose} footer={<button type="button">Go</button>}>
        <input aria-label="Name" />
      </ModalDialog>,
    );
    const close = button('Close');
    expect(document.activeElement).toBe(close);
    const go = button('Go');
    go.focus();
    press(go, 'Tab');
    expect(document.activeElement).toBe(close);
    press(close, 'Escape');
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('refuses to close while busy', () => {
    const onClose = vi.fn();
    show(
      <ModalDialog title="Compile" busy onClose={onClose}>
        <p>working</p>
      </ModalDialog>,
    );
    press(container.querySelector('[role="dialog"]')!, 'Escape');
    expect(onClose).not.toHaveBeenCalled();
  });

  it('gives focus back to what had it when it closes', () => {
    const opener = document.createElement('button');
    document.body.append(opener);
    opener.focus();
    show(
      <ModalDialog title="Bible" onClose={() => {}}>
        <p>body</p>
      </ModalDialog>,
    );
    expect(document.activeElement).not.toBe(opener);
    show(null);
    expect(document.activeElement).toBe(opener);
    opener.remove();
  });
});
