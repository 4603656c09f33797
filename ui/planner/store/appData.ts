// JSON files in the application's data folder, through the platform's file service.
import { fs } from '../../frame/platform';

/** Window event (detail: the file name) sent when a file of the data folder could not be written. */
export const WRITE_FAILED_EVENT = 'vorlith-appdata-write-failed';

export interface AppDataFiles {
  /**
   * Writes the JSON text; false when it could not be written. A failure is
   * never thrown: it is announced with WRITE_FAILED_EVENT, so the writer learns of it.
   */
  write(name: string, text: string): Promise<boolean>;
  /** The parsed file, or undefined when it is missing or unreadable. */
  read(name: string): Promise<unknown>;
  remove(name: string): Promise<void>;
  rename(from: string, to: string): Promise<void>;
}

function join(dir: string, name: string): string {
  return dir.endsWith('/') ? `${dir}${name}` : `${dir}/${name}`;
}

export function hostAppData(): AppDataFiles {
  let dir: Promise<string> | null = null;
  const folder = (): Promise<string> => {
    dir ??= fs.appDirs().then((dirs) => dirs.data);
    dir.catch(() => {
      dir = null;
    });
    return dir;
  };
  return {
    async write(name, text) {
      try {
        const path = join(await folder(), name);
        try {
          await fs.writeText(path, text);
        } catch {
          // The folder may not exist yet on a first run.
          await fs.createDir(await folder());
          await fs.writeText(path, text);
        }
        return true;
      } catch (error) {
        console.error(`Could not write ${name}:`, error);
        window.dispatchEvent(new CustomEvent(WRITE_FAILED_EVENT, { detail: name }));
        return false;
      }
    },
    async read(name) {
      try {
        return JSON.parse(await fs.readText(join(await folder(), name))) as unknown;
      } catch {
        return undefined;
      }
    },
    async remove(name) {
      try {
        await fs.remove(join(await folder(), name));
      } catch {
        // Nothing to remove, or it will be overwritten by the next project.
      }
    },
    async rename(from, to) {
      try {
        const base = await folder();
        await fs.rename(join(base, from), join(base, to));
      } catch {
        // A missing file has nothing to move.
      }
    },
  };
}

/** Files kept in memory, for tests and benchmarks. */
export function memoryAppData(initial: Record<string, string> = {}): AppDataFiles & { data: Map<string, string> } {
  const data = new Map(Object.entries(initial));
  return {
    data,
    async write(name, text) {
      data.set(name, text);
      return true;
    },
    async read(name) {
      const text = data.get(name);
      if (text === undefined) return undefined;
      try {
        return JSON.parse(text) as unknown;
      } catch {
        return undefined;
      }
    },
    async remove(name) {
      data.delete(name);
    },
    async rename(from, to) {
      const text = data.get(from);
      if (text === undefined) return;
      data.delete(from);
      data.set(to, text);
    },
  };
}
