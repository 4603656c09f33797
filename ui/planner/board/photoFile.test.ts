import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it, vi } from 'vitest';
import type { ImageCodec } from '../export/cover';
import { checkPhotoBytes, fittedSize, movedFraming, zoomedFraming, MAX_PHOTO_BYTES, PHOTO_MESSAGES, photoFromBytes } from './photoFile';

const fixture = (name: string): Uint8Array => new Uint8Array(readFileSync(resolve(import.meta.dirname, 'fixtures', name)));

/** A codec that records what it was asked to encode. */
function recordingCodec(decodes: boolean, encodes = true): { codec: ImageCodec; calls: string[] } {
  const calls: string[] = [];
  const codec: ImageCodec = {
    decode: (file) => {
      calls.push(`decode ${file.type}`);
      return decodes ? Promise.resolve({ width: 1400, height: 700, source: {} as CanvasImageSource, close: () => calls.push('close') }) : Promise.reject(new Error('bad'));
    },
    encodeJpeg: (_source, w, h, q) => {
      calls.push(`encode ${w}x${h} at ${q}`);
      return encodes ? Promise.resolve('data:image/jpeg;base64,Q') : Promise.reject(new Error('no canvas'));
    },
  };
  return { codec, calls };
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
  it('fits it in 700 px and stores a JPEG at quality 0.52; without a canvas the checked file stays as read', async () => {
    const { codec, calls } = recordingCodec(true);
    expect(await photoFromBytes(fixture('photo-alpha.png'), codec)).toEqual({ ok: true, dataUrl: 'data:image/jpeg;base64,Q' });
    expect(calls).toEqual(['decode image/png', 'encode 700x350 at 0.52', 'close']);
    const noCanvas = await photoFromBytes(fixture('photo-alpha.png'), recordingCodec(true, false).codec);
    expect(noCanvas.ok && noCanvas.dataUrl.startsWith('data:image/png;base64,iVBORw0KGgo')).toBe(true);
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
