import { go, queryParam } from '../shared/links';
import { mountAccountPage } from '../shared/mount';
import { RegisterPage } from './Page';

mountAccountPage(<RegisterPage redirect={queryParam('redirect')} go={go} />);
