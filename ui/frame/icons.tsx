// Every icon of the interface: SVG drawn in the current text colour, bundled
// with the pages. Text glyphs are never used as icons: the fonts of a plain
// system may not have them, and they then draw as empty boxes.

const stroke = {
  fill: 'none',
  stroke: 'currentColor',
  strokeWidth: 1.7,
  strokeLinecap: 'round',
  strokeLinejoin: 'round',
} as const;

export function NewProjectIcon() {
  return (
    <svg viewBox="0 0 24 24" width="20" height="20" aria-hidden="true" focusable="false">
      <rect x="4" y="3.5" width="16" height="17" rx="2.5" {...stroke} />
      <path d="M12 8.5v7M8.5 12h7" {...stroke} />
    </svg>
  );
}

export function OpenIcon() {
  return (
    <svg viewBox="0 0 24 24" width="20" height="20" aria-hidden="true" focusable="false">
      <path d="M3.5 7.5a2 2 0 0 1 2-2h4l2 2.2h7a2 2 0 0 1 2 2v7.8a2 2 0 0 1-2 2h-13a2 2 0 0 1-2-2z" {...stroke} />
    </svg>
  );
}

export function ImportIcon() {
  return (
    <svg viewBox="0 0 24 24" width="20" height="20" aria-hidden="true" focusable="false">
      <path d="M12 3.5v11M7.5 10l4.5 4.5 4.5-4.5" {...stroke} />
      <path d="M4 15.5v2.5a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2v-2.5" {...stroke} />
    </svg>
  );
}

export function DocumentIcon() {
  return (
    <svg viewBox="0 0 24 24" width="16" height="16" aria-hidden="true" focusable="false">
      <path d="M6.5 3.5h7l4 4v11a2 2 0 0 1-2 2h-9a2 2 0 0 1-2-2v-13a2 2 0 0 1 2-2z" {...stroke} />
      <path d="M13.5 3.5v4h4M8.5 12.5h7M8.5 16h5" {...stroke} />
    </svg>
  );
}

/** The product mark: a board of scene cards in three tracks. */
export function BoardMark() {
  return (
    <svg className="welcome-mark" viewBox="0 0 56 56" width="56" height="56" aria-hidden="true" focusable="false">
      <rect width="56" height="56" rx="14" fill="var(--vl-accent)" />
      <rect x="12" y="13" width="9" height="12" rx="2" fill="#fff" />
      <rect x="12" y="28" width="9" height="12" rx="2" fill="#fff" opacity="0.55" />
      <rect x="23.5" y="13" width="9" height="12" rx="2" fill="#fff" opacity="0.55" />
      <rect x="23.5" y="28" width="9" height="12" rx="2" fill="#fff" />
      <rect x="35" y="13" width="9" height="12" rx="2" fill="#fff" />
      <rect x="35" y="28" width="9" height="12" rx="2" fill="#fff" opacity="0.3" />
    </svg>
  );
}

/** A small line icon on a 16-unit grid, 1em square unless sized. */
function lineIcon(name: string, d: string, options: { size?: number; fill?: boolean } = {}) {
  const size = options.size ?? 14;
  function Icon() {
    return (
      <svg className={`vl-icon vl-icon--${name}`} viewBox="0 0 16 16" width={size} height={size} aria-hidden="true" focusable="false">
        <path d={d} {...(options.fill ? { fill: 'currentColor' } : { ...stroke, strokeWidth: 1.6 })} />
      </svg>
    );
  }
  Icon.displayName = `${name}Icon`;
  return Icon;
}

export const ChevronDownIcon = lineIcon('chevron-down', 'M4 6l4 4 4-4', { size: 12 });
export const ChevronUpIcon = lineIcon('chevron-up', 'M4 10l4-4 4 4', { size: 12 });
export const ChevronRightIcon = lineIcon('chevron-right', 'M6 4l4 4-4 4', { size: 12 });
export const ChevronLeftIcon = lineIcon('chevron-left', 'M10 4l-4 4 4 4', { size: 12 });
export const CloseIcon = lineIcon('close', 'M4 4l8 8M12 4l-8 8', { size: 12 });
export const ArrowUpIcon = lineIcon('arrow-up', 'M8 13V3M4 7l4-4 4 4', { size: 12 });
export const ArrowDownIcon = lineIcon('arrow-down', 'M8 3v10M4 9l4 4 4-4', { size: 12 });
export const PencilIcon = lineIcon('pencil', 'M3 13l1-3.5L10.5 3 13 5.5 6.5 12zM9.5 4l2.5 2.5', { size: 12 });
export const DragHandleIcon = lineIcon(
  'drag-handle',
  'M6 3.5a1 1 0 1 0 0 .01M10 3.5a1 1 0 1 0 0 .01M6 8a1 1 0 1 0 0 .01M10 8a1 1 0 1 0 0 .01M6 12.5a1 1 0 1 0 0 .01M10 12.5a1 1 0 1 0 0 .01',
  { size: 12 },
);
export const DuplicateIcon = lineIcon('duplicate', 'M5.5 5.5h7v7h-7zM3.5 10.5v-7h7', { size: 12 });
export const SwapIcon = lineIcon('swap', 'M3 5.5h9.5M10 3l2.5 2.5L10 8M13 10.5H3.5M6 8l-2.5 2.5L6 13', { size: 12 });
export const ExternalLinkIcon = lineIcon('external', 'M9 3h4v4M13 3L7.5 8.5M11.5 9.5V13H3V4.5h3.5', { size: 12 });
export const SunIcon = lineIcon('sun', 'M8 5.5a2.5 2.5 0 1 0 0 5 2.5 2.5 0 1 0 0-5zM8 1.5v1.5M8 13v1.5M1.5 8H3M13 8h1.5M3.4 3.4l1 1M11.6 11.6l1 1M3.4 12.6l1-1M11.6 4.4l1-1', { size: 12 });
export const MoonIcon = lineIcon('moon', 'M13 9.5A5.5 5.5 0 0 1 6.5 3 5.5 5.5 0 1 0 13 9.5z', { size: 12 });
export const CircleIcon = lineIcon('circle', 'M8 3.5a4.5 4.5 0 1 0 0 9 4.5 4.5 0 1 0 0-9z', { size: 10 });
export const DashedCircleIcon = lineIcon('dashed-circle', 'M8 3.5a4.5 4.5 0 0 1 3.2 1.3M12.5 8a4.5 4.5 0 0 1-1.3 3.2M8 12.5a4.5 4.5 0 0 1-3.2-1.3M3.5 8a4.5 4.5 0 0 1 1.3-3.2', { size: 10 });
export const DotIcon = lineIcon('dot', 'M8 3.5a4.5 4.5 0 1 0 0 9 4.5 4.5 0 1 0 0-9z', { size: 10, fill: true });
export const BookIcon = lineIcon('book', 'M3 3.5h4a1.5 1.5 0 0 1 1 .5 1.5 1.5 0 0 1 1-.5h4v9H9a1 1 0 0 0-1 1 1 1 0 0 0-1-1H3zM8 4v9.5', { size: 12 });
export const CheckIcon = lineIcon('check', 'M3.5 8.5l3 3 6-7', { size: 10 });
