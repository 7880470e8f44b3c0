// The stored names, the sound setting and the computer's level survive a reload of the page
// (localStorage), and a page whose stored preferences are unreadable starts afresh instead of
// failing.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

const shared = h.useServerAndBrowser(test);

// The pixels of a shown button's picture (the page is 1:1, so canvas = CSS pixels).
async function buttonPixels(page, name) {
  const current = await h.state(page);
  const point = h.buttonPoint(current, name, 1);
  const picture = await h.screenshot(page, `button-${name}`);
  const box = { x: Math.round(point.x) - 12, y: Math.round(point.y) - 12, width: 24, height: 24 };
  const pixels = [];
  for (let y = box.y; y < box.y + box.height; ++y) {
    for (let x = box.x; x < box.x + box.width; ++x) pixels.push(...picture.at(x, y));
  }
  return pixels;
}

function difference(a, b) {
  let sum = 0;
  for (let i = 0; i < a.length; ++i) sum += Math.abs(a[i] - b[i]);
  return sum / a.length;
}

test('names, the sound setting and the computer\'s level survive a reload', async () => {
  const context = await shared.browser.newContext({ viewport: { width: 640, height: 360 } });
  const page = await h.openGame(context, shared.server.url, 4);
  await h.ok(page, 'until shown ConsentNoAdsButton 10');
  await h.ok(page, 'press ConsentNoAdsButton');
  await h.ok(page, 'until menu 10');
  await h.ok(page, 'wait 1');
  const soundOn = await buttonPixels(page, 'AudioButton');
  await h.ok(page, 'press AudioButton');  // sound off
  await h.ok(page, 'wait 0.5');
  const soundOff = await buttonPixels(page, 'AudioButton');
  assert.ok(difference(soundOn, soundOff) > 5, 'the sound button shows the change');
  await h.ok(page, 'press OptionButton0');
  await h.ok(page, 'press LevelStrongButton');
  await h.ok(page, 'press BackButton');
  await h.ok(page, 'press OptionButton1');
  await h.ok(page, 'press OptionButton3');  // two players on this device: both names
  await h.ok(page, 'type NameInput1 Ann');
  await h.ok(page, 'type NameInput2 Bob');
  await h.ok(page, 'press PlayButton');  // the names are kept when the match starts
  await h.ok(page, 'until playing 15');
  await h.ok(page, 'until shown BackButton 60');
  await h.ok(page, 'press BackButton');  // left: the reload starts at the menu, not in it
  await h.ok(page, 'until menu 15');

  await page.reload();
  await page.waitForFunction(() => window.backgammonFrames > 0 && window.backgammonAutomation);
  await h.ok(page, 'until menu 10');  // the consent was kept too: no form
  assert.strictEqual((await h.state(page)).computerLevel, 'strong');
  await h.ok(page, 'wait 1');
  const reloaded = await buttonPixels(page, 'AudioButton');
  assert.ok(difference(reloaded, soundOff) < 2, 'still the sound-off picture after the reload');
  // The stored names are in the fields again and become the players' names.
  await h.ok(page, 'press OptionButton1');
  await h.ok(page, 'press OptionButton3');
  await h.ok(page, 'until shown PlayButton 5');
  await h.ok(page, 'press PlayButton');
  await h.ok(page, 'until playing 15');
  assert.deepStrictEqual((await h.state(page)).names, ['Ann', 'Bob']);
  assert.deepStrictEqual(page.problems, []);
  await context.close();
});

test('unreadable stored preferences start afresh', async () => {
  const context = await shared.browser.newContext({ viewport: { width: 640, height: 360 } });
  await context.addInitScript(() => window.localStorage.setItem('backgammon.preferences', '{"broken'));
  const page = await h.openGame(context, shared.server.url);
  await h.ok(page, 'until shown ConsentNoAdsButton 10');  // a first start
  assert.ok(page.problems.some(p => p.includes('unreadable')), page.problems.join('\n'));
  await context.close();
});
