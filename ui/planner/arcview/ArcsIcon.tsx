// The mark of the Arcs overlay: three arcs over a baseline.
export function ArcsIcon() {
  return (
    <svg viewBox="0 0 24 24" width="20" height="20" aria-hidden="true" focusable="false">
      <path d="M3 19h18" fill="none" stroke="currentColor" strokeWidth="1.7" strokeLinecap="round" />
      <path d="M4 19c1.5-8 6.5-8 8 0M10 19c1.5-11 8.5-11 10 0" fill="none" stroke="currentColor" strokeWidth="1.7" strokeLinecap="round" />
    </svg>
  );
}
