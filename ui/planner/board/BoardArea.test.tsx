import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mountTestRoot, type TestRoot } from '../../frame/testing/testRoot';
import { setHostTransport } from '../../frame/host';
import { installFakeHost, settle } from '../../frame/testing/fakeHost';
import { themeStore } from '../../frame/theme';
import { websiteUrl } from '../../service/config';
import { defaultNavigation } from './NavigationMenu';
import { sessionStore } from '../../service/session';
import { newBoard } from '../model/board';
import { activeBoard, newProject } from '../model/project';
import type { Board } from '../model/types';
import { createPlannerStore, initialPlannerState, projectLoaded, type PlannerStore } from '../store/plannerStore';
import { BoardArea } from './BoardArea';
import { BoardToolbar } from './Toolbar';
import * as cmd from './commands';
import { boardView } from './viewState';
import { trackGroups } from './tracks';
import type { BoardServices } from './install';
import { DelayedWrites } from './delayedWrites';
import type { NavigationServices } from './NavigationMenu';

let container: HTMLElement;
let view: TestRoot;
let store: PlannerStore;

const services: BoardServices = { removeTrack: async () => undefined, deleteBoard: async () => undefined, startFresh: async () => undefined, clearTrack: async () => undefined, newProject: () => undefined, writes: new DelayedWrites({ cardAt: () => undefined, write: () => undefined }), change: (u) => store.update(u), run: () => undefined, has: () => false, openScene: () => undefined, actions: [], stop: () => undefined };

function navigation(extra: Partial<NavigationServices> = {}): NavigationServices {
  return { openRoute: vi.fn(), openWebsite: vi.fn(), toggleTheme: vi.fn(), user: null, signOut: vi.fn(async () => undefined), favourites: () => 0, ...extra };
}

function show(boards: Board[], nav: NavigationServices = navigation()): void {
  const project = { ...newProject(boards[0]), planners: boards };
  store = createPlannerStore(cmd.settleBoard(projectLoaded(initialPlannerState, project)));
  view.render(
    <>
      <BoardToolbar store={store} services={services} navigation={nav} />
      <BoardArea store={store} services={services} />
    </>,
  );
}

/** One track of `n` blank cards. */
const longTrack = (n: number, id = 'b1', name = 'Main'): Board => ({
  ...newBoard({ id, name, slots: n }),
  slotIds: Array.from({ length: n }, () => -1),
  titles: Array.from({ length: n }, (_, i) => `Scene ${i + 1}`),
  chapterTitles: ['Act One', ...Array.from({ length: n - 1 }, () => null)],
});

const byText = (selector: string, text: string): HTMLElement => {
  const found = [...container.querySelectorAll<HTMLElement>(selector)].find((e) => e.textContent?.trim() === text);
  if (!found) throw new Error(`No ${selector} reading "${text}"`);
  return found;
};
const key = (target: Element, init: KeyboardEventInit) => act(() => void target.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, ...init })));
const board = () => activeBoard(store.getState().project!);

beforeEach(() => {
  view = mountTestRoot();
  container = view.container;
});

afterEach(() => {
  view.dispose();
});

describe('a long track', () => {
  it('draws the cards near the view only, and the keyboard reaches and moves cards beyond them', () => {
    show([longTrack(60)]);
    const drawn = container.querySelectorAll('[data-track="Act One"] .bd-slot').length;
    expect(drawn).toBeGreaterThan(3);
    expect(drawn).toBeLessThan(20);
    expect(container.querySelector('#scene-card-59')).toBeNull();

    // End goes to the track's last slot (the empty cell the track keeps): it is drawn, then focused.
    const first = container.querySelector<HTMLElement>('#scene-card-0')!;
    act(() => first.focus());
    key(first, { key: 'End' });
    expect(document.activeElement?.id).toBe('scene-card-60');
    key(document.activeElement!, { key: 'ArrowLeft' });
    expect(document.activeElement?.id).toBe('scene-card-59');

    // Alt+← moves the card and the focus goes with it.
    key(document.activeElement!, { key: 'ArrowLeft', altKey: true });
    expect(board().titles.slice(57, 60)).toEqual(['Scene 58', 'Scene 60', 'Scene 59']);
    expect(document.activeElement?.id).toBe('scene-card-58');
    expect(document.activeElement?.getAttribute('aria-label')).toBe('59 Scene 60');
  });
});

