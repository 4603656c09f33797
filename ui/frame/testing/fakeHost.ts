import { setHostTransport, type HostMessage } from '../host';

type Reply = (args: Record<string, unknown>) => unknown;

export interface FakeHost {
  /** Every message the page sent, in order. */
  readonly calls: HostMessage[];
  /** The command names sent, in order. */
  commands(): string[];
  /** The args of each call of one command. */
  argsOf(cmd: string): Record<string, unknown>[];
  /** Sets how a command answers: a returned value resolves, a thrown one rejects. */
  on(cmd: string, reply: Reply): void;
}

/**
 * Stands in for the shell in unit tests. Commands without a reply answer null,
 * as most of the shell's commands do.
 */
export function installFakeHost(replies: Record<string, Reply> = {}): FakeHost {
  const calls: HostMessage[] = [];
  const table = new Map<string, Reply>(Object.entries(replies));
  setHostTransport(async (message) => {
    calls.push(message);
    const reply = table.get(message.cmd);
    return reply ? reply(message.args) : null;
  });
  return {
    calls,
    commands: () => calls.map((call) => call.cmd),
    argsOf: (cmd) => calls.filter((call) => call.cmd === cmd).map((call) => call.args),
    on: (cmd, reply) => void table.set(cmd, reply),
  };
}

/** Lets every promise chain that is already under way settle. */
export function settle(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

export interface Deferred<T> {
  promise: Promise<T>;
  resolve(value: T): void;
  reject(reason: unknown): void;
}

export function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
