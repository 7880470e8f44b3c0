// The stored names and the sound setting survive a reload of the page (localStorage), and
// a page whose stored preferences are unreadable starts afresh instead of failing.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

let server, browser;
test.before(async () => {
  server = await h.startServer();
  browser = await h.launchBrowser();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

async function nameFields(page) {
  const current = await h.state(page);
  return current;
}

test('names and the sound setting survive a reload', async () => {
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  let page = await h.openGame(context, server.url);
  await h.ok(page, 'until shown ConsentNoAdsButton 10');
  await h.ok(page, 'press ConsentNoAdsButton');
  await h.ok(page, 'until menu 10');
  const soundBefore = await page.evaluate(() => JSON.parse(localStorage.getItem('backgammon.preferences') || '{}'));
  await h.ok(page, 'press AudioButton');  // sound off
  await h.ok(page, 'press OptionButton1');
  await h.ok(page, 'press OptionButton3');  // two players on this device: both names
  await h.ok(page, 'type NameInput1 Ann');
  await h.ok(page, 'type NameInput2 Bob');
  await h.ok(page, 'press BackButton');
  await h.ok(page, 'until menu 10');
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('backgammon.preferences')));

  await page.reload();
  await page.waitForFunction(() => window.backgammonFrames > 0 && window.backgammonAutomation);
  await h.ok(page, 'until menu 10');  // the consent was kept too: no form
  const reloaded = await page.evaluate(() => JSON.parse(localStorage.getItem('backgammon.preferences')));
  assert.deepStrictEqual(reloaded, stored);
  assert.notDeepStrictEqual(stored, soundBefore, 'the sound setting was stored');
  const menu = await h.state(page);
  const audio = menu.buttons.find(b => b.name === 'AudioButton');
  assert.ok(audio, 'the sound button is shown');
  await h.ok(page, 'press OptionButton1');
  await h.ok(page, 'press OptionButton3');
  await h.ok(page, 'until shown NameInput2 5');
  const setup = await h.state(page);
  assert.deepStrictEqual(setup.names.slice(0, 2), ['Ann', 'Bob']);
  await context.close();
});

test('unreadable stored preferences start afresh', async () => {
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  await context.addInitScript(() => window.localStorage.setItem('backgammon.preferences', '{"broken'));
  const page = await h.openGame(context, server.url);
  await h.ok(page, 'until shown ConsentNoAdsButton 10');  // a first start
  assert.ok(page.problems.some(p => p.includes('unreadable')), page.problems.join('\n'));
  await context.close();
});
