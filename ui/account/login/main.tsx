import { go, queryParam } from '../shared/links';
import { mountAccountPage } from '../shared/mount';
import { LoginPage } from './Page';

mountAccountPage(<LoginPage redirect={queryParam('redirect')} from={queryParam('from')} go={go} />);
