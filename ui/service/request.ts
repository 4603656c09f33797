// Requests to the Vorlith service. A path beginning "/api/" goes to the service
// base URL; every failure (unreachable, a status outside 200-299, a reply that
// is not JSON) comes back as a ServiceError, never as an unhandled rejection
// that could stop the planner.
import { serviceBaseUrl } from './config';

export class ServiceError extends Error {
  constructor(
    message: string,
    /** The HTTP status, or 0 when the service could not be reached. */
    readonly status: number,
    /** The service's own `error` text, shown to the user unchanged when present. */
    readonly serviceMessage: string | null = null,
    /** The service's `code`, where a page tells failures apart (an expired link). */
    readonly code: string | null = null,
  ) {
    super(message);
    this.name = 'ServiceError';
  }
}

export type Fetch = (input: string, init?: RequestInit) => Promise<Response>;

let fetcher: Fetch = (input, init) => fetch(input, init);
export type TokenSource = () => string | null | Promise<string | null>;
let tokenSource: TokenSource = () => null;

/** Replaces the network (tests, the local fake service); null goes back to fetch. */
export function setServiceFetch(replacement: Fetch | null): void {
  fetcher = replacement ?? ((input, init) => fetch(input, init));
}

/** Where the sign-in token comes from (the accounts feature installs the real one). */
export function setTokenSource(source: TokenSource): void {
  tokenSource = source;
}

export function serviceUrl(path: string): string {
  return path.startsWith('/api/') ? serviceBaseUrl() + path : path;
}

export interface RequestOptions {
  method?: 'GET' | 'POST' | 'DELETE';
  body?: unknown;
  /** The version and visit calls go without the token. */
  anonymous?: boolean;
  /** Cookies go along except on the version check. */
  credentials?: RequestCredentials;
  signal?: AbortSignal;
}

/** Sends one request and returns its JSON reply (null for an empty one). */
export async function request<T>(path: string, options: RequestOptions = {}): Promise<T> {
  const headers: Record<string, string> = { Accept: 'application/json' };
  if (options.body !== undefined) headers['Content-Type'] = 'application/json';
  const token = options.anonymous ? null : await Promise.resolve(tokenSource()).catch(() => null);
  if (token) headers['Authorization'] = `Bearer ${token}`;
  let response: Response;
  try {
    response = await fetcher(serviceUrl(path), {
      method: options.method ?? 'GET',
      headers,
      credentials: options.credentials ?? 'include',
      // A reply that sends the request elsewhere is a failure, never followed.
      redirect: 'error',
      ...(options.body !== undefined ? { body: JSON.stringify(options.body) } : {}),
      ...(options.signal ? { signal: options.signal } : {}),
    });
  } catch (error) {
    throw new ServiceError(`The service could not be reached: ${String(error)}`, 0);
  }
  let reply: unknown = null;
  const text = await response.text().catch(() => '');
  if (text !== '') {
    try {
      reply = JSON.parse(text) as unknown;
    } catch {
      if (response.ok) throw new ServiceError('The service sent a reply that is not JSON', response.status);
    }
  }
  if (!response.ok) {
    const failure = typeof reply === 'object' && reply !== null ? (reply as { error?: unknown; code?: unknown }) : {};
    throw new ServiceError(
      `The service answered ${response.status}`,
      response.status,
      typeof failure.error === 'string' ? failure.error : null,
      typeof failure.code === 'string' ? failure.code : null,
    );
  }
  return reply as T;
}
