// The binder of a small novel as import_scrivener_read answers it: a draft with
// parts and chapters, research, a cast folder and the trash.
import type { BinderNode, ScrivenerRead } from '../scrivener';

const doc = (uuid: string, title: string, hasText = false): BinderNode => ({ uuid, type: 'Text', title, icon: '', hasText, children: [] });
const folder = (uuid: string, title: string, children: BinderNode[], type = 'Folder', icon = '', hasText = false): BinderNode => ({
  uuid,
  type,
  title,
  icon,
  hasText,
  children,
});

export const novelBinder: BinderNode[] = [
  folder('DRAFT', 'Draft', [
    folder('PART1', 'Part One', [
      folder('CH1', 'Chapter 1', [doc('SCENE-A', 'Scene A', true), doc('SCENE-B', '(untitled)')], 'Folder', '', true),
      folder('CH2', 'Chapter 2', [doc('SCENE-C', 'Scene C')]),
    ]),
    doc('INTERLUDE', 'Interlude & Coda', true),
  ], 'DraftFolder'),
  folder('RESEARCH', 'Research', [doc('NOTES', 'Notes')], 'ResearchFolder'),
  folder('CAST', 'Cast of the Book', [doc('ADA', 'Ada', true), doc('BRAM', 'Bram')], 'Folder', 'Characters'),
  folder('TRASH', 'Trash', [doc('OLD', 'Old')], 'TrashFolder'),
];

export const novelRead: ScrivenerRead = {
  projectName: 'Novel',
  binder: novelBinder,
  groups: [
    {
      group: 0,
      uuid: 'DRAFT',
      title: 'Draft',
      type: 'DraftFolder',
      role: 'manuscript',
      suggestedDepth: 2,
      folderDepth: 3,
      previews: [
        { depth: 1, chapters: 1, scenes: 5 },
        { depth: 2, chapters: 2, scenes: 4 },
        { depth: 3, chapters: 0, scenes: 5 },
      ],
      documents: 4,
      words: 12,
      unreadable: ['Interlude & Coda'],
    },
    { group: 1, uuid: 'RESEARCH', title: 'Research', type: 'ResearchFolder', role: 'exclude', suggestedDepth: 1, folderDepth: 1, previews: [{ depth: 1, chapters: 0, scenes: 1 }], documents: 1, words: 0, unreadable: [] },
    { group: 2, uuid: 'CAST', title: 'Cast of the Book', type: 'Folder', role: 'characters', suggestedDepth: 1, folderDepth: 1, previews: [{ depth: 1, chapters: 0, scenes: 2 }], documents: 2, words: 4, unreadable: [] },
    { group: 3, uuid: 'TRASH', title: 'Trash', type: 'TrashFolder', role: 'exclude', suggestedDepth: 1, folderDepth: 1, previews: [{ depth: 1, chapters: 0, scenes: 1 }], documents: 1, words: 0, unreadable: [] },
  ],
  routing: {
    targets: [
      { id: 'manuscript', name: 'Manuscript' },
      { id: 'other', name: 'Other' },
    ],
    groups: [
      { group: 0, target: 'manuscript', chapters: ['CH1', 'CH2'] },
      { group: 2, target: 'other', chapters: [] },
    ],
  },
};
