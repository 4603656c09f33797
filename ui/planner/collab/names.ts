// The collaborator's name as it is remembered and put into file names.
import { projectFileStem, withoutForbiddenFileCharacters } from '../model/labels';

export const COLLAB_NAME_KEY = 'fw-collab-name';

/** The name without the characters a file name may not hold; "Collaborator" when nothing is left. */
export function cleanCollaboratorName(name: string): string {
  const cleaned = withoutForbiddenFileCharacters(name).trim();
  return cleaned === '' ? 'Collaborator' : cleaned;
}

/** Project name + "_" + collaborator + "_" + the UTC date + ".vlpf". */
export function collaborationFileName(projectName: string, collaborator: string, now: Date): string {
  return `${projectFileStem(projectName)}_${cleanCollaboratorName(collaborator)}_${now.toISOString().slice(0, 10)}.vlpf`;
}
