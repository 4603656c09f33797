import { describe, expect, it } from 'vitest';
import { senseWords, type SenseRules } from './senses';

describe('the words a sense highlight covers', () => {
  // Any rules of the analysis module's shape: here, "look" words for the first sense.
  const rules: SenseRules = {
    styles: [{ key: 'sight', icon: '👁', label: 'Sight', rgb: [56, 189, 248] }],
    count: (text) => [/^look/i.test(text) ? 1 : 0],
  };
  it('highlights whole words the rules count, at their offsets', () => {
    expect(senseWords(rules, 'She looked, then LOOKOUT. Outlook.', 0)).toEqual([
      [4, 10],
      [17, 24],
    ]);
  });
});
