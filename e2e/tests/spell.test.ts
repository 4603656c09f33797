import { afterAll, describe, expect, it } from 'vitest';
import { launchVorlith, TempHome, type RunningApp } from '../support/vorlith';

const value = async (app: RunningApp, cmd: string, args: Record<string, unknown>): Promise<unknown> => {
  const result = await app.invoke(cmd, args);
  if (!result.ok) throw new Error(`${cmd}: ${result.error}`);
  return result.value;
};

describe('the spell checker with the bundled dictionaries', () => {
  const home = new TempHome();
  afterAll(() => home.dispose());

  it('checks by language, suggests the right word, and keeps personal words across a restart', async () => {
    let app = await launchVorlith(home);
    try {
      const words = ['colour', 'color', 'harbour', 'wrold', 'Zorblax'];
      expect(await value(app, 'spell_check_words', { lang: 'en_GB', words })).toEqual(['color', 'wrold', 'Zorblax']);
      expect(await value(app, 'spell_check_words', { lang: 'en_US', words })).toEqual(['colour', 'harbour', 'wrold', 'Zorblax']);
      expect(await value(app, 'spell_suggest', { lang: 'en_GB', word: 'wrold', limit: 8 })).toContain('world');
      await value(app, 'spell_add_word', { word: 'zorblax' });
      expect(await value(app, 'spell_check_words', { lang: 'en_US', words: ['Zorblax', 'zorblax'] })).toEqual([]);
    } finally {
      await app.stop();
    }
    app = await launchVorlith(home);
    try {
      expect(await value(app, 'spell_custom_words', {})).toEqual(['zorblax']);
      expect(await value(app, 'spell_check_words', { lang: 'en_GB', words: ['zorblax', 'wrold'] })).toEqual(['wrold']);
    } finally {
      await app.stop();
    }
  });
});