describe('go to slot', () => {
  it('switches to the board, draws the card far along its track and highlights it', () => {
    show([longTrack(3), longTrack(80, 'b2', 'Side')]);
    expect(container.querySelector('#scene-card-70')).toBeNull();
    act(() => store.update((s) => cmd.goToSlot(s, 'b2', 70)));
    expect(store.getState().project?.activeId).toBe('b2');
    expect(container.querySelector('#scene-card-70')?.classList.contains('is-flash')).toBe(true);
    // Done once: the request does not come back when the row is drawn again.
    expect(boardView(store.getState()).reveal).toBeNull();
  });
});

describe('the track title', () => {
  it('renames on double-click: Enter commits once, the focus returns, an empty name becomes "New Track"', () => {
    show([longTrack(3)]);
    act(() => byText('.bd-track-title', 'ACT ONE').dispatchEvent(new MouseEvent('dblclick', { bubbles: true })));
    const field = container.querySelector<HTMLInputElement>('input[aria-label="Track name"]')!;
    expect(field.value).toBe('Act One');
    expect(document.activeElement).toBe(field);
    const type = (value: string) => act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(field, value);
      field.dispatchEvent(new Event('input', { bubbles: true }));
    });
    type('The Fall');
    key(field, { key: 'Enter' });
    expect(board().chapterTitles?.[0]).toBe('The Fall');
    expect(document.activeElement?.textContent).toBe('THE FALL');

    act(() => byText('.bd-track-title', 'THE FALL').dispatchEvent(new MouseEvent('dblclick', { bubbles: true })));
    const again = container.querySelector<HTMLInputElement>('input[aria-label="Track name"]')!;
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(again, '   ');
      again.dispatchEvent(new Event('input', { bubbles: true }));
    });
    act(() => again.blur());
    expect(board().chapterTitles?.[0]).toBe('New Track');
  });

  it('Escape in the rename field cancels: the title stays as it was and the focus returns to it', () => {
    show([longTrack(3)]);
    act(() => byText('.bd-track-title', 'ACT ONE').dispatchEvent(new MouseEvent('dblclick', { bubbles: true })));
    const field = container.querySelector<HTMLInputElement>('input[aria-label="Track name"]')!;
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(field, 'Typo');
      field.dispatchEvent(new Event('input', { bubbles: true }));
    });
    key(field, { key: 'Escape' });
    expect(container.querySelector('input[aria-label="Track name"]')).toBeNull();
    expect(board().chapterTitles?.[0]).toBe('Act One');
    expect(store.getState().unsaved).toBe(false);
    expect(document.activeElement?.textContent).toBe('ACT ONE');
  });
});

describe('a refused track name', () => {
  const twoTracks = (): Board => ({
    ...newBoard({ id: 'b1', name: 'Main', slots: 4 }),
    slotIds: [-1, -1, -1, -1],
    titles: ['One', 'Two', 'Three', 'Four'],
    chapterTitles: ['Act One', null, 'Act Two', null],
  });

  it.each([
    ['Orphan Scenes', '“Orphan Scenes” is kept for the lane of scenes without a track. Choose another name.'],
    ['orphan scenes', '“Orphan Scenes” is kept for the lane of scenes without a track. Choose another name.'],
    ['act two', 'This board already has a track called “act two”. Choose another name.'],
  ])('"%s" keeps the field open with the reason; Escape keeps the old name and the cards stay on their track', (name, reason) => {
    show([twoTracks()]);
    act(() => byText('.bd-track-title', 'ACT ONE').dispatchEvent(new MouseEvent('dblclick', { bubbles: true })));
    const field = container.querySelector<HTMLInputElement>('input[aria-label="Track name"]')!;
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(field, name);
      field.dispatchEvent(new Event('input', { bubbles: true }));
    });
    key(field, { key: 'Enter' });
    expect(container.querySelector('[role="alert"]')?.textContent).toBe(reason);
    expect(container.querySelector('input[aria-label="Track name"]')).toBe(field);
    key(field, { key: 'Escape' });
    expect(board().chapterTitles?.filter((l) => l !== null)).toEqual(['Act One', 'Act Two']);
    expect(container.querySelectorAll('[data-track="Act One"] .bd-slot').length).toBeGreaterThan(0);
  });
});

