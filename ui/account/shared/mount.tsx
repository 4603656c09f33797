import type { ReactNode } from 'react';
import { ignoreFailure } from '../../frame/host';
import { mountPage } from '../../frame/PageFrame';
import { app } from '../../frame/platform';
import { startSession } from '../../service/session';

/** Mounts an account page and runs the sign-in check once. */
export function mountAccountPage(page: ReactNode): void {
  const container = document.getElementById('root');
  if (!container) throw new Error('The page has no #root element.');
  void startSession();
  mountPage(container, page, { onFirstPaint: () => ignoreFailure(app.firstPaint()) });
}
