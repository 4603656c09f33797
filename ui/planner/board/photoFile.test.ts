import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it, vi } from 'vitest';
import { checkPhotoBytes, fittedSize, movedFraming, zoomedFraming, MAX_PHOTO_BYTES, PHOTO_MESSAGES, photoFromBytes, type PhotoCodec } from './photoFile';

const fixture = (name: string): Uint8Array => new Uint8Array(readFileSync(resolve(import.meta.dirname, 'fixtures', name)));

/** A canvas that records what was drawn on it, in order. */
function recordingCodec(decodes: boolean): { codec: PhotoCodec; drawn: string[] } {
  const drawn: string[] = [];
  const ctx = {
    set fillStyle(v: string) {
      drawn.push(`fill ${v}`);
    },
    fillRect: (_x: number, _y: number, w: number, h: number) => drawn.push(`rect ${w}x${h}`),
  } as unknown as CanvasRenderingContext2D;
  const codec: PhotoCodec = {
    decode: (url) => (decodes ? Promise.resolve({ width: 1400, height: 700, draw: (_c, w, h) => drawn.push(`image ${w}x${h} from ${url.slice(0, 14)}`) }) : Promise.reject(new Error('bad'))),
    canvas: () => ({ getContext: () => ctx, toDataURL: (type: string, q: number) => `data:${type};base64,Q${q}` }) as unknown as HTMLCanvasElement,
  };
  return { codec, drawn };
}

describe('the photo checks, on real files', () => {
  it.each([
    ['photo.jpg', { ok: true, type: 'image/jpeg' }],
    ['photo-alpha.png', { ok: true, type: 'image/png' }],
    ['corrupt.png', { ok: true, type: 'image/png' }],
    ['photo.gif', { ok: false, message: PHOTO_MESSAGES.notImage }],
  ])('%s', (name, expected) => {
    expect(checkPhotoBytes(fixture(name))).toEqual(expected);
  });

  it('refuses a file over 6 MB before looking at it, and a PNG renamed to anything still counts by its bytes', () => {
    const big = new Uint8Array(MAX_PHOTO_BYTES + 1);
    big.set(fixture('photo.jpg'));
    expect(checkPhotoBytes(big)).toEqual({ ok: false, message: PHOTO_MESSAGES.tooLarge });
    expect(checkPhotoBytes(big.subarray(0, MAX_PHOTO_BYTES)).ok).toBe(true);
    expect(checkPhotoBytes(new TextEncoder().encode('<svg xmlns="http://www.w3.org/2000/svg"/>'))).toEqual({ ok: false, message: PHOTO_MESSAGES.notImage });
  });
});

describe('storing a photo', () => {
  it('fills white under the image, fits it in 700 px and stores a JPEG', async () => {
    const { codec, drawn } = recordingCodec(true);
    const out = await photoFromBytes(fixture('photo-alpha.png'), codec);
    expect(out).toEqual({ ok: true, dataUrl: 'data:image/jpeg;base64,Q0.52' });
    expect(drawn).toEqual(['fill #ffffff', 'rect 700x350', 'image 700x350 from data:image/png']);
  });

  it('refuses an image that cannot be decoded, and never decodes a GIF', async () => {
    const { codec } = recordingCodec(false);
    expect(await photoFromBytes(fixture('corrupt.png'), codec)).toEqual({ ok: false, message: PHOTO_MESSAGES.undecodable });
    const decode = vi.fn(codec.decode);
    expect(await photoFromBytes(fixture('photo.gif'), { ...codec, decode })).toEqual({ ok: false, message: PHOTO_MESSAGES.notImage });
    expect(decode).not.toHaveBeenCalled();
  });

  it.each([
    [1400, 700, { width: 700, height: 350 }],
    [300, 500, { width: 300, height: 500 }],
    [700, 2100, { width: 233, height: 700 }],
  ])('fits %i × %i', (w, h, expected) => {
    expect(fittedSize(w, h)).toEqual(expected);
  });
});

describe('framing a photo', () => {
  it('moves the crop by the pointer as a share of the frame, within −50..50, and zooms within 0.2..3', () => {
    const start = { cropX: 0, cropY: 0, scale: 1 };
    expect(movedFraming(start, 30, -40, 300, 400)).toEqual({ cropX: 10, cropY: -10, scale: 1 });
    expect(movedFraming(start, 900, -900, 300, 400)).toEqual({ cropX: 50, cropY: -50, scale: 1 });
    expect(zoomedFraming(start, -100).scale).toBeCloseTo(1.3);
    expect(zoomedFraming(start, 10_000).scale).toBe(0.2);
    expect(zoomedFraming(start, -10_000).scale).toBe(3);
  });
});
