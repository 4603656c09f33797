import { afterEach, describe, expect, it } from 'vitest';
import { setHostTransport } from './host';
import { confirmAsync } from './dialogs';
import { deferred, installFakeHost, settle } from './testing/fakeHost';

afterEach(() => setHostTransport(null));

describe('confirmAsync', () => {
  it('stays pending until the user answers, then resolves with the answer', async () => {
    const answer = deferred<boolean>();
    const host = installFakeHost({ dialog_confirm: () => answer.promise });

    let settled: boolean | 'pending' = 'pending';
    void confirmAsync('Delete this scene?', { title: 'Delete', okLabel: 'Delete' }).then((yes) => (settled = yes));
    await settle();
    expect(settled).toBe('pending');

    answer.resolve(true);
    await settle();
    expect(settled).toBe(true);
    // Options left out are not sent at all.
    expect(host.argsOf('dialog_confirm')).toEqual([{ message: 'Delete this scene?', title: 'Delete', okLabel: 'Delete' }]);
  });

  it.each([
    ['the user says no', () => false],
    ['the reply is not a boolean', () => 'yes'],
    ['the dialog fails', () => Promise.reject('No parent window')],
  ])('resolves false when %s', async (_case, reply) => {
    installFakeHost({ dialog_confirm: reply });
    await expect(confirmAsync('Discard changes?')).resolves.toBe(false);
  });

  it('resolves false when there is no shell to ask', async () => {
    await expect(confirmAsync('Discard changes?')).resolves.toBe(false);
  });
});
