// A stand-in Vorlith service on a local port, answering the calls the planner
// makes with records of the service's shapes. Tests point the base URL at it.
import { createServer, type IncomingMessage, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';

export interface SeenRequest {
  method: string;
  path: string;
  body: unknown;
  authorization: string | undefined;
}

export interface FakeService {
  url: string;
  requests: SeenRequest[];
  techniques: Map<number, Record<string, unknown>>;
  psychCards: Map<number, Record<string, unknown>>;
  /** Makes every reply fail with this status and `error` text until cleared. */
  failWith: { status: number; error: string } | null;
  close(): Promise<void>;
}

async function bodyOf(request: IncomingMessage): Promise<unknown> {
  const chunks: Buffer[] = [];
  for await (const chunk of request) chunks.push(chunk as Buffer);
  const text = Buffer.concat(chunks).toString('utf8');
  return text === '' ? undefined : (JSON.parse(text) as unknown);
}

export async function startFakeService(): Promise<FakeService> {
  const service: Omit<FakeService, 'url' | 'close'> = {
    requests: [],
    techniques: new Map(),
    psychCards: new Map(),
    failWith: null,
  };
  const server: Server = createServer((req, res) => {
    void (async () => {
      const body = await bodyOf(req);
      const url = new URL(req.url ?? '/', 'http://fake');
      service.requests.push({ method: req.method ?? '', path: url.pathname + url.search, body, authorization: req.headers.authorization });
      const reply = (status: number, value: unknown): void => {
        res.writeHead(status, { 'Content-Type': 'application/json' });
        res.end(JSON.stringify(value));
      };
      if (service.failWith) return reply(service.failWith.status, { error: service.failWith.error });
      if (req.method === 'GET' && url.pathname === '/api/techniques/batch') {
        const ids = (url.searchParams.get('ids') ?? '').split(',').map(Number);
        return reply(200, { data: ids.map((id) => service.techniques.get(id)).filter(Boolean) });
      }
      if (req.method === 'POST' && url.pathname === '/api/psych-cards/by-ids') {
        const ids = (body as { ids?: number[] } | undefined)?.ids ?? [];
        return reply(200, { data: ids.map((id) => service.psychCards.get(id)).filter(Boolean) });
      }
      return reply(404, { error: 'Not found' });
    })();
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  return {
    ...service,
    get failWith() {
      return service.failWith;
    },
    set failWith(value) {
      service.failWith = value;
    },
    url: `http://127.0.0.1:${port}`,
    close: () => new Promise<void>((resolve) => server.close(() => resolve())),
  };
}
