import { describe, expect, it } from 'vitest';
import { memoryAppData } from '../store/appData';
import { COVER_ERRORS, fitCover, prepareCover, readCover, sniffImageType, writeCover, type ImageCodec } from './cover';

const JPEG_HEAD = [0xff, 0xd8, 0xff, 0xe0, 0, 0x10];
const PNG_HEAD = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d];

const file = (head: number[], size = head.length, type = 'image/png') => {
  const bytes = new Uint8Array(size);
  bytes.set(head);
  return new Blob([bytes], { type });
};

function fakeCodec(width: number, height: number, failDecode = false, failEncode = false): ImageCodec & { encoded: [number, number, number][] } {
  const encoded: [number, number, number][] = [];
  return {
    encoded,
    async decode() {
      if (failDecode) throw new Error('not an image');
      return { width, height, source: {} as CanvasImageSource, close: () => undefined };
    },
    async encodeJpeg(_s, w, h, q) {
      if (failEncode) throw new Error('no canvas');
      encoded.push([w, h, q]);
      return 'data:image/jpeg;base64,AAAA';
    },
  };
}

describe('cover images', () => {
  it('knows JPEG and PNG by their first bytes only', () => {
    expect(sniffImageType(new Uint8Array(JPEG_HEAD))).toBe('jpeg');
    expect(sniffImageType(new Uint8Array(PNG_HEAD))).toBe('png');
    expect(sniffImageType(new TextEncoder().encode('GIF89a'))).toBeNull();
    expect(sniffImageType(new Uint8Array([0xff, 0xd8]))).toBeNull();
  });

  it.each([
    [3200, 5120, 1600, 2560],
    [4000, 2000, 1600, 800],
    [1000, 4000, 640, 2560],
    [800, 1200, 800, 1200], // never enlarged
    [1600, 2560, 1600, 2560],
  ])('%i × %i fits as %i × %i', (w, h, fw, fh) => expect(fitCover(w, h)).toEqual({ width: fw, height: fh }));

  it('re-encodes at quality 0.85 the size that fits', async () => {
    const codec = fakeCodec(2400, 3000);
    expect(await prepareCover(file(JPEG_HEAD, 100, 'image/jpeg'), codec)).toBe('data:image/jpeg;base64,AAAA');
    expect(codec.encoded).toEqual([[1600, 2000, 0.85]]);
  });

  it.each([
    ['a text file named and typed as a PNG', file([...new TextEncoder().encode('hello world')]), fakeCodec(10, 10), COVER_ERRORS.type],
    ['a PNG of 12 MB and one byte', file(PNG_HEAD, 12_582_913), fakeCodec(10, 10), COVER_ERRORS.size],
    ['PNG bytes the decoder refuses', file(PNG_HEAD, 64), fakeCodec(10, 10, true), COVER_ERRORS.decode],
    ['an image the canvas cannot encode', file(PNG_HEAD, 64), fakeCodec(10, 10, false, true), COVER_ERRORS.other],
  ])('refuses %s', async (_what, blob, codec, message) => {
    await expect(prepareCover(blob, codec)).rejects.toThrow(message);
  });

  it('accepts exactly 12 MB', async () => {
    await expect(prepareCover(file(PNG_HEAD, 12_582_912), fakeCodec(10, 10))).resolves.toMatch(/^data:image\/jpeg/);
  });

  it('is stored per board as JSON text, removed as empty text', async () => {
    const appData = memoryAppData();
    await writeCover(appData, 'b-1', 'data:image/jpeg;base64,AAAA');
    expect(appData.data.get('fw-compile-cover-v1-b-1.json')).toBe('"data:image/jpeg;base64,AAAA"');
    expect(await readCover(appData, 'b-1')).toBe('data:image/jpeg;base64,AAAA');
    await writeCover(appData, 'b-1', '');
    expect(appData.data.get('fw-compile-cover-v1-b-1.json')).toBe('""');
    expect(await readCover(appData, 'b-1')).toBe('');
    // A board id that could name another file never reaches the disk.
    await writeCover(appData, '../x', 'data:image/jpeg;base64,AAAA');
    expect([...appData.data.keys()]).toEqual(['fw-compile-cover-v1-b-1.json']);
  });
});
