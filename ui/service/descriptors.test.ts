// @vitest-environment node
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { DescriptorCache } from '../planner/model/cards';
import { normaliseBoard } from '../planner/model/board';
import { setServiceBaseUrl } from './config';
import { boardCardIds, resolveDescriptors } from './descriptors';
import { startFakeService, type FakeService } from './testing/fakeService';

let service: FakeService;

beforeAll(async () => {
  service = await startFakeService();
  service.techniques.set(3, { id: 3, name: 'Ticking Clock', techniqueNumber: '12', categoryName: 'Tension and Suspense', pacingDelta: 'Acceleration', powerSuspense: 5 });
  service.techniques.set(4, { id: 4, name: 'Red Herring', techniqueNumber: '40' });
  service.psychCards.set(7, { id: 7, title: 'Shame', cardNum: 'P7', lensName: 'The Self', powerLogic: 6, powerEmpathy: 7 });
});
afterAll(() => service.close());
beforeEach(() => {
  service.requests.length = 0;
  service.failWith = null;
  setServiceBaseUrl(service.url);
});

const board = normaliseBoard({ slotIds: [3, -1, -100007, null, 99], slotStacks: [[4, 3], null, null, null, null] });

describe('descriptor resolution', () => {
  it('asks once for the techniques and once for the psych cards, in parallel, skipping cached ids', async () => {
    const cache = new DescriptorCache();
    expect(boardCardIds(board).sort()).toEqual([-100007, -1, 3, 4, 99].sort());
    expect(await resolveDescriptors(boardCardIds(board), cache)).toBe(3);
    expect(service.requests.map((r) => [r.method, r.path, r.body])).toEqual(
      expect.arrayContaining([
        ['GET', '/api/techniques/batch?ids=3,99,4', undefined],
        ['POST', '/api/psych-cards/by-ids', { ids: [7] }],
      ]),
    );
    expect(service.requests).toHaveLength(2);
    expect(cache.get(3)).toMatchObject({ name: 'Ticking Clock', categoryName: 'Tension and Suspense', powerSuspense: 5 });
    expect(cache.get(4)).toMatchObject({ categoryName: '', definition: '', powerSuspense: null });
    expect(cache.get(-100007)).toMatchObject({ name: 'Shame', pacingDelta: 'Static', cognitiveLoad: 'High' });

    service.requests.length = 0;
    expect(await resolveDescriptors(boardCardIds(board), cache)).toBe(0);
    expect(service.requests.map((r) => r.path)).toEqual(['/api/techniques/batch?ids=99']);
  });

  it('keeps an unknown card unresolved and resolves it once the service knows it', async () => {
    const cache = new DescriptorCache();
    await resolveDescriptors([99], cache);
    expect(cache.has(99)).toBe(false);
    service.techniques.set(99, { id: 99, name: 'Late Arrival' });
    await resolveDescriptors([99], cache);
    expect(cache.get(99)?.name).toBe('Late Arrival');
    service.techniques.delete(99);
  });

  it('carries on when the service fails or cannot be reached', async () => {
    const cache = new DescriptorCache();
    service.failWith = { status: 500, error: 'Down for maintenance' };
    expect(await resolveDescriptors([3, -100007], cache)).toBe(0);
    setServiceBaseUrl('http://127.0.0.1:1');
    expect(await resolveDescriptors([3, -100007], cache)).toBe(0);
    expect(cache.has(3)).toBe(false);
  });
});
