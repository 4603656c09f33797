// The project's characters and locations as names: everything tagged on the
// scenes and stack entries of every board, and those added without a scene.
import type { Project, StackList } from '../model/types';

const byCodeUnit = (a: string, b: string): number => (a < b ? -1 : a > b ? 1 : 0);

function sortedNames(names: Iterable<string>): string[] {
  return [...new Set([...names].filter((n) => n.trim() !== ''))].sort(byCodeUnit);
}

function* stackValues<T>(lists: StackList<T>[] | null): Generator<NonNullable<T>> {
  for (const stack of lists ?? []) for (const value of stack ?? []) if (value !== null && value !== undefined) yield value;
}

/** Sorted by character code, capitals before small letters. */
export function characterList(project: Project): string[] {
  const names: string[] = [...project.records.extraChars];
  for (const board of project.planners) {
    for (const chars of board.sceneChars ?? []) names.push(...(chars ?? []));
    for (const chars of stackValues(board.stackChars)) names.push(...chars);
  }
  return sortedNames(names.filter((n): n is string => typeof n === 'string'));
}

export function locationList(project: Project): string[] {
  const names: string[] = [...project.records.extraLocations];
  for (const board of project.planners) {
    for (const place of board.slotLocations ?? []) if (place !== null) names.push(place);
    for (const place of stackValues(board.stackLocations)) names.push(place);
  }
  return sortedNames(names.filter((n): n is string => typeof n === 'string'));
}
