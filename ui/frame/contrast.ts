// Contrast between two colours as the accessibility guidelines measure it, and
// the text colour that reads best on a fill chosen at run time (a character's
// colour, a label): small text needs 4.5:1, and black or white always reaches it.

/** Relative luminance of a "#rrggbb" colour (0 black … 1 white); anything else counts as black. */
export function luminance(hex: string): number {
  if (!/^#[0-9a-f]{6}$/i.test(hex.trim())) return 0;
  const channel = (i: number) => {
    const c = parseInt(hex.trim().slice(1 + 2 * i, 3 + 2 * i), 16) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * channel(0) + 0.7152 * channel(1) + 0.0722 * channel(2);
}

export function contrastRatio(a: string, b: string): number {
  const [la, lb] = [luminance(a), luminance(b)];
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

/** Black or white, whichever reads better on `fill`. */
export function readableTextOn(fill: string): '#000000' | '#ffffff' {
  return contrastRatio(fill, '#000000') >= contrastRatio(fill, '#ffffff') ? '#000000' : '#ffffff';
}
