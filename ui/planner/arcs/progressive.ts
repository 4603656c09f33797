// Long lists (hundreds of questions in a panel or a picker) are drawn a
// screenful first and the rest over the next frames, so that opening them puts
// something on screen at once instead of laying out every row before the first frame.
import { useEffect, useState } from 'react';

export const FIRST_ROWS = 40;
export const MORE_ROWS = 120;

/** How many of `total` items to draw now; grows frame by frame until all are drawn. */
export function useProgressiveLimit(total: number, first = FIRST_ROWS, more = MORE_ROWS): number {
  const [limit, setLimit] = useState(first);
  useEffect(() => {
    if (limit >= total) return undefined;
    const frame = requestAnimationFrame(() => setLimit((l) => l + more));
    return () => cancelAnimationFrame(frame);
  }, [limit, total, more]);
  return Math.min(limit, total);
}
