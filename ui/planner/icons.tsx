// Line icons drawn in the current text colour, sized by the surrounding font.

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
