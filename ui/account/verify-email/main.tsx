import { go, queryParam } from '../shared/links';
import { mountAccountPage } from '../shared/mount';
import { VerifyEmailPage } from './Page';

mountAccountPage(<VerifyEmailPage token={queryParam('token')} go={go} />);
