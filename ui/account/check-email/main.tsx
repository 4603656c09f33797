import { queryParam } from '../shared/links';
import { mountAccountPage } from '../shared/mount';
import { CheckEmailPage } from './Page';

mountAccountPage(<CheckEmailPage email={queryParam('email')} />);
