// Touch input: only the first finger taps; a second finger on a button while the first
// rests elsewhere presses nothing, and the first finger's tap works with a second one down.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

const shared = h.useServerAndBrowser(test);

test('only the first finger taps', async () => {
  const context = await shared.browser.newContext({ viewport: { width: 640, height: 360 }, hasTouch: true });
  const page = await h.openGame(context, shared.server.url, 4);
  const cdp = await context.newCDPSession(page);
  // Each call lists the fingers down after it; the browser derives the changed ones.
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id })),
  });
  await h.ok(page, 'until shown ConsentNoAdsButton 10');
  const button = h.buttonPoint(await h.state(page), 'ConsentNoAdsButton', 1);
  const empty = [20, 340];

  // First finger on an empty place, the second on the button; both lift.
  await touch('touchStart', [empty]);
  await touch('touchMove', [empty, [button.x, button.y]]);
  await touch('touchMove', [empty]);  // the second finger lifts
  await touch('touchEnd', []);
  await h.ok(page, 'wait 0.5');
  assert.strictEqual((await h.state(page)).screen, 'consent', 'the second finger pressed nothing');

  // First finger on the button, a second one elsewhere comes and goes meanwhile.
  await touch('touchStart', [[button.x, button.y]]);
  await touch('touchMove', [[button.x, button.y], empty]);
  await touch('touchMove', [[button.x, button.y]]);
  await touch('touchEnd', []);
  await h.ok(page, 'until menu 10');
  assert.deepStrictEqual(page.problems, []);
  await context.close();
});
