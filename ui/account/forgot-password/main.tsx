import { mountAccountPage } from '../shared/mount';
import { ForgotPasswordPage } from './Page';

mountAccountPage(<ForgotPasswordPage />);
