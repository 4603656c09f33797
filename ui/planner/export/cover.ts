// The EPUB cover of a board: a picked JPEG or PNG, checked by its own bytes,
// decoded in the page, scaled down to fit the largest size e-readers show and
// stored re-encoded as a JPEG data URL in the board's app-data file.
import type { AppDataFiles } from '../store/appData';
import { files } from '../store/keys';

export const COVER_MAX_BYTES = 12_582_912;
export const COVER_MAX_WIDTH = 1600;
export const COVER_MAX_HEIGHT = 2560;
export const COVER_QUALITY = 0.85;

export const COVER_ERRORS = {
  type: 'Only JPEG and PNG files are accepted.',
  size: 'Image must be under 12 MB.',
  decode: 'Failed to load image.',
  other: 'Could not read that image.',
} as const;

export class CoverError extends Error {}

export type ImageType = 'jpeg' | 'png';

const PNG_SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

/** What the file's first bytes say it is; a name or a declared type can be anything. */
export function sniffImageType(head: Uint8Array): ImageType | null {
  if (head.length >= 3 && head[0] === 0xff && head[1] === 0xd8 && head[2] === 0xff) return 'jpeg';
  if (head.length >= PNG_SIGNATURE.length && PNG_SIGNATURE.every((byte, i) => head[i] === byte)) return 'png';
  return null;
}

/** The size that fits inside 1600 × 2560, keeping the proportions; never larger than the original. */
export function fitCover(width: number, height: number): { width: number; height: number } {
  const scale = Math.min(1, COVER_MAX_WIDTH / width, COVER_MAX_HEIGHT / height);
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

/** Decoding and re-encoding, which need the page's image decoder and a canvas. */
export interface ImageCodec {
  /** Rejects when the bytes are not an image it can decode. */
  decode(file: Blob): Promise<{ width: number; height: number; source: CanvasImageSource; close(): void }>;
  /** The image drawn at the given size, as a JPEG data URL. */
  encodeJpeg(source: CanvasImageSource, width: number, height: number, quality: number): Promise<string>;
}

export const canvasCodec: ImageCodec = {
  async decode(file) {
    const bitmap = await createImageBitmap(file);
    return { width: bitmap.width, height: bitmap.height, source: bitmap, close: () => bitmap.close() };
  },
  async encodeJpeg(source, width, height, quality) {
    // JPEG has no transparency: a PNG's clear parts become white, not black.
    const url = drawEncoded(source, width, height, 'image/jpeg', quality, '#ffffff');
    if (!url.startsWith('data:image/jpeg')) throw new Error('The canvas could not encode a JPEG.');
    return url;
  },
};

/** The image drawn at the given size and encoded by the canvas (which may fall back to PNG for a type it lacks). */
export function drawEncoded(source: CanvasImageSource, width: number, height: number, type: string, quality: number, background: string | null = null): string {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('No canvas to draw on.');
  if (background !== null) {
    context.fillStyle = background;
    context.fillRect(0, 0, width, height);
  }
  context.imageSmoothingQuality = 'high';
  context.drawImage(source, 0, 0, width, height);
  return canvas.toDataURL(type, quality);
}

/** The cover as a JPEG data URL; rejects with a CoverError carrying the text the writer sees. */
export async function prepareCover(file: Blob, codec: ImageCodec = canvasCodec): Promise<string> {
  let head: Uint8Array;
  try {
    head = new Uint8Array(await file.slice(0, 16).arrayBuffer());
  } catch {
    throw new CoverError(COVER_ERRORS.other);
  }
  if (sniffImageType(head) === null) throw new CoverError(COVER_ERRORS.type);
  if (file.size > COVER_MAX_BYTES) throw new CoverError(COVER_ERRORS.size);
  let image: Awaited<ReturnType<ImageCodec['decode']>>;
  try {
    image = await codec.decode(file);
  } catch {
    throw new CoverError(COVER_ERRORS.decode);
  }
  try {
    if (!(image.width > 0 && image.height > 0)) throw new CoverError(COVER_ERRORS.decode);
    const size = fitCover(image.width, image.height);
    return await codec.encodeJpeg(image.source, size.width, size.height, COVER_QUALITY);
  } catch (error) {
    if (error instanceof CoverError) throw error;
    throw new CoverError(COVER_ERRORS.other);
  } finally {
    image.close();
  }
}

/** The board's stored cover, or empty text when it has none. */
export async function readCover(appData: AppDataFiles, boardId: string): Promise<string> {
  const name = files.compileCover(boardId);
  if (!name) return '';
  const stored = await appData.read(name);
  return typeof stored === 'string' && stored.startsWith('data:image/') ? stored : '';
}

/** Stores the cover; empty text when it was removed. */
export async function writeCover(appData: AppDataFiles, boardId: string, dataUrl: string): Promise<void> {
  const name = files.compileCover(boardId);
  if (name) await appData.write(name, JSON.stringify(dataUrl));
}
