// The version check: once per page load the service says which version is
// current; a newer one is offered (a banner) or required (an overlay).
import { serviceBaseUrl } from '../service/config';

export interface UpdateOffer {
  version: string;
  required: boolean;
  downloadUrl: string;
}

/** "1.6" → [1, 6, 0]; missing or unreadable parts count as 0. */
export function versionParts(version: string): [number, number, number] {
  const [a, b, c] = version.split('.').map((part) => Number.parseInt(part, 10));
  const n = (x: number | undefined) => (x !== undefined && Number.isFinite(x) ? x : 0);
  return [n(a), n(b), n(c)];
}

export function compareVersions(remote: string, local: string): { newer: boolean; required: boolean } {
  const [rMajor, rMinor, rPatch] = versionParts(remote);
  const [lMajor, lMinor, lPatch] = versionParts(local);
  const newer = rMajor > lMajor || (rMajor === lMajor && (rMinor > lMinor || (rMinor === lMinor && rPatch > lPatch)));
  const required = rMajor > lMajor || rMinor > lMinor || rPatch - lPatch > 1;
  return { newer, required: newer && required };
}

/**
 * A download address is opened only when it is https: on the service's own
 * host; anything else is no offer at all.
 */
export function trustedDownload(url: unknown, serviceBase: string = serviceBaseUrl()): string | null {
  if (typeof url !== 'string') return null;
  try {
    const address = new URL(url);
    const service = new URL(serviceBase);
    // The service inside the application (app://main) has no web host to download from.
    const serviceOnWeb = service.protocol === 'https:' || service.protocol === 'http:';
    return serviceOnWeb && address.protocol === 'https:' && address.hostname === service.hostname ? address.href : null;
  } catch {
    return null;
  }
}

export function updateOffer(reply: unknown, local: string, serviceBase?: string): UpdateOffer | null {
  if (typeof reply !== 'object' || reply === null) return null;
  const { version, downloadUrl } = reply as { version?: unknown; downloadUrl?: unknown };
  if (typeof version !== 'string' || !/^\d+(\.\d+){0,2}$/.test(version)) return null;
  const { newer, required } = compareVersions(version, local);
  if (!newer) return null;
  const download = trustedDownload(downloadUrl, serviceBase);
  return download ? { version, required, downloadUrl: download } : null;
}
