import { afterEach, describe, expect, it } from 'vitest';
import { setHostTransport } from '../../../frame/host';
import { installFakeHost } from '../../../frame/testing/fakeHost';
import { memoryStore } from '../../store/kv';
import {
  createSpellChecker,
  readCustomWords,
  readSpellLanguage,
  writeSpellLanguage,
} from './spellChecker';

afterEach(() => setHostTransport(null));

/**
 * A shell that records what it is asked and answers with fixed values: what the
 * real checker accepts is tested against the real dictionaries end to end
 * (e2e/tests/spell.test.ts); here only what this side decides is checked.
 */
const SHELL_REJECTS = ['wrold'];
function fakeShell(fileWords: string[] = []) {
  const words = [...fileWords];
  const host = installFakeHost({
    spell_add_word: ({ word }) => {
      if (!words.includes(String(word))) words.push(String(word));
      return null;
    },
    spell_custom_words: () => [...words].sort(),
    spell_check_words: () => SHELL_REJECTS,
    spell_suggest: ({ limit }) => ['hello', 'help', 'halo', 'held', 'hell', 'helm', 'helot', 'hero'].slice(0, Number(limit)),
  });
  return { host, words };
}

describe('stored settings', () => {
  it('reads the checker language, defaulting to en_GB', () => {
    expect(readSpellLanguage(memoryStore())).toBe('en_GB');
    expect(readSpellLanguage(memoryStore({ sc_lang: 'en_US' }))).toBe('en_US');
    // Any installed dictionary's code is valid; what is not one reads as British.
    expect(readSpellLanguage(memoryStore({ sc_lang: 'fr_FR' }))).toBe('fr_FR');
    expect(readSpellLanguage(memoryStore({ sc_lang: 'fr_FR' }), ['en_GB', 'en_US', 'de_DE'])).toBe('en_GB');
    expect(readSpellLanguage(memoryStore({ sc_lang: 'de_DE' }), ['en_GB', 'en_US', 'de_DE'])).toBe('de_DE');
    for (const bad of ['', '../fr', 'fr FR', 'x'.repeat(40)]) expect(readSpellLanguage(memoryStore({ sc_lang: bad }))).toBe('en_GB');
    const store = memoryStore();
    writeSpellLanguage(store, 'de_DE');
    expect(store.data.get('sc_lang')).toBe('de_DE');
    expect(store.data.get('vl-spell-lang')).toBe('de-DE');
  });

  it('reads the personal words, skipping what is not text', () => {
    expect(readCustomWords(memoryStore())).toEqual([]);
    expect(readCustomWords(memoryStore({ sc_custom_words: '{"a":1}' }))).toEqual([]);
    expect(readCustomWords(memoryStore({ sc_custom_words: 'not json' }))).toEqual([]);
    expect(readCustomWords(memoryStore({ sc_custom_words: '["zorblax", 3, null, "frob"]' }))).toEqual(['zorblax', 'frob']);
  });
});

describe('the checker', () => {
  it('asks the checker of the stored language and gives its answer; nothing to check asks nothing', async () => {
    const { host } = fakeShell();
    const store = memoryStore({ sc_lang: 'en_US' });
    const checker = createSpellChecker(store);
    expect(await checker.rejected([])).toEqual([]);
    expect(host.commands()).toEqual([]);
    expect(await checker.rejected(['hello', 'wrold'])).toEqual(SHELL_REJECTS);
    expect(host.argsOf('spell_check_words')).toEqual([{ lang: 'en_US', words: ['hello', 'wrold'] }]);
    store.set('sc_lang', 'not a code');
    await checker.rejected(['x']);
    expect(host.argsOf('spell_check_words')[1]?.lang).toBe('en_GB');
  });

  it('unites the store and file lists once, on first use', async () => {
    const { host } = fakeShell(['fromfile']);
    const store = memoryStore({ sc_custom_words: '["Quibbleton", 7]' });
    const checker = createSpellChecker(store);
    await Promise.all([checker.rejected(['a1']), checker.rejected(['a2']), checker.suggest('helo')]);
    await checker.rejected(['a3']);
    expect(host.argsOf('spell_add_word')).toEqual([{ word: 'Quibbleton' }]);
    expect(host.commands().filter((c) => c === 'spell_custom_words')).toHaveLength(1);
    expect(JSON.parse(store.data.get('sc_custom_words')!)).toEqual(['Quibbleton', 'fromfile']);
  });

  it('adds a word in lower case to the shell and the store, ignoring empty ones', async () => {
    const { host } = fakeShell();
    const store = memoryStore();
    const checker = createSpellChecker(store);
    await checker.addWord('  Zorblax ');
    await checker.addWord('ZORBLAX');
    await checker.addWord('   ');
    expect(host.argsOf('spell_add_word')).toEqual([{ word: 'zorblax' }, { word: 'zorblax' }]);
    expect(JSON.parse(store.data.get('sc_custom_words')!)).toEqual(['zorblax']);
  });

  it('asks for 8 suggestions unless told otherwise', async () => {
    const { host } = fakeShell();
    const checker = createSpellChecker(memoryStore());
    expect(await checker.suggest('helo')).toHaveLength(8);
    expect(await checker.suggest('helo', 6)).toHaveLength(6);
    expect(host.argsOf('spell_suggest')).toEqual([
      { lang: 'en_GB', word: 'helo', limit: 8 },
      { lang: 'en_GB', word: 'helo', limit: 6 },
    ]);
  });

  it('does nothing, silently, when the dictionary cannot be loaded', async () => {
    const host = installFakeHost({
      spell_custom_words: () => [],
    });
    host.on('spell_check_words', () => {
      throw new Error('The en_GB dictionary could not be loaded.');
    });
    host.on('spell_suggest', () => {
      throw new Error('The en_GB dictionary could not be loaded.');
    });
    const checker = createSpellChecker(memoryStore());
    expect(await checker.rejected(['wrold'])).toBeNull();
    expect(await checker.suggest('wrold')).toEqual([]);
  });

  it('works outside Vorlith without failing', async () => {
    setHostTransport(null);
    const checker = createSpellChecker(memoryStore());
    expect(await checker.rejected(['wrold'])).toBeNull();
  });
});
