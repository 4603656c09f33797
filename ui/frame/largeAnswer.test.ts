import { afterEach, describe, expect, it } from 'vitest';
import { invoke } from './host';
import { PART_LENGTH } from './largeAnswer';

// The shell's side of the bridge as shell/bridge/transfers.h has it: text in,
// parts of large messages put together, large answers kept and taken in parts.
class FakeShell {
  readonly received: unknown[] = [];
  readonly calls: Array<{ cmd: string; args: Record<string, unknown> }> = [];
  private uploads = new Map<number, string>();
  private kept = new Map<number, string[]>();
  private nextKept = 1;

  constructor(
    private readonly answer: (cmd: string, args: Record<string, unknown>) => unknown,
    private readonly textAnswerLength = 1000,
    private readonly partLength = 777,
  ) {}

  postMessage = async (message: unknown): Promise<unknown> => {
    this.received.push(typeof message === 'string' ? 'text' : Object.keys(message as object).join(','));
    if (typeof message === 'string') return this.dispatch(message);
    const posted = message as { transfer?: number; part?: string; last?: boolean; take?: number };
    if (posted.take !== undefined) {
      const parts = this.kept.get(posted.take) ?? [];
      const part = parts.shift();
      if (parts.length === 0) this.kept.delete(posted.take);
      return part;
    }
    const text = (this.uploads.get(posted.transfer as number) ?? '') + (posted.part as string);
    this.uploads.set(posted.transfer as number, text);
    if (!posted.last) return 'null';
    this.uploads.delete(posted.transfer as number);
    return this.dispatch(text);
  };

  private dispatch(text: string): unknown {
    const { cmd, args } = JSON.parse(text) as { cmd: string; args: Record<string, unknown> };
    this.calls.push({ cmd, args });
    const answer = JSON.stringify(this.answer(cmd, args));
    if (answer.length <= this.textAnswerLength) return answer;
    const parts: string[] = [];
    for (let at = 0; at < answer.length; at += this.partLength) parts.push(answer.slice(at, at + this.partLength));
    const transfer = this.nextKept++;
    this.kept.set(transfer, parts);
    return { transfer, parts: parts.length };
  }
}

const project = (scenes: number): Record<string, unknown> => ({
  version: 1,
  activeId: 'b-1',
  planners: [
    {
      id: 'b-1',
      titles: Array.from({ length: scenes }, (_, i) => `Scene ${i} “quoted” \u{1F600}`),
      notes: Array.from({ length: scenes }, (_, i) => `<p>${'word '.repeat(200)}${i}</p>`),
    },
  ],
});

function install(shell: FakeShell): void {
  window.webkit = { messageHandlers: { host: { postMessage: shell.postMessage } } };
}

afterEach(() => {
  delete window.webkit;
});

describe('large values over the bridge', () => {
  it('sends a small call as one text and reads a small answer from text', async () => {
    const shell = new FakeShell(() => ({ name: 'Vorlith' }));
    install(shell);
    await expect(invoke('app_info')).resolves.toEqual({ name: 'Vorlith' });
    expect(shell.received).toEqual(['text']);
    expect(shell.calls).toEqual([{ cmd: 'app_info', args: {} }]);
  });

  it('sends a large project in parts that the shell puts back together', async () => {
    const shell = new FakeShell(() => ({ savedAt: 'now' }));
    install(shell);
    const saved = project(3000);
    await expect(invoke('project_write', { path: '/p.vlpf', project: saved })).resolves.toEqual({ savedAt: 'now' });
    expect(shell.calls).toEqual([{ cmd: 'project_write', args: { path: '/p.vlpf', project: saved } }]);
    const parts = Math.ceil(JSON.stringify({ cmd: 'project_write', args: { path: '/p.vlpf', project: saved } }).length / PART_LENGTH);
    expect(shell.received.length).toBeGreaterThanOrEqual(parts);
    expect(new Set(shell.received)).toEqual(new Set(['transfer,part,last']));
  });

  it('takes a large answer in parts and gives back the same value', async () => {
    const opened = project(500);
    const shell = new FakeShell(() => opened);
    install(shell);
    await expect(invoke('project_read', { path: '/p.vlpf' })).resolves.toEqual(opened);
    expect(shell.received[0]).toBe('text');
    expect(shell.received.slice(1).every((kind) => kind === 'take')).toBe(true);
    expect(shell.received.length).toBe(1 + Math.ceil(JSON.stringify(opened).length / 777));
  });

  it('passes the shell rejections on as errors', async () => {
    window.webkit = { messageHandlers: { host: { postMessage: () => Promise.reject('Invalid .vlpf file.') } } };
    await expect(invoke('project_read', { path: '/p.vlpf' })).rejects.toThrow('Invalid .vlpf file.');
  });
});
