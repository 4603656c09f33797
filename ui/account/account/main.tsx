import { go } from '../shared/links';
import { mountAccountPage } from '../shared/mount';
import { AccountPage } from './Page';

mountAccountPage(<AccountPage go={go} />);
