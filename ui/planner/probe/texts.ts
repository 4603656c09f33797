// The Probe search's own words.
export const PROBE_TEXT = {
  title: 'Probe Search',
  button: 'Probe',
  tooltip: 'Probe your tracks — search scenes by title, notes, characters, location or colour (⌘K)',
  placeholder: 'Probe by title, notes, characters, location, goals, motivations, story questions…',
  emptyHead: 'Type to search across all your scenes',
  emptyBody: 'Searches title, characters, location, notes, motivations, facts, backstory, and more',
  noResults: 'No results for',
  scenes: 'Scenes',
  characters: 'Characters',
} as const;
