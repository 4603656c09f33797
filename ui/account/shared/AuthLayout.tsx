import type { ReactNode } from 'react';
import { SiteHeader } from '../../frame/SiteHeader';
import { PromoPanel } from './PromoPanel';
import '../account.css';

/** The account pages' two columns: the form, and the promotional panel beside it. */
export function AuthLayout({ children, promo }: { children: ReactNode; promo?: string | null }) {
  return (
    <>
    <SiteHeader />
    <div className="auth-page">
      <main className="auth-main">
        <img className="auth-logo" src="/icons/vorlith.svg" alt="Vorlith" width={56} height={56} />
        {children}
      </main>
      {promo !== undefined ? <PromoPanel from={promo} /> : null}
    </div>
    </>
  );
}

/** A single-column account page (check e-mail, verify, reset). */
export function AuthCard({ children }: { children: ReactNode }) {
  return (
    <>
      <SiteHeader />
      <div className="auth-page auth-page-single">
        <main className="auth-main">
          <img className="auth-logo" src="/icons/vorlith.svg" alt="Vorlith" width={56} height={56} />
          {children}
        </main>
      </div>
    </>
  );
}
