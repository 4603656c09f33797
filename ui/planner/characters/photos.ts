// Portraits and location photos: a JPEG or PNG (by its own bytes) of at most
// 6 MB, decoded in the page, scaled down to fit the box and stored as a WebP
// data URL. Stored values are trusted only in the three image forms.
import { canvasCodec, drawEncoded, sniffImageType } from '../export/cover';

export const PHOTO_MAX_BYTES = 6_291_456;

export interface PhotoRules {
  box: number;
  quality: number;
  /** The message for a file that is not a JPEG or PNG. */
  typeError: string;
}

export const PORTRAIT: PhotoRules = { box: 512, quality: 0.75, typeError: 'Only JPG and PNG files are allowed.' };
export const LOCATION_PHOTO: PhotoRules = { box: 800, quality: 0.72, typeError: 'Only JPEG and PNG files are accepted.' };
export const PHOTO_ERRORS = { size: 'Image must be under 6 MB.', other: 'Upload failed.' } as const;

export class PhotoError extends Error {}

/** Decoding and encoding, which need the page's image decoder and a canvas. */
export interface PhotoCodec {
  decode(file: Blob): Promise<{ width: number; height: number; source: CanvasImageSource; close(): void }>;
  encode(source: CanvasImageSource, width: number, height: number, quality: number): Promise<string>;
}

export const webpCodec: PhotoCodec = {
  decode: canvasCodec.decode,
  encode: async (source, width, height, quality) => drawEncoded(source, width, height, 'image/webp', quality),
};

const STORED_PHOTO = /^data:image\/(?:jpeg|png|webp);base64,[A-Za-z0-9+/]+={0,2}$/;

/** A stored or received photo value, or null when it is anything else. */
export function acceptedPhoto(value: unknown): string | null {
  return typeof value === 'string' && STORED_PHOTO.test(value) ? value : null;
}

export function fitBox(width: number, height: number, box: number): { width: number; height: number } {
  const scale = Math.min(1, box / width, box / height);
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

/** Checks before any decoding: the type by the first bytes, then the size. Rejects with the writer's message. */
export async function checkPhotoFile(file: Blob, rules: PhotoRules): Promise<void> {
  let head: Uint8Array;
  try {
    head = new Uint8Array(await file.slice(0, 16).arrayBuffer());
  } catch {
    throw new PhotoError(PHOTO_ERRORS.other);
  }
  if (sniffImageType(head) === null) throw new PhotoError(rules.typeError);
  if (file.size > PHOTO_MAX_BYTES) throw new PhotoError(PHOTO_ERRORS.size);
}

/** The stored photo made from a picked or dropped file. */
export async function preparePhoto(file: Blob, rules: PhotoRules, codec: PhotoCodec = webpCodec): Promise<string> {
  await checkPhotoFile(file, rules);
  let image: Awaited<ReturnType<PhotoCodec['decode']>>;
  try {
    image = await codec.decode(file);
  } catch {
    throw new PhotoError(PHOTO_ERRORS.other);
  }
  try {
    const size = fitBox(image.width, image.height, rules.box);
    const url = acceptedPhoto(await codec.encode(image.source, size.width, size.height, rules.quality));
    if (url === null) throw new PhotoError(PHOTO_ERRORS.other);
    return url;
  } catch (error) {
    throw error instanceof PhotoError ? error : new PhotoError(PHOTO_ERRORS.other);
  } finally {
    image.close();
  }
}
