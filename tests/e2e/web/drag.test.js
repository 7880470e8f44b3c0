// Drag to move in the browser: a checker dragged with the mouse, and one with a finger, to a
// marked destination plays that move; tapping still selects as before.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

const shared = h.useServerAndBrowser(test);

// Selects the first movable checker by a tap and returns its marker's and its first
// destination's screen points.
async function chosenMove(page) {
  const before = await h.state(page);
  const from = before.validMoves[0].checkerIndex;
  await h.ok(page, `tap checker ${from}`);
  const after = await h.state(page);
  const checker = after.markers.checkers.find(m => m.point === from);
  const destination = after.markers.destinations[0];
  assert.ok(checker && checker.selected && destination, JSON.stringify(after.markers));
  return { from, to: destination.point, start: checker.screen, end: destination.screen,
           points: after.board.points };
}

function steps(start, end, count) {
  return Array.from({ length: count }, (_, i) => ({
    x: start.x + (end.x - start.x) * (i + 1) / count, y: start.y + (end.y - start.y) * (i + 1) / count,
  }));
}

test('a checker dragged by mouse or finger to a marked point plays that move', async () => {
  const context = await h.declinedAdsContext(shared.browser, { viewport: { width: 844, height: 390 },
                                                               hasTouch: true });
  const page = await h.openGame(context, shared.server.url, 4);
  await h.ok(page, 'until menu 10');
  await h.ok(page, 'press OptionButton0');
  await h.ok(page, 'press PlayButton');
  await h.ok(page, 'until myturn 120');

  const byMouse = await chosenMove(page);
  await page.mouse.move(byMouse.start.x, byMouse.start.y);
  await page.mouse.down();
  for (const p of steps(byMouse.start, byMouse.end, 8)) await page.mouse.move(p.x, p.y);
  await page.mouse.up();
  await h.ok(page, 'until myturn,waiting 30');
  let state = await h.state(page);
  assert.strictEqual(state.board.points[byMouse.from], byMouse.points[byMouse.from] - 1, 'the mouse drag played');

  if (state.myTurn && state.validMoves.length > 0 && state.validMoves[0].moveType === 0) {
    const byFinger = await chosenMove(page);
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(p => ({ x: p.x, y: p.y, id: 0 })),
    });
    await touch('touchStart', [byFinger.start]);
    for (const p of steps(byFinger.start, byFinger.end, 8)) await touch('touchMove', [p]);
    await touch('touchEnd', []);
    await h.ok(page, 'until myturn,waiting 30');
    state = await h.state(page);
    assert.strictEqual(state.board.points[byFinger.from], byFinger.points[byFinger.from] - 1,
                       'the finger drag played');
  }
  assert.deepStrictEqual(page.problems, []);
  await context.close();
});
