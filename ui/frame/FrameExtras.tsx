// What every page's frame adds over the page: the splash, the notice of what is
// new, the update prompt and the scroll indicator.
import { useEffect, useRef, useState } from 'react';
import { ignoreFailure } from './host';
import { ModalDialog } from './ModalDialog';
import { app, hostWindow } from './platform';
import { markWhatsNewSeen, RELEASE_NOTES, RELEASE_NOTES_CLOSING, shouldShowWhatsNew } from './releaseNotes';
import { dragScroll, thumbGeometry, trackClickScroll, TOP_OFFSET } from './scrollIndicator';
import type { UpdateOffer } from './update';
import './frame-extras.css';

export const SPLASH_VISIBLE_MS = 2000;
export const SPLASH_FADE_MS = 400;

/**
 * The splash over the whole window for 2.4 s. It never takes the mouse or the
 * keyboard: a writer who starts at once is not held up by it.
 */
export function Splash({ version }: { version: string }) {
  const [stage, setStage] = useState<'shown' | 'fading' | 'gone'>('shown');
  useEffect(() => {
    const fade = setTimeout(() => setStage('fading'), SPLASH_VISIBLE_MS);
    const gone = setTimeout(() => setStage('gone'), SPLASH_VISIBLE_MS + SPLASH_FADE_MS);
    return () => {
      clearTimeout(fade);
      clearTimeout(gone);
    };
  }, []);
  if (stage === 'gone') return null;
  return (
    <div className={`vl-splash${stage === 'fading' ? ' vl-splash-fading' : ''}`} aria-hidden="true" data-testid="splash">
      <img src="/icons/vorlith.svg" alt="" width={140} height={140} />
      <p className="vl-splash-name">Vorlith</p>
      <p className="vl-splash-version">v{version}</p>
    </div>
  );
}

export function WhatsNew({ version, storage = window.localStorage }: { version: string; storage?: Storage }) {
  const [open, setOpen] = useState(() => shouldShowWhatsNew(storage, version));
  if (!open) return null;
  const close = () => {
    markWhatsNewSeen(storage, version);
    setOpen(false);
  };
  return (
    <ModalDialog
      title={`What's new in ${version}`}
      subtitle="Vorlith"
      onClose={close}
      size="narrow"
      testId="whats-new"
      footer={
        <button type="button" className="vl-button vl-primary" onClick={close}>
          Got it
        </button>
      }
    >
      <span className="vl-whats-new-star" aria-hidden="true">
        ★
      </span>
      <ul className="vl-whats-new">
        {RELEASE_NOTES.map((note) => (
          <li key={note.headline}>
            <strong>{note.headline}</strong> {note.text}
          </li>
        ))}
        <li>{RELEASE_NOTES_CLOSING}</li>
      </ul>
    </ModalDialog>
  );
}

export const QUIT_AFTER_MS = 600;

/** Opens the download in the system's browser (never in a web view), then closes through the unsaved-work question. */
async function downloadAndQuit(url: string): Promise<void> {
  ignoreFailure(app.openLink(url));
  await new Promise((resolve) => setTimeout(resolve, QUIT_AFTER_MS));
  ignoreFailure(hostWindow.closeAfterAsking());
}

export function UpdatePrompt({ offer, current }: { offer: UpdateOffer; current: string }) {
  const [dismissed, setDismissed] = useState(false);
  if (offer.required) {
    return (
      <div className="vl-update-overlay" role="alertdialog" aria-modal="true" aria-labelledby="vl-update-title">
        <div className="vl-update-panel">
          <h2 id="vl-update-title">Update Required</h2>
          <p>
            Vorlith {offer.version} is now available. Your current version ({current}) is no longer supported. Please download the latest version to
            continue.
          </p>
          <button type="button" className="vl-button vl-primary" onClick={() => void downloadAndQuit(offer.downloadUrl)}>
            Quit &amp; Download {offer.version} →
          </button>
          <p className="vl-update-note">Your stories are saved and will be waiting for you.</p>
        </div>
      </div>
    );
  }
  if (dismissed) return null;
  return (
    <div className="vl-update-banner" role="status">
      <span>Vorlith {offer.version} is available.</span> <span>You're on {current}.</span>{' '}
      <button type="button" className="vl-link-button" onClick={() => void downloadAndQuit(offer.downloadUrl)}>
        Quit &amp; download the latest version →
      </button>
      <button type="button" className="vl-update-dismiss" aria-label="Dismiss update notice" onClick={() => setDismissed(true)}>
        ✕
      </button>
    </div>
  );
}

const HIDE_AFTER_MS = 1200;

export function ScrollIndicator() {
  const [size, setSize] = useState(() => ({ windowHeight: window.innerHeight, pageHeight: document.documentElement.scrollHeight, scrollTop: window.scrollY }));
  const [shown, setShown] = useState(false);
  const hideTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const drag = useRef<{ y: number; scroll: number } | null>(null);

  useEffect(() => {
    const measure = () =>
      setSize({ windowHeight: window.innerHeight, pageHeight: document.documentElement.scrollHeight, scrollTop: window.scrollY });
    const onScroll = () => {
      measure();
      setShown(true);
      if (hideTimer.current) clearTimeout(hideTimer.current);
      hideTimer.current = setTimeout(() => setShown(false), HIDE_AFTER_MS);
    };
    window.addEventListener('scroll', onScroll, { passive: true });
    window.addEventListener('resize', measure);
    return () => {
      window.removeEventListener('scroll', onScroll);
      window.removeEventListener('resize', measure);
      if (hideTimer.current) clearTimeout(hideTimer.current);
    };
  }, []);

  const g = thumbGeometry(size.windowHeight, size.pageHeight, size.scrollTop);
  if (!g.visible) return null;
  const onThumbDown = (event: React.PointerEvent) => {
    event.stopPropagation();
    drag.current = { y: event.clientY, scroll: window.scrollY };
    (event.target as Element).setPointerCapture?.(event.pointerId);
  };
  const onThumbMove = (event: React.PointerEvent) => {
    if (!drag.current) return;
    window.scrollTo({ top: drag.current.scroll + dragScroll(event.clientY - drag.current.y, g, size.windowHeight, size.pageHeight) });
  };
  const onTrackDown = (event: React.PointerEvent) => {
    const offset = event.clientY - TOP_OFFSET;
    window.scrollTo({ top: trackClickScroll(offset, g, size.windowHeight, size.pageHeight), behavior: 'smooth' });
  };
  return (
    <div className={`vl-scroll-track${shown ? ' vl-scroll-shown' : ''}`} style={{ height: g.trackHeight }} onPointerDown={onTrackDown} aria-hidden="true">
      <div
        className="vl-scroll-thumb"
        style={{ height: g.thumbHeight, transform: `translateY(${g.thumbTop}px)` }}
        onPointerDown={onThumbDown}
        onPointerMove={onThumbMove}
        onPointerUp={() => (drag.current = null)}
      />
    </div>
  );
}
