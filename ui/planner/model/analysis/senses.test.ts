import { describe, expect, it } from 'vitest';
import { countSense, countSenses, SENSES, sensePresent, type Sense } from './senses';
import { VOCABULARIES } from './vocabularies';
import { plainText } from '../words';

describe('the sense vocabularies', () => {
  it('hold exactly the published number of terms, repeats included', () => {
    const sizes = Object.fromEntries(SENSES.map((s) => [s, VOCABULARIES[s].length]));
    expect(sizes).toEqual({ sight: 136, sound: 109, smell: 73, taste: 73, touch: 116 });
  });

  it('are lower-case words of the letters a..z only', () => {
    for (const sense of SENSES) for (const term of VOCABULARIES[sense]) expect(term).toMatch(/^[a-z]+$/);
  });
});

describe('counting a sense', () => {
  const cases: [string, Sense, number][] = [
    ['She looked through the lookout.', 'sight', 2], // "look" is four letters: every word beginning with it
    ['Her eyes, his eye.', 'sight', 1], // "eye" is short: the whole word only
    ['The EYE saw RED light', 'sight', 4], // case does not matter
    ['luminous luminous', 'sight', 2], // a term listed twice still counts each word once
    ['look2 _look look_ 3look look', 'sight', 1], // a digit or underscore joins the word: no boundary
    ["don't look-see", 'sight', 2], // hyphens and apostrophes split runs
    ['<p>the <b>smoke</b> and rust</p>', 'smell', 2], // rust is a smell (and a sight colour)
    ['rust', 'sight', 1],
    ['Thunder rolled, thunder again', 'sound', 2],
    ['pressed pressure press', 'touch', 3],
    ['a sip of bitter tea', 'taste', 2],
    ['nothing here at all', 'taste', 0],
    ['', 'sound', 0],
    ['café déjà vu', 'taste', 0],
    ['\u212Aiss, LİT, SEE9', 'touch', 0],
    ['LİT', 'sight', 0], // "li" and a dot, then "t": neither is a term
    ['İ see', 'sight', 1],
  ];

  // The rule read literally: lower-case, take the runs, match the terms.
  const literally = (text: string) => {
    const lower = text.toLowerCase();
    return SENSES.map((sense) => (lower.match(/\b[a-z]+\b/g) ?? []).filter((w) => VOCABULARIES[sense].some((t) => (t.length >= 4 ? w.startsWith(t) : w === t))).length);
  };

  it('reads a text in place exactly as the lower-cased text would be read', () => {
    const texts = ['The LOOKOUT saw a Glow', 'K\u212Aiss İnstead Sİp 3sip sip_ SIP', 'Rain_ RAIN9 ⅰce İlook', 'x'.repeat(5) + 'EYE'];
    for (const text of texts) expect(countSenses(text), text).toEqual(literally(text));
  });

  it('reads a scene’s markup as its stripped text', () => {
    const texts = [
      '<p>The <b>lo</b>ok of it</p><p>rain</p>',
      'wo<b>rd</b> see<br>saw<br/>red<P>blue</P>',
      '5<i>look</i> look<i>5</i> <h2>glow</h2><h7>x</h7>glow',
      '<span data-beat-id="x" style="display:none"></span><p>the smoke &amp; the&nbsp;rain</p>',
      'a < b and a <p_x>look</p_x> <div class="red">blue</div>',
    ];
    for (const html of texts) expect(countSenses(html, true), html).toEqual(literally(plainText(html)));
  });
  it.each(cases)('%j has %s count %i', (text, sense, count) => {
    expect(countSense(text, sense)).toBe(count);
  });

  it('counts all five senses in one pass, a word counting once per sense it matches', () => {
    // "sweat": smell and touch; "sour": smell and taste; "throb": sound and touch.
    expect(countSenses('sweat sour throb')).toEqual([0, 1, 2, 1, 2]);
  });

  it('tells whether a sense is present', () => {
    expect(sensePresent('the glow of it', 'sight')).toBe(true);
    expect(sensePresent('the glow of it', 'taste')).toBe(false);
  });
});
