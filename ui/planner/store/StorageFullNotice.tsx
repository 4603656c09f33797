import { CloseIcon } from '../../frame/icons';
import './StorageFullNotice.css';

export const STORAGE_FULL_MESSAGE = 'Storage is full. Use File → Close Project to free space, or delete unused projects.';

/** The red notice of a full store, over everything at the bottom centre. */
export function StorageFullNotice({ shown, onClose }: { shown: boolean; onClose: () => void }) {
  if (!shown) return null;
  return (
    <div className="storage-full-notice" role="alert" data-testid="storage-full">
      <span>{STORAGE_FULL_MESSAGE}</span>
      <button type="button" className="storage-full-close" aria-label="Close" onClick={onClose}>
        <CloseIcon />
      </button>
    </div>
  );
}
