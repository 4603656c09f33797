// What a scene card asks of the board, handed down once through a context so
// the cards' props stay the slot's values alone (a card redraws only when they
// change). The lists a picker offers are read when the picker opens.
import { createContext, useContext } from 'react';
import { characterColour } from '../model/labels';
import { newId } from '../model/ids';
import { activeBoard } from '../model/project';
import type { SlotListKey } from '../model/types';
import type { PlannerStore } from '../store/plannerStore';
import * as cmd from './commands';
import { dialog, fs } from '../../frame/platform';
import { base64ToBytes, PHOTO_MESSAGES, photoFromBytes, type PhotoOutcome } from './photoFile';

/** What the photo dialog lists; the bytes decide what is taken. */
const PHOTO_FILTER = { name: 'Photos (JPEG, PNG)', extensions: ['jpg', 'jpeg', 'png'] };
import type { DelayedWrites, SceneBinding } from './delayedWrites';
import type { EntryField } from './stackEntries';

export interface PickerLists {
  characters: string[];
  locations: string[];
  acts: string[];
  colourOf(name: string): string;
}

export interface CardServices {
  writes: DelayedWrites;
  scene(slot: number, position: number): SceneBinding;
  setField(slot: number, position: number, field: EntryField, value: unknown): void;
  setSlotField(slot: number, key: SlotListKey, value: unknown): void;
  setExcluded(slot: number, entry: number, excluded: boolean, withMode: boolean): void;
  addAct(name: string): void;
  addNote(slot: number, position: number): void;
  openStackPanel(slot: number): void;
  /** Hands the manuscript editor the open request for a card's text. */
  openEditor(slot: number, position: number): void;
  openQuestions(slot: number): void;
  openCardDetail(card: number): void;
  /** Card detail belongs to another feature: without it the card's name is plain text. */
  canOpenCardDetail(): boolean;
  lists(): PickerLists;
  /** A character's colour (cheap: read on every chip). */
  colourOf(name: string): string;
  /** Asks for a photo file through the system's dialog: its stored form, the refusal's message, or null when none was chosen. */
  choosePhoto(): Promise<PhotoOutcome | null>;
}

export function cardServices(store: PlannerStore, writes: DelayedWrites, run: (id: string, detail?: string) => void, has: (id: string) => boolean, openScene: (slot: number, stack: number) => void): CardServices {
  const board = () => {
    const p = store.getState().project;
    return p ? activeBoard(p) : null;
  };
  return {
    writes,
    scene(slot, position) {
      const b = board();
      const card = b ? (position === 0 ? (b.slotIds[slot] ?? null) : (b.slotStacks[slot]?.[position - 1] ?? null)) : null;
      return { boardId: b?.id ?? '', slot, position, card };
    },
    setField: (slot, position, field, value) => {
      writes.flush();
      store.update((s) => cmd.setEntryField(s, slot, position, field, value));
    },
    setSlotField: (slot, key, value) => {
      writes.flush();
      store.update((s) => cmd.setSlotField(s, slot, key, value));
    },
    setExcluded: (slot, entry, excluded, withMode) => store.update((s) => cmd.setEntryExcluded(s, slot, entry, excluded, withMode)),
    addAct: (name) => store.update((s) => cmd.addActZone(s, name)),
    addNote: (slot, position) => {
      store.update((s) => cmd.addPinnedNote(s, slot, position, newId('sticky'), Date.now()));
      run('notes-open');
    },
    openStackPanel: (slot) => {
      writes.flush();
      store.update((s) => cmd.openStackPanel(s, slot));
    },
    openEditor: (slot, position) => openScene(slot, position - 1),
    // The story questions' quick add; the question chips of the scene are the questions' own card part.
    openQuestions: () => run('add-sq'),
    openCardDetail: (card) => run('card-detail-open', String(card)),
    canOpenCardDetail: () => has('card-detail-open'),
    async choosePhoto() {
      const path = await dialog.open({ title: 'Choose Photo', filters: [PHOTO_FILTER] });
      if (!path) return null;
      let bytes: Uint8Array;
      try {
        bytes = base64ToBytes(await fs.readBinary(path));
      } catch {
        return { ok: false, message: PHOTO_MESSAGES.unreadable };
      }
      return photoFromBytes(bytes);
    },
    colourOf: (name) => characterColour(name, store.getState().project?.records.charColors ?? {}),
    lists() {
      const state = store.getState();
      const b = board();
      const records = state.project?.records;
      const chars = new Set<string>(records?.extraChars ?? []);
      const locations = new Set<string>(records?.extraLocations ?? []);
      for (const p of state.project?.planners ?? []) {
        for (const list of p.sceneChars ?? []) for (const c of list ?? []) chars.add(c);
        for (const outer of p.stackChars ?? []) for (const list of outer ?? []) for (const c of list ?? []) chars.add(c);
        for (const l of p.slotLocations ?? []) if (l) locations.add(l);
      }
      const colours = records?.charColors ?? {};
      return {
        characters: [...chars].sort((a, b) => a.localeCompare(b)),
        locations: [...locations].sort((a, b) => a.localeCompare(b)),
        acts: b && b.actZones.length > 0 ? [...b.actZones] : ['Act 1', 'Act 2', 'Act 3'],
        colourOf: (name) => characterColour(name, colours),
      };
    },
  };
}

export const CardServicesContext = createContext<CardServices | null>(null);

export function useCardServices(): CardServices {
  const s = useContext(CardServicesContext);
  if (!s) throw new Error('a scene card is drawn outside the board');
  return s;
}
