import { afterEach, describe, expect, it, vi } from 'vitest';
import { createActionRegistry, DuplicateActionError, type Action } from './registry';

type TestAction = Action<{ name: string }, { on: boolean }>;

let state = { on: true };
const stops: (() => void)[] = [];
afterEach(() => {
  for (const stop of stops.splice(0)) stop();
  document.body.replaceChildren();
  state = { on: true };
});

function registry(whenLoaded?: () => Promise<void>) {
  return createActionRegistry<{ name: string }, { on: boolean }>({ context: () => ({ name: 'ctx' }), state: () => state, whenLoaded });
}

const press = (target: EventTarget, init: KeyboardEventInit): KeyboardEvent => {
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  target.dispatchEvent(event);
  return event;
};

describe('the action registry', () => {
  it('refuses a second owner of an id or of a window event, and keeps the first', () => {
    const r = registry();
    const first = vi.fn();
    r.register([{ id: 'save', hostEvent: 'host-file-save', perform: first }]);
    expect(() => r.register([{ id: 'save', perform: vi.fn() }])).toThrow(DuplicateActionError);
    expect(() => r.register([{ id: 'save-2', hostEvent: 'host-file-save', perform: vi.fn() }])).toThrow(DuplicateActionError);
    // Twice within one batch, and nothing of a refused batch stays.
    expect(() => r.register([{ id: 'a', perform: vi.fn() }, { id: 'a', perform: vi.fn() }])).toThrow(DuplicateActionError);
    expect(r.has('a')).toBe(false);
    expect(r.runHostEvent('host-file-save')).toBe(true);
    expect(first).toHaveBeenCalledWith({ name: 'ctx' }, undefined);
  });

  it('runs an action from the menu event with its detail, by id, and not while disabled', async () => {
    const r = registry();
    const perform = vi.fn();
    r.register([{ id: 'lang', hostEvent: 'host-set-language', enabled: (s) => s.on, perform }]);
    stops.push(r.listen());
    window.dispatchEvent(new CustomEvent('host-set-language', { detail: 'en-GB' }));
    expect(perform).toHaveBeenLastCalledWith({ name: 'ctx' }, 'en-GB');
    expect(await r.run('lang', 'en-US')).toBe(true);
    state = { on: false };
    expect(await r.run('lang')).toBe(false);
    expect(perform).toHaveBeenCalledTimes(2);
  });

  it('an id run before the features are in waits for them', async () => {
    let loaded: () => void = () => undefined;
    const whenLoaded = new Promise<void>((done) => (loaded = done));
    const r = registry(() => whenLoaded);
    const perform = vi.fn();
    const running = r.run('file-open');
    r.register([{ id: 'file-open', perform }]);
    loaded();
    expect(await running).toBe(true);
    expect(perform).toHaveBeenCalledOnce();
    expect(await registry(async () => undefined).run('nothing')).toBe(false);
  });

  it('one key dispatcher: keys act outside text, text fields keep theirs, a disabled action still owns its key', () => {
    const r = registry();
    const undo = vi.fn();
    const actions: TestAction[] = [{ id: 'undo', keys: ['CmdOrCtrl+Z'], enabled: (s) => s.on, perform: undo }];
    r.register(actions);
    stops.push(r.listen());
    const input = document.body.appendChild(document.createElement('input'));
    const editable = document.body.appendChild(document.createElement('div'));
    editable.setAttribute('contenteditable', 'true');
    const cases: [EventTarget, KeyboardEventInit, boolean, number][] = [
      [document.body, { key: 'z', ctrlKey: true }, true, 1],
      [document.body, { key: 'Z', ctrlKey: true, shiftKey: true }, false, 1],
      [document.body, { key: 'z' }, false, 1],
      [input, { key: 'z', ctrlKey: true }, false, 1],
      [editable, { key: 'z', ctrlKey: true }, false, 1],
    ];
    for (const [target, init, prevented, calls] of cases) {
      expect(press(target, init).defaultPrevented, JSON.stringify(init)).toBe(prevented);
      expect(undo).toHaveBeenCalledTimes(calls);
    }
    state = { on: false };
    expect(press(document.body, { key: 'z', ctrlKey: true }).defaultPrevented).toBe(true);
    expect(undo).toHaveBeenCalledTimes(1);
  });
});
