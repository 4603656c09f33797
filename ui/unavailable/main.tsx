import { ignoreFailure } from '../frame/host';
import { mountPage } from '../frame/PageFrame';
import { app } from '../frame/platform';
import { askedRoute, backToPlanner, UnavailablePage } from './Page';

const container = document.getElementById('root');
if (!container) throw new Error('The page has no #root element.');

mountPage(
  container,
  <UnavailablePage route={askedRoute(window.location)} goBack={() => backToPlanner((url) => window.location.assign(url))} />,
  { onFirstPaint: () => ignoreFailure(app.firstPaint()) },
);
