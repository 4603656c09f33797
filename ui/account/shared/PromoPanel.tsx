// The panel beside the sign-in form, chosen by the "from" parameter.
import { go } from './links';

export interface Promo {
  label: string;
  headline: string;
  description: string;
  bullets: string[];
  action: string;
  route: string;
}

export const PROMOS: Readonly<Record<string, Promo>> = {
  planner: {
    label: 'SCENE PLANNER',
    headline: 'Plan the whole story on one board',
    description: 'Tracks, slots and stacks of scene cards, with the manuscript written beside the plan.',
    bullets: ['Every scene on one board', 'Questions, reveals and payoffs followed across scenes', 'One project file that never loses a word'],
    action: 'Open the planner',
    route: '/planner',
  },
  atlas: {
    label: 'STORY ATLAS',
    headline: 'Find the technique for every stage of the story',
    description: 'The techniques of the library laid out along the shape of a story.',
    bullets: ['Techniques by story stage', 'Difficulty tiers', 'Straight onto your board'],
    action: 'Explore the Story Atlas',
    route: '/vorlith',
  },
  clinic: {
    label: 'THE CLINIC',
    headline: 'Name the problem, get the prescription',
    description: 'Common story problems, each with the techniques that mend it.',
    bullets: ['Sagging middles and flat scenes', 'Techniques that answer each problem', 'Saved to your favourites'],
    action: 'Visit the Clinic',
    route: '/clinic',
  },
  constellation: {
    label: 'CONSTELLATIONS',
    headline: 'See how the techniques connect',
    description: 'The whole library as a map of related techniques.',
    bullets: ['Related techniques side by side', 'Filter by category', 'Open any star as a card'],
    action: 'Open Constellations',
    route: '/constellation',
  },
  study: {
    label: 'STUDY MODE',
    headline: 'Learn one technique at a time',
    description: 'A card a day from the library, with examples to study.',
    bullets: ['A focused card at a time', 'Examples from published stories', 'Keep what you learn'],
    action: 'Start studying',
    route: '/discover',
  },
  index: {
    label: 'THE INDEX',
    headline: 'Every technique, searchable',
    description: 'The full library by lens, category and power.',
    bullets: ['Search by name or effect', 'Filter by category and power', 'Heart the ones you use'],
    action: 'Browse the Index',
    route: '/archive',
  },
};

/** The panel for the "from" parameter; the planner's when it names none. */
export function promoFor(from: string | null): Promo {
  return (from !== null && Object.hasOwn(PROMOS, from) ? PROMOS[from] : undefined) ?? (PROMOS['planner'] as Promo);
}

export function PromoPanel({ from }: { from: string | null }) {
  const promo = promoFor(from);
  return (
    <aside className="auth-promo" aria-label={promo.label}>
      <p className="auth-promo-label">{promo.label}</p>
      <h2>{promo.headline}</h2>
      <p>{promo.description}</p>
      <ul>
        {promo.bullets.map((bullet) => (
          <li key={bullet}>
            <span aria-hidden="true">✓</span> {bullet}
          </li>
        ))}
      </ul>
      <button type="button" className="auth-secondary" onClick={() => go(promo.route)}>
        {promo.action}
      </button>
    </aside>
  );
}
