// The sprint controls' small icons, drawn in the text colour.
const stroke = { fill: 'none', stroke: 'currentColor', strokeWidth: 1.7, strokeLinecap: 'round', strokeLinejoin: 'round' } as const;
const box = { viewBox: '0 0 16 16', width: 13, height: 13, 'aria-hidden': true, focusable: false } as const;

export const LockIcon = ({ locked }: { locked: boolean }) => (
  <svg {...box}>
    <rect x="3" y="7" width="10" height="7" rx="1.5" {...stroke} />
    <path d={locked ? 'M5.5 7V5a2.5 2.5 0 0 1 5 0v2' : 'M5.5 7V5a2.5 2.5 0 0 1 4.9-.7'} {...stroke} />
  </svg>
);
export const PauseIcon = () => (
  <svg {...box}>
    <path d="M5.5 3.5v9M10.5 3.5v9" {...stroke} strokeWidth={2.2} />
  </svg>
);
export const PlayIcon = () => (
  <svg {...box}>
    <path d="M5 3.2v9.6L12.5 8z" fill="currentColor" />
  </svg>
);
export const FlameIcon = () => (
  <svg {...box}>
    <path d="M8 14.5c-2.6 0-4.3-1.8-4.3-4.2 0-2.6 2.2-3.9 2.7-6.8 1.6 1 2.3 2.5 2.2 3.8.8-.4 1.3-1.2 1.4-2 1.5 1.3 2.3 3 2.3 5 0 2.4-1.7 4.2-4.3 4.2z" {...stroke} />
  </svg>
);
export const TimerIcon = () => (
  <svg viewBox="0 0 16 16" width={14} height={14} aria-hidden="true" focusable="false">
    <circle cx="8" cy="9" r="5.5" {...stroke} />
    <path d="M8 9V6M6.5 1.8h3M12.3 4.2l1-1" {...stroke} />
  </svg>
);
