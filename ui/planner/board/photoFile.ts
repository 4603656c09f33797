// A photo chosen for a Photo Card: only JPEG or PNG, told apart by their bytes
// (never by the file's name), up to 6 MB; decoded, scaled to fit 700 × 700 px
// (never enlarged), its transparent areas filled white and stored as a JPEG
// data URL. An image that cannot be decoded is refused with a message.
import { canvasCodec, sniffImageType, type ImageCodec } from '../export/cover';

export const MAX_PHOTO_BYTES = 6 * 1024 * 1024;
export const PHOTO_FIT_PX = 700;
export const PHOTO_JPEG_QUALITY = 0.52;

export const PHOTO_MESSAGES = {
  notImage: 'Only JPEG or PNG photos can be used.',
  tooLarge: 'This photo is larger than 6 MB.',
  undecodable: 'This image could not be read. It may be damaged.',
  unreadable: 'The photo could not be read.',
} as const;

export type PhotoType = 'image/jpeg' | 'image/png';
export type PhotoOutcome = { ok: true; dataUrl: string } | { ok: false; message: string };

/** The image type the bytes themselves declare, when it is one a photo may be. */
export function photoTypeOf(bytes: Uint8Array): PhotoType | null {
  const sniffed = sniffImageType(bytes);
  return sniffed === null ? null : `image/${sniffed}`;
}

/** The checks made before any decoding: size first, so a huge file is never read further. */
export function checkPhotoBytes(bytes: Uint8Array): { ok: true; type: PhotoType } | { ok: false; message: string } {
  if (bytes.length > MAX_PHOTO_BYTES) return { ok: false, message: PHOTO_MESSAGES.tooLarge };
  const type = photoTypeOf(bytes);
  return type ? { ok: true, type } : { ok: false, message: PHOTO_MESSAGES.notImage };
}

/** The size the photo is drawn at: fitted inside 700 × 700, never enlarged. */
export function fittedSize(width: number, height: number, fit: number = PHOTO_FIT_PX): { width: number; height: number } {
  const k = Math.min(1, fit / Math.max(width, height, 1));
  return { width: Math.max(1, Math.round(width * k)), height: Math.max(1, Math.round(height * k)) };
}

export function base64ToBytes(base64: string): Uint8Array {
  const raw = atob(base64);
  const out = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; i++) out[i] = raw.charCodeAt(i);
  return out;
}

export function bytesToBase64(bytes: Uint8Array): string {
  let raw = '';
  const CHUNK = 0x8000;
  for (let i = 0; i < bytes.length; i += CHUNK) raw += String.fromCharCode(...bytes.subarray(i, i + CHUNK));
  return btoa(raw);
}

/** The stored form of a photo file's bytes, or the message that refuses it. */
export async function photoFromBytes(bytes: Uint8Array, codec: ImageCodec = canvasCodec): Promise<PhotoOutcome> {
  const checked = checkPhotoBytes(bytes);
  if (!checked.ok) return checked;
  const asRead = `data:${checked.type};base64,${bytesToBase64(bytes)}`;
  let image: Awaited<ReturnType<ImageCodec['decode']>>;
  try {
    image = await codec.decode(new Blob([bytes as Uint8Array<ArrayBuffer>], { type: checked.type }));
  } catch {
    return { ok: false, message: PHOTO_MESSAGES.undecodable };
  }
  try {
    if (!(image.width > 0 && image.height > 0)) return { ok: false, message: PHOTO_MESSAGES.undecodable };
    const size = fittedSize(image.width, image.height);
    // The encoder fills white under the image: JPEG has no transparency.
    return { ok: true, dataUrl: await codec.encodeJpeg(image.source, size.width, size.height, PHOTO_JPEG_QUALITY) };
  } catch {
    // Without a canvas the decoded file stays as it was read: it is a checked JPEG or PNG.
    return { ok: true, dataUrl: asRead };
  } finally {
    image.close();
  }
}

// ---- framing ----

export const CROP_LIMIT = 50;
export const MIN_ZOOM = 0.2;
export const MAX_ZOOM = 3;
const WHEEL_ZOOM = -0.003;

export interface Framing {
  cropX: number;
  cropY: number;
  scale: number;
}

const clamp = (v: number, lo: number, hi: number): number => Math.min(hi, Math.max(lo, v));

/** The crop after the pointer moved by (dx, dy) px over a frame of this size: offsets in percent of the frame, each −50..50. */
export function movedFraming(f: Framing, dx: number, dy: number, frameWidth: number, frameHeight: number): Framing {
  return {
    ...f,
    cropX: clamp(f.cropX + (dx / Math.max(1, frameWidth)) * 100, -CROP_LIMIT, CROP_LIMIT),
    cropY: clamp(f.cropY + (dy / Math.max(1, frameHeight)) * 100, -CROP_LIMIT, CROP_LIMIT),
  };
}

/** The zoom after one turn of the wheel, 0.2..3. */
export const zoomedFraming = (f: Framing, wheelDelta: number): Framing => ({ ...f, scale: clamp(f.scale + WHEEL_ZOOM * wheelDelta, MIN_ZOOM, MAX_ZOOM) });

/** How a framed photo is drawn inside its frame. */
export const framingTransform = (f: Framing): string => `translate(${f.cropX}%, ${f.cropY}%) scale(${f.scale})`;