describe('the navigation menu', () => {
  it('lists every page, the theme, the web site and sign-in; any choice or a click outside closes it', () => {
    const nav = navigation({ favourites: () => 3 });
    show([longTrack(3)], nav);
    const menu = container.querySelector<HTMLButtonElement>('[aria-label="Open navigation menu"]')!;
    expect(menu.textContent).toBe('Menu');
    act(() => menu.click());
    const panel = container.querySelector('nav.bd-nav')!;
    expect([...panel.querySelectorAll('h2')].map((h) => h.textContent)).toEqual(['Navigate', 'Tools', 'Display', 'Vorlith']);
    expect([...panel.querySelectorAll('.bd-nav-item')].map((b) => b.textContent)).toEqual([
      'Planner', 'Story Atlas', 'The Clinic', 'Index', 'Help', 'Favourites3', 'Constellations', 'Char. Names',
      themeStore.getState() === 'obsidian' ? 'Switch to Light Mode' : 'Switch to Night Mode', 'Visit Website',
    ]);
    expect(byText('button', 'SIGN IN')).toBeTruthy();
    // The glyphs are drawn SVGs, not characters a font may lack.
    expect(panel.querySelectorAll('.bd-nav-glyph svg.vl-icon')).toHaveLength(2);

    act(() => byText('.bd-nav-item', 'Index').click());
    expect(nav.openRoute).toHaveBeenCalledWith('/archive');
    expect(container.querySelector('nav.bd-nav')).toBeNull();

    act(() => menu.click());
    act(() => void document.body.dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));
    expect(container.querySelector('nav.bd-nav')).toBeNull();

    act(() => menu.click());
    act(() => byText('button', 'SIGN IN').click());
    expect(nav.openRoute).toHaveBeenLastCalledWith('/login');
  });

  it('reads the theme toggle by the theme shown, and offers account and sign-out to a signed-in writer', () => {
    const nav = navigation({ user: { name: 'Ana Ruiz', email: 'ana@example.com' } });
    show([longTrack(3)], nav);
    act(() => themeStore.update(() => 'obsidian'));
    act(() => container.querySelector<HTMLButtonElement>('[aria-label="Open navigation menu"]')!.click());
    expect(container.querySelector('nav.bd-nav')?.textContent).toContain('Switch to Light Mode');
    expect(container.querySelector('.bd-nav-user')?.textContent).toBe('Ana Ruizana@example.com');
    act(() => byText('button', 'SIGN OUT').click());
    expect(nav.signOut).toHaveBeenCalled();
    act(() => themeStore.update(() => 'light'));
  });
});

describe('the navigation menu as the application wires it', () => {
  it('offers neither sign-in nor an account until the sign-in check answers', () => {
    const before = sessionStore.getState();
    act(() => sessionStore.update(() => ({ user: null, isLoading: true, verdict: 'unknown' })));
    show([longTrack(3)], navigation({ user: undefined }));
    act(() => container.querySelector<HTMLButtonElement>('[aria-label="Open navigation menu"]')!.click());
    const account = () => container.querySelector('.bd-nav-account')!;
    expect(account().textContent).toBe('Checking account…');
    act(() => sessionStore.update(() => ({ user: { name: 'Ana', email: 'ana@example.com' }, isLoading: false, verdict: 'signed-in' })));
    expect(account().textContent).toContain('ana@example.com');
    expect(account().textContent).not.toContain('SIGN IN');
    act(() => sessionStore.update(() => ({ user: null, isLoading: false, verdict: 'signed-out' })));
    expect(account().textContent).toBe('SIGN IN');
    act(() => sessionStore.update(() => before));
  });

  it('opens the web site through the shell', async () => {
    const host = installFakeHost();
    show([longTrack(3)], defaultNavigation);
    act(() => container.querySelector<HTMLButtonElement>('[aria-label="Open navigation menu"]')!.click());
    act(() => byText('.bd-nav-item', 'Visit Website').click());
    await settle();
    expect(host.argsOf('link_open')).toEqual([{ url: websiteUrl() }]);
    expect(container.querySelector('nav.bd-nav')).toBeNull();
    setHostTransport(null);
  });
});

