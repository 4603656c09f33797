// The slim scroll indicator that stands in for the hidden page scrollbars.
export const TOP_OFFSET = 28;
export const MIN_THUMB = 40;

export interface ThumbGeometry {
  visible: boolean;
  trackHeight: number;
  thumbHeight: number;
  thumbTop: number;
}

export function thumbGeometry(windowHeight: number, pageHeight: number, scrollTop: number): ThumbGeometry {
  const trackHeight = windowHeight - TOP_OFFSET;
  if (pageHeight <= windowHeight) return { visible: false, trackHeight, thumbHeight: 0, thumbTop: 0 };
  const thumbHeight = Math.max(MIN_THUMB, (windowHeight / pageHeight) * trackHeight);
  const range = pageHeight - windowHeight;
  const thumbTop = (Math.min(Math.max(scrollTop, 0), range) / range) * (trackHeight - thumbHeight);
  return { visible: true, trackHeight, thumbHeight, thumbTop };
}

/** Dragging the thumb by `pointerDelta` pixels moves the page by this much. */
export function dragScroll(pointerDelta: number, g: ThumbGeometry, windowHeight: number, pageHeight: number): number {
  const free = g.trackHeight - g.thumbHeight;
  return free <= 0 ? 0 : (pointerDelta / free) * (pageHeight - windowHeight);
}

/** A click at `offset` pixels down the track scrolls here. */
export function trackClickScroll(offset: number, g: ThumbGeometry, windowHeight: number, pageHeight: number): number {
  return (offset / g.trackHeight) * (pageHeight - windowHeight);
}
