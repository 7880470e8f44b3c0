// Names in any script in the browser: every name of a table, typed into the setup screen's
// fields on a phone, is drawn with a glyph for each of its characters (the page's fonts, and
// for the rest the phone's own: Chinese, Japanese, Korean, colour emoji, other scripts);
// a character no font has shows the replacement sign and is counted.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

const shared = h.useServerAndBrowser(test);

const names = [
  ['Latin with accents', 'Zoë Ångström-Núñez'],
  ['Greek and Cyrillic', 'Γιώργος Анастасия'],
  ['Arabic and Persian', 'محمد کوروش'],
  ['Hebrew', 'דוד לוי'],
  ['Devanagari', 'प्रिया'],
  ['Thai', 'สมชาย'],
  ['Chinese', '王小明'],
  ['Japanese', '山田太郎さん'],
  ['Korean', '김민준'],
  ['emoji with a skin tone', 'Ann 😀🎲🔥👍🏽'],
  ['emoji joined, a flag, a keycap', '👩‍💻 🇯🇵 1️⃣'],
];

test('every script of the sample names is drawn with no missing glyph', async () => {
  const context = await h.declinedAdsContext(shared.browser, { viewport: { width: 390, height: 844 },
                                                               hasTouch: true, isMobile: true });
  const page = await h.openGame(context, shared.server.url, 4);
  await h.ok(page, 'until menu 10');
  for (const [script, name] of names) {
    // A setup screen of its own each time: its fields start empty.
    await h.ok(page, 'press OptionButton1');
    await h.ok(page, 'press OptionButton3');
    const typed = await h.ok(page, `type NameInput1 ${name}`);
    assert.strictEqual(typed.text, name, script);
    await h.ok(page, 'wait 0.1');
    assert.strictEqual((await h.state(page)).missingGlyphs, 0, `${script}: ${name}`);
    await h.ok(page, 'press BackButton');
  }
  await h.ok(page, 'press OptionButton1');
  await h.ok(page, 'press OptionButton3');
  await h.ok(page, 'type NameInput2 Bo\u{E000}');
  await h.ok(page, 'wait 0.1');
  assert.strictEqual((await h.state(page)).missingGlyphs, 1, 'a private-use character');
  await h.screenshot(page, 'names');
  assert.deepStrictEqual(page.problems, []);
  await context.close();
});