describe('the waveform toggle', () => {
  it('reads what it will do and keeps its state', () => {
    show([longTrack(3)]);
    const toggle = container.querySelector<HTMLButtonElement>('[aria-label="Expand waveform"]')!;
    act(() => toggle.click());
    expect(boardView(store.getState()).waveform).toBe(true);
    expect(toggle.getAttribute('aria-label')).toBe('Collapse waveform');
  });
});

describe('move card to board', () => {
  it('picks a board, shows what transfers, and moves the card', () => {
    const side = { ...newBoard({ id: 'b2', name: 'Side Story', slots: 2 }), chapterTitles: ['Track 1', null] };
    show([longTrack(3), side]);
    act(() => container.querySelector<HTMLButtonElement>('#scene-card-1 [aria-label="Move to board"]')!.click());
    const dialog = () => document.querySelector('[data-testid="move-to-board"]');
    expect(dialog()?.querySelector('h2')?.textContent).toBe('Move card to board');
    expect([...dialog()!.querySelectorAll('.bd-move-board-name')].map((e) => e.textContent)).toEqual(['Side Story']);
    act(() => dialog()!.querySelector<HTMLButtonElement>('.bd-move-board')!.click());
    expect(dialog()?.querySelector('h2')?.textContent).toBe('Move to “Side Story”?');
    expect(dialog()?.textContent).toContain('“Scene 2” will be copied to the Orphan Scenes track on that board, then removed from here.');
    expect(dialog()?.textContent).toContain('Everything that transfers:');
    expect(document.activeElement?.textContent).toBe('Move card');
    act(() => (document.activeElement as HTMLButtonElement).click());
    expect(dialog()).toBeNull();
    const project = store.getState().project!;
    expect(activeBoard(project).slotIds[1]).toBeNull();
    expect(project.planners[1]?.titles).toContain('Scene 2');
  });
});

describe('dragging from the keyboard', () => {
  it('Space on a card picks it up and Escape puts it back, changing nothing', async () => {
    show([longTrack(4)]);
    const card = container.querySelector<HTMLElement>('#scene-card-1')!;
    act(() => card.focus());
    const before = store.getState().project;
    // Cancelable, as the window's own key events are: a handler that claims the key first would stop the drag.
    key(card, { key: ' ', code: 'Space', cancelable: true });
    expect(container.querySelector('.bd-dnd.is-dragging')).not.toBeNull();
    await act(async () => void (await new Promise((r) => setTimeout(r, 10))));
    key(document.activeElement ?? card, { key: 'Escape', code: 'Escape' });
    expect(container.querySelector('.bd-dnd.is-dragging')).toBeNull();
    expect(store.getState().project).toBe(before);
  });
});

