// One React root per component test: mounted into the document so focus and
// events behave as in the page, and torn down so no test sees another's nodes.
import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

export interface TestRoot {
  readonly container: HTMLElement;
  render(node: ReactNode): void;
  /** Unmounts and removes the container; safe to call twice. */
  dispose(): void;
}

export function mountTestRoot(): TestRoot {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  const container = document.createElement('div');
  document.body.append(container);
  let root: Root | null = createRoot(container);
  return {
    container,
    render(node) {
      act(() => root?.render(node));
    },
    dispose() {
      if (!root) return;
      const mounted = root;
      root = null;
      act(() => mounted.unmount());
      container.remove();
    },
  };
}

/** The button inside `scope` whose trimmed text (or accessible name) is `label`. */
export function buttonByText(scope: ParentNode, label: string): HTMLButtonElement {
  const found = [...scope.querySelectorAll('button')].find((b) => b.textContent?.trim() === label || b.getAttribute('aria-label') === label);
  if (!found) throw new Error(`No button "${label}" in: ${(scope as Element).textContent ?? ''}`);
  return found;
}

/** Types into a text field as the page sees it: the value set the native way, then React's input event. */
export function typeInto(input: HTMLInputElement, value: string): void {
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

/** A key press on an element, cancelable like the real one. */
export function pressKey(target: Element, key: string): void {
  act(() => void target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true })));
}
