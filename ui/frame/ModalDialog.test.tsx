import { act, type ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ModalDialog } from './ModalDialog';
import { buttonByText, mountTestRoot, type TestRoot } from './testing/testRoot';

let view: TestRoot;
beforeEach(() => {
  view = mountTestRoot();
});
afterEach(() => view.dispose());

const show = (node: ReactNode): void => view.render(node);
const press = (target: Element, key: string): void =>
  act(() => {
    target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
  });
const button = (label: string): HTMLButtonElement => buttonByText(view.container, label);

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
    press(view.container.querySelector('[role="dialog"]')!, 'Escape');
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
