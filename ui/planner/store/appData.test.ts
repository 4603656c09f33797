import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../frame/testing/fakeHost';
import { hostAppData, WRITE_FAILED_EVENT } from './appData';
import { createPlannerStore } from './plannerStore';
import { memoryStore } from './kv';
import { newPhotoCache } from './photoCache';
import { startWorkingCopy } from './workingCopySession';
import { memoryAppData } from './appData';

afterEach(() => vi.restoreAllMocks());

describe('files of the data folder', () => {
  it('a write the folder refuses says so: false to the caller, and the writer sees the notice naming the file', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    installFakeHost({
      fs_app_dirs: () => ({ data: '/data', config: '/config', cache: '/cache' }),
      fs_write_text: () => {
        throw new Error('No space left on device');
      },
    });
    const planner = createPlannerStore();
    const session = startWorkingCopy(planner, {
      ports: { store: memoryStore(), files: memoryAppData(), photos: newPhotoCache() },
      run: { getItem: () => null, setItem: () => undefined },
      notify: { now: () => undefined, later: () => undefined },
      resolve: async () => 0,
    });
    const announced = vi.fn();
    window.addEventListener(WRITE_FAILED_EVENT, announced);
    expect(await hostAppData().write('fw-slotnotes-v1-b1.json', '[]')).toBe(false);
    window.removeEventListener(WRITE_FAILED_EVENT, announced);
    session.stop();
    expect(announced).toHaveBeenCalledOnce();
    expect(planner.getState().writeFailure).toBe('fw-slotnotes-v1-b1.json');
  });

  it('a write that lands is true', async () => {
    installFakeHost({ fs_app_dirs: () => ({ data: '/data', config: '/config', cache: '/cache' }), fs_write_text: () => null });
    expect(await hostAppData().write('fw-planners-v1.json', '{}')).toBe(true);
  });
});