describe('the board from the keyboard', () => {
  /** Two tracks: Act One (slots 0–2) and Act Two (3–4). */
  const twoTracks = (): Board => ({
    ...newBoard({ id: 'b1', name: 'Main', slots: 5 }),
    slotIds: [-1, -1, -1, -1, -1],
    titles: ['One', 'Two', 'Three', 'Four', 'Five'],
    chapterTitles: ['Act One', null, null, 'Act Two', null],
  });
  const tabStops = () => [...container.querySelectorAll<HTMLElement>('[data-testid="board"] [tabindex="0"]')].filter((e) => e.id.startsWith('scene-card-'));

  it('is one Tab stop of listed cards that know their place, the controls inside out of the Tab order until F2', () => {
    show([twoTracks()]);
    expect(tabStops().map((e) => e.id)).toEqual(['scene-card-0']);
    const card = container.querySelector<HTMLElement>('#scene-card-1')!;
    expect(card.getAttribute('role')).toBe('listitem');
    expect(card.closest('[role="list"]')?.getAttribute('aria-label')).toBe('Act One cards');
    const actOne = trackGroups(board()).find((g) => g.title === 'Act One')!;
    expect([card.getAttribute('aria-posinset'), card.getAttribute('aria-setsize')]).toEqual(['2', String(actOne.slots.length)]);
    expect([...card.querySelectorAll<HTMLElement>('button, input, textarea')].every((c) => c.tabIndex === -1)).toBe(true);

    const first = tabStops()[0]!;
    act(() => first.focus());
    key(first, { key: 'ArrowRight' });
    expect(document.activeElement?.id).toBe('scene-card-1');
    expect(tabStops().map((e) => e.id)).toEqual(['scene-card-1']);
    key(document.activeElement!, { key: 'F2' });
    expect(document.activeElement?.getAttribute('aria-label')).toBe('Title');
    expect(card.querySelector<HTMLElement>('[aria-label="Move left"]')!.tabIndex).toBe(0);
    key(document.activeElement!, { key: 'Escape' });
    expect(document.activeElement?.id).toBe('scene-card-1');
    // Enter in the title hands the focus back too, and the controls leave the Tab order again.
    key(document.activeElement!, { key: 'F2' });
    key(document.activeElement!, { key: 'Enter' });
    expect(document.activeElement?.id).toBe('scene-card-1');
    expect([...card.querySelectorAll<HTMLElement>('button, input, textarea')].every((c) => c.tabIndex === -1)).toBe(true);
  });

  it('Alt+Down moves the card to the end of the next track, the focus with it, and the live region says so', async () => {
    const { lastAnnouncement } = await import('../../frame/announcer');
    show([twoTracks()]);
    const card = container.querySelector<HTMLElement>('#scene-card-1')!;
    act(() => card.focus());
    key(card, { key: 'ArrowDown', altKey: true });
    const b = board();
    const titlesOf = (track: string) => trackGroups(b).find((g) => g.title === track)!.slots.map((i) => b.titles[i]).filter(Boolean);
    expect([titlesOf('Act One'), titlesOf('Act Two')]).toEqual([['One', 'Three'], ['Four', 'Five', 'Two']]);
    const moved = b.titles.indexOf('Two');
    expect(document.activeElement?.id).toBe(`scene-card-${moved}`);
    expect(lastAnnouncement()).toMatch(/^Moved from Act One “Two” to position (\d+) of \1 in Act Two$/);
  });

  it('Right goes from a card into its open stack; the stack cards move by arrow keys, Alt+arrow reorders them, Escape goes back', () => {
    show([{ ...twoTracks(), slotStacks: [[-1, -1], null, null, null, null], stackTitles: [['Alpha', 'Beta'], null, null, null, null] }]);
    act(() => store.update((s) => cmd.toggleExpanded(s, 0)));
    const card = container.querySelector<HTMLElement>('#scene-card-0')!;
    act(() => card.focus());
    key(card, { key: 'ArrowRight' });
    expect(document.activeElement?.id).toBe('stack-card-0-0');
    key(document.activeElement!, { key: 'ArrowRight', altKey: true });
    expect(board().stackTitles![0]).toEqual(['Beta', 'Alpha']);
    key(document.activeElement!, { key: 'Escape' });
    expect(document.activeElement?.id).toBe('scene-card-0');
  });

  it('Shift+F10 opens the card’s action menu; arrow keys move in it and Escape gives the focus back to the card', () => {
    show([twoTracks()]);
    const card = container.querySelector<HTMLElement>('#scene-card-2')!;
    act(() => card.focus());
    key(card, { key: 'F10', shiftKey: true });
    const menu = container.querySelector<HTMLElement>('[role="menu"]')!;
    expect(menu.getAttribute('aria-label')).toBe('Actions for 03 Three');
    expect(document.activeElement?.textContent).toContain('Open in Editor');
    key(document.activeElement!, { key: 'ArrowUp' });
    expect(document.activeElement?.textContent).toContain('Delete from Track');
    key(document.activeElement!, { key: 'Escape' });
    expect(container.querySelector('[role="menu"]')).toBeNull();
    expect(document.activeElement?.id).toBe('scene-card-2');
  });
});
