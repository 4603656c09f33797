// The planner's features, in the order they are installed and their toolbar
// items and layers drawn. Each is loaded after the page's first frame, so the
// no-project screen is on screen before any of their code is parsed.
// Adding a feature: its folder with a `feature.ts`, and one line here.
import type { Feature } from './feature';

export type FeatureLoader = () => Promise<{ default: Feature }>;

export const FEATURES: readonly FeatureLoader[] = [
  () => import('./files/feature'),
  () => import('./board/feature'),
  () => import('./editor/feature'),
  () => import('./history/feature'),
  () => import('./export/feature'),
  () => import('./import/feature'),
  () => import('./collab/feature'),
  () => import('./shortcuts/feature'),
  () => import('./analysis/feature'),
  () => import('./probe/feature'),
  () => import('./pacing/feature'),
  () => import('./questions/feature'),
  () => import('./plants/feature'),
  () => import('./knowledge/feature'),
  () => import('./arcview/feature'),
  () => import('./editor/spell/feature'),
];
