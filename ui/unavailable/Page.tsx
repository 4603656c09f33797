import { START_ROUTE } from '../pages';
import './unavailable.css';

/** The route the writer asked for: the "route" query the frame adds, else the path the shell fell back from. */
export function askedRoute(location: { pathname: string; search: string }): string {
  const named = new URLSearchParams(location.search).get('route');
  return named !== null && named.startsWith('/') ? named : location.pathname;
}

export interface UnavailablePageProps {
  route: string;
  /** Returns to the planner. */
  goBack(): void;
}

/** What a route whose page is not built yet shows: its name and the way back. */
export function UnavailablePage({ route, goBack }: UnavailablePageProps) {
  return (
    <main className="unavailable" aria-labelledby="unavailable-title">
      <h1 id="unavailable-title">Not available yet</h1>
      <p>
        The page <code>{route}</code> is not part of this version of Vorlith yet.
      </p>
      <button type="button" className="unavailable-back" onClick={goBack} autoFocus>
        Back to the planner
      </button>
    </main>
  );
}

/** The way back: the planner, loaded afresh from the working copy. */
export function backToPlanner(assign: (url: string) => void): void {
  assign(START_ROUTE);
}
