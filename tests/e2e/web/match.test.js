// The game in a phone's browser: the page loads, the menu is drawn, and a whole match
// against the computer is played by tapping the screen with touch events, the automation
// hook only reading the state and waiting; each stage's screenshot is checked from pixels.
// On the way the phone is turned upright and back: every button lies on the screen and is
// a finger's width, and every marked checker can be reached, held either way.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

const shared = h.useServerAndBrowser(test);

// A drawn scene has many colours and no large blank area.
function assertDrawn(picture, what) {
  assert.ok(picture.colourCount() > 40, `${what}: only ${picture.colourCount()} colours`);
  const black = picture.share((r, g, b) => r + g + b < 15);
  assert.ok(black < 0.5, `${what}: ${Math.round(black * 100)}% black`);
}

async function tap(page, point) {
  await page.touchscreen.tap(point.x, point.y);
}

// Turns the phone upright and back, checking what the screen shows both ways.
async function assertFitsHeldEitherWay(page, what) {
  const upright = { width: h.phone.viewport.height, height: h.phone.viewport.width };
  for (const viewport of [upright, h.phone.viewport]) {
    await page.setViewportSize(viewport);
    await h.ok(page, 'wait 0.1');  // the canvas follows in the next frame
    const current = await h.state(page);
    const where = `${what} at ${viewport.width}x${viewport.height}`;
    const ratio = 3;
    assert.deepStrictEqual(current.screenSize, { width: viewport.width * ratio, height: viewport.height * ratio },
                           `${where}: the canvas follows the viewport`);
    const inside = (x, y) => x >= -0.5 && y >= -0.5 && x <= current.screenSize.width + 0.5 &&
                             y <= current.screenSize.height + 0.5;
    assert.ok(current.buttons.length > 0, `${where}: no button`);
    for (const { name, rect } of current.buttons) {
      assert.ok(inside(rect.x, rect.y) && inside(rect.x + rect.width, rect.y + rect.height),
                `${where}: ${name} leaves the screen`);
      assert.ok(Math.min(rect.width, rect.height) / ratio >= 44 - 0.01, `${where}: ${name} is too small`);
    }
    for (const marker of current.markers.checkers) {
      assert.ok(marker.screen && inside(marker.screen.x, marker.screen.y),
                `${where}: the marker on point ${marker.point} cannot be tapped`);
    }
  }
}

test('a match against the computer played to the end by touch', async () => {
  const context = await shared.browser.newContext(h.phone);
  const page = await h.openGame(context, shared.server.url, 60);
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  assert.strictEqual(ratio, 3);
  const size = await page.evaluate(() => [document.getElementById('canvas').width,
                                          document.getElementById('canvas').height]);
  assert.deepStrictEqual(size, [844 * 3, 390 * 3], 'the canvas follows the device pixels');

  // First start: the consent form, answered by a tap.
  await h.ok(page, 'until shown ConsentNoAdsButton 10');
  let current = await h.state(page);
  assert.deepStrictEqual(current.screenSize, { width: 844 * 3, height: 390 * 3 });
  await tap(page, h.buttonPoint(current, 'ConsentNoAdsButton', ratio));
  await h.ok(page, 'until menu 10');
  assertDrawn(await h.screenshot(page, 'phone-menu'), 'the menu');
  await assertFitsHeldEitherWay(page, 'the menu');

  current = await h.state(page);
  await tap(page, h.buttonPoint(current, 'OptionButton0', ratio));
  await h.ok(page, 'until shown NameInput1 5');
  // The name field opens the on-screen keyboard: the hidden input takes the focus.
  current = await h.state(page);
  await tap(page, h.buttonPoint(current, 'NameInput1', ratio));
  await page.waitForFunction(() => document.activeElement.id === 'keyboard');
  await page.keyboard.type('Ann');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.activeElement.id !== 'keyboard');
  await h.ok(page, 'until shown PlayButton 5');
  await assertFitsHeldEitherWay(page, 'the setup screen');
  current = await h.state(page);
  await tap(page, h.buttonPoint(current, 'PlayButton', ratio));
  // Before the match, an ad may come; it closes by its button.
  if ((await h.command(page, 'until playing 5')).error && (await h.state(page)).screen === 'ad') {
    await h.ok(page, 'until shown HouseAdCloseButton 15');
    await tap(page, h.buttonPoint(await h.state(page), 'HouseAdCloseButton', ratio));
  }
  await h.ok(page, 'until playing 10');
  await h.ok(page, 'until myturn,ended 60');
  assert.deepStrictEqual((await h.state(page)).names, ['Ann', 'Computer']);
  await assertFitsHeldEitherWay(page, 'the match');

  let shotMidMatch = false;
  for (let taps = 0; ; ++taps) {
    assert.ok(taps < 600, 'the match does not end');
    const waited = await h.command(page, 'until myturn,ended 180');
    assert.ok(!waited.error, JSON.stringify(waited));
    if (waited.met === 'ended') break;
    current = await h.state(page);
    if (!shotMidMatch && taps > 20 && current.markers.destinations.length === 0 &&
        current.markers.checkers.length > 0) {
      shotMidMatch = true;
      const picture = await h.screenshot(page, 'phone-match');
      assertDrawn(picture, 'the match');
      const marker = current.markers.checkers[0].screen;
      // A white checker lies under its marker (the screenshot has the device's pixels).
      assert.ok(picture.brightnessAround(marker.x, marker.y, 1) > 150,
                'a white checker under the marker');
    }
    const choice = h.chooseTap(current);
    assert.ok(choice, `no marker to tap: ${JSON.stringify(current)}`);
    await tap(page, { x: choice.x / ratio, y: choice.y / ratio });
    await h.command(page, choice.kind === 'checker' ? 'until choosing 2' : 'wait 0.1');
  }
  assert.ok(shotMidMatch);
  const end = await h.state(page);
  assert.strictEqual(end.screen, 'match-over');
  assert.strictEqual(end.endText, end.board.off[0] === 15 ? 'Ann wins' : 'Computer wins');
  await h.ok(page, 'wait 1');
  const over = await h.screenshot(page, 'phone-end');
  assertDrawn(over, 'the end screen');
  // The end text is drawn in gold in the upper half.
  assert.ok(over.share((r, g, b) => r > 200 && g > 170 && b < 160,
                       { x: 0, y: 0, width: over.width, height: over.height / 2 }) > 0.001,
            'the gold end text');
  assert.deepStrictEqual(page.problems, []);
  await context.close();
});
