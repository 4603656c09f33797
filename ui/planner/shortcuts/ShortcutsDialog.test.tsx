import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { setHostTransport } from '../../frame/host';
import { installFakeHost, settle, type FakeHost } from '../../frame/testing/fakeHost';
import { registryWith } from '../testing/actions';
import { installShortcutsEditor, ShortcutsDialog, type ShortcutEditorStore } from './ShortcutsDialog';

let container: HTMLElement;
let root: Root;
let host: FakeHost;
let store: ShortcutEditorStore;
let stopListening: () => void;

beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  host = installFakeHost({
    get_shortcuts: () => ({ version: 2, view_kn: 'CmdOrCtrl+Shift+K', view_sq: null }),
  });
  const editor = installShortcutsEditor();
  store = editor.store;
  stopListening = registryWith(editor.actions).listen();
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
  act(() => root.render(<ShortcutsDialog store={store} />));
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
  stopListening();
  setHostTransport(null);
});

const button = (text: string): HTMLButtonElement =>
  [...container.querySelectorAll('button')].find((b) => b.textContent === text) as HTMLButtonElement;

describe('the Keyboard Shortcuts dialog', () => {
  it('opens from the menu event, records a combination and saves it', async () => {
    await act(async () => {
      window.dispatchEvent(new CustomEvent('host-edit-shortcuts'));
      await settle();
    });
    expect(container.textContent).toContain('Keyboard Shortcuts');
    const row = container.querySelector('[data-shortcut="view_sq"] .shortcuts-key') as HTMLButtonElement;
    expect(row.textContent).toBe('—');
    act(() => row.click());
    expect(row.textContent).toBe('Press keys…');

    // The key press is captured before anything else on the page sees it.
    let reachedPage = false;
    const pageListener = (): void => {
      reachedPage = true;
    };
    window.addEventListener('keydown', pageListener);
    act(() => {
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'j', ctrlKey: true, altKey: true, cancelable: true }));
    });
    window.removeEventListener('keydown', pageListener);
    expect(reachedPage).toBe(false);
    expect(row.textContent).toBe('Ctrl+Alt+J');

    expect(button('Save').disabled).toBe(false);
    await act(async () => {
      button('Save').click();
      await settle();
    });
    expect(host.argsOf('save_shortcuts')[0]).toMatchObject({ config: { version: 2, view_sq: 'CmdOrCtrl+Alt+J' } });
    expect(container.textContent).toContain('Saved');
    expect(button('Save').disabled).toBe(true);
  });

  it('opened from the menu it takes the keyboard, and Escape closes it', async () => {
    const before = document.body.appendChild(document.createElement('button'));
    before.focus();
    await act(async () => {
      window.dispatchEvent(new CustomEvent('host-edit-shortcuts'));
      await settle();
    });
    const dialog = container.querySelector('[role="dialog"]') as HTMLElement;
    expect(dialog.contains(document.activeElement)).toBe(true);
    act(() => void document.activeElement?.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    expect(container.querySelector('[role="dialog"]')).toBeNull();
    expect(document.activeElement).toBe(before);
    before.remove();
  });

  it('keeps the dialog as it was when saving fails', async () => {
    host.on('save_shortcuts', () => {
      throw new Error('No space left on device');
    });
    await act(async () => {
      window.dispatchEvent(new CustomEvent('host-edit-shortcuts'));
      await settle();
    });
    const row = container.querySelector('[data-shortcut="view_sq"] .shortcuts-key') as HTMLButtonElement;
    act(() => row.click());
    act(() => {
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'j', ctrlKey: true, altKey: true }));
    });
    await act(async () => {
      button('Save').click();
      await settle();
    });
    expect(container.textContent).not.toContain('Saved');
    expect(button('Save').disabled).toBe(false);
  });
});
