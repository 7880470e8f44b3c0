// Installable and offline: the page has a manifest and a service worker; once the game was
// loaded, it loads again without a network and a match against the computer starts.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

const shared = h.useServerAndBrowser(test);

test('a match against the computer starts offline after one visit', async () => {
  const context = await h.declinedAdsContext(shared.browser, { viewport: { width: 640, height: 360 } });
  let page = await h.openGame(context, shared.server.url, 4);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    return (await fetch(link.href)).json();
  });
  assert.strictEqual(manifest.display, 'fullscreen');
  assert.ok(manifest.icons.length > 0);
  // The service worker has the game's files once it is active.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => (await caches.keys()).length === 1);

  await context.setOffline(true);
  await page.close();
  page = await h.openGame(context, shared.server.url, 4);
  await h.ok(page, 'until menu 10');
  await h.ok(page, 'press OptionButton0');
  await h.ok(page, 'until shown PlayButton 5');
  await h.ok(page, 'press PlayButton');
  await h.ok(page, 'until playing 15');
  await h.ok(page, 'until myturn,ended 60');
  assert.strictEqual((await h.state(page)).screen, 'match');
  assert.deepStrictEqual(page.problems.filter(p => !p.includes('ERR_INTERNET_DISCONNECTED')), []);
  await context.close();
});
