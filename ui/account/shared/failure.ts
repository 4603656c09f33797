import { ServiceError } from '../../service/request';

/**
 * The text a failed request shows: the service's own `error` when it sent one,
 * `fallback` for a failed status without one, `network` when the service could
 * not be reached.
 */
export function failureText(error: unknown, fallback: string, network: string): string {
  if (error instanceof ServiceError) {
    if (error.status === 0) return network;
    return error.serviceMessage ?? fallback;
  }
  return network;
}
