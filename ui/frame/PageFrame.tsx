import { useEffect, useLayoutEffect, useRef, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { site } from '../service/calls';
import { appVersion } from './appVersion';
import { installDesktopBehaviour, DRAG_REGION_ID } from './desktop';
import { LiveRegion } from './announcer';
import { ScrollIndicator, Splash, UpdatePrompt, WhatsNew } from './FrameExtras';
import { markStartup } from './startupTimings';
import { createStore, useStore } from './store';
import { updateOffer, type UpdateOffer } from './update';
import { createVisitCounter } from './visits';
import { startTheme } from './theme';
import { closeThroughShell, setPageCloseDefault } from './windowClose';
import './fonts.css';
import './frame.css';
import './controls.css';

/** Marks the document as hosted by the desktop shell and installs the shared behaviour. */
export function prepareDesktopDocument(): void {
  document.documentElement.classList.add('host-desktop');
  installDesktopBehaviour();
}

/**
 * Every page takes over the close button as soon as it runs, so a close never
 * skips the unsaved-changes question. A page that holds work puts its own
 * question on top (interceptWindowClose); on any other page the shell asks from
 * what was last reported.
 */
export function interceptCloseOnEveryPage(): void {
  setPageCloseDefault(closeThroughShell);
}

/** The update the service offers, once the page's version check has answered. */
export const updateStore = createStore<UpdateOffer | null>(null);

/** Once per page load: the version check and the visit; both fail silently. */
export function startFrameServices(path: string = window.location.pathname): void {
  createVisitCounter()(path);
  void site
    .version()
    .then((reply) => updateStore.update(() => updateOffer(reply, appVersion())))
    .catch(() => undefined);
}

export interface PageFrameProps {
  children?: ReactNode;
  /** Called once, after the first render has reached the screen. */
  onFirstPaint?: () => void;
}

/**
 * The frame every page sits in. The window's title bar overlays the page, so a
 * transparent strip across the top stands in for it as the drag handle.
 */
export function PageFrame({ children, onFirstPaint }: PageFrameProps) {
  const reported = useRef(false);
  const firstPaint = useRef(onFirstPaint);

  useLayoutEffect(() => {
    prepareDesktopDocument();
    markStartup('rendered');
  }, []);

  useEffect(() => {
    if (reported.current) return;
    reported.current = true;
    // The frame after the next animation frame is the first one that contains
    // this render.
    requestAnimationFrame(() => {
      markStartup('frame');
      setTimeout(() => firstPaint.current?.(), 0);
    });
  }, []);

  const offer = useStore(updateStore);
  const version = appVersion();
  return (
    <>
      <div id={DRAG_REGION_ID} aria-hidden="true" />
      {offer && !offer.required ? <UpdatePrompt offer={offer} current={version} /> : null}
      {children}
      <ScrollIndicator />
      <LiveRegion />
      <WhatsNew version={version} />
      {offer?.required ? <UpdatePrompt offer={offer} current={version} /> : null}
      <Splash version={version} />
    </>
  );
}

export function mountPage(container: Element, page: ReactNode, options: { onFirstPaint?: () => void } = {}): Root {
  // Before the first render, so the page never paints without its top padding
  // or in the wrong theme.
  markStartup('mount');
  prepareDesktopDocument();
  interceptCloseOnEveryPage();
  startTheme();
  startFrameServices();
  const root = createRoot(container);
  root.render(<PageFrame onFirstPaint={options.onFirstPaint}>{page}</PageFrame>);
  return root;
}
