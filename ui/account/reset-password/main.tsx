import { go, queryParam } from '../shared/links';
import { mountAccountPage } from '../shared/mount';
import { ResetPasswordPage } from './Page';

mountAccountPage(<ResetPasswordPage token={queryParam('token')} go={go} />);
