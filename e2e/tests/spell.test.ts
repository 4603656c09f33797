import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { eventually, launchVorlith, TempHome, type RunningApp } from '../support/vorlith';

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

describe('the spelling language', () => {
  const home = new TempHome();
  afterAll(() => home.dispose());

  it('offers every installed dictionary, a writer\'s own among them, and the page language follows the choice', async () => {
    // An Esperanto dictionary dropped into the writer's dictionaries folder.
    const folder = join(home.path, 'data', 'com.vorlith.app', 'dictionaries');
    mkdirSync(folder, { recursive: true });
    writeFileSync(join(folder, 'eo.aff'), 'SET UTF-8\nTRY aeiosnrltkmĉĝĥĵŝŭ\nSFX J Y 1\nSFX J 0 j .\n');
    writeFileSync(join(folder, 'eo.dic'), '2\nĉambro/J\nĝardeno/J\n');
    const app = await launchVorlith(home);
    try {
      expect(await value(app, 'spell_languages', {})).toEqual(expect.arrayContaining(['en_GB', 'en_US', 'eo']));
      // Help > Set Language > More Languages…
      await app.driver.executeScript('window.dispatchEvent(new CustomEvent("host-spell-languages"))');
      const esperanto = await app.find('.spell-language-dialog button[data-lang="eo"]');
      expect(await app.find('.spell-language-dialog button[aria-pressed="true"]').then((b) => b.getAttribute('data-lang'))).toBe('en_GB');
      expect(await esperanto.getText()).toContain('Esperanto');
      await esperanto.click();
      const settings = () =>
        app.driver.executeScript<string[]>('return [localStorage.getItem("sc_lang"), localStorage.getItem("vl-spell-lang"), document.documentElement.lang]');
      expect(await eventually(settings, (s) => s[0] === 'eo')).toEqual(['eo', 'eo', 'eo']);
      expect(await value(app, 'spell_check_words', { lang: 'eo', words: ['ĉambroj', 'Ĝardeno', 'cambro', 'naïve'] })).toEqual(['cambro', 'naïve']);
      expect(await value(app, 'spell_suggest', { lang: 'eo', word: 'cambro' })).toContain('ĉambro');
      // Help > Set Language > English (US)
      await app.driver.executeScript('window.dispatchEvent(new CustomEvent("host-set-language", { detail: "en-US" }))');
      expect(await eventually(settings, (s) => s[0] === 'en_US')).toEqual(['en_US', 'en-US', 'en-US']);
    } finally {
      await app.stop();
    }
  });
});
