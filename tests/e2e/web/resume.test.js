// The page reloaded mid-match, in the middle of a checker's flight: the match is back as it
// was kept before the move (the board, the dice, whose turn, the names), from the page's
// storage, and plays on; leaving it with the back button leaves nothing to come back to.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

const shared = h.useServerAndBrowser(test);

const kSaveKey = 'backgammon.save.match';

// What a reload must bring back of a state.
function kept(current) {
  return { board: current.board, dice: current.dice, diceLeft: current.diceLeft,
           names: current.names, firstRoll: current.firstRoll, gameOption: current.gameOption };
}

// Reloads the page, with `steps` game steps a browser frame from then on when given.
async function reload(page, steps) {
  const address = new URL(page.url());
  if (steps) address.searchParams.set('steps', String(steps));
  await page.goto(address.toString());
  await page.waitForFunction(() => window.backgammonFrames > 0 && window.backgammonAutomation,
                             null, { timeout: 60000 });
}

test('a reload during a flight comes back to the match as it was before the move', async () => {
  const context = await h.declinedAdsContext(shared.browser, { viewport: { width: 844, height: 390 } });
  const page = await h.openGame(context, shared.server.url, 30);
  await h.ok(page, 'until menu 10');
  await h.ok(page, 'press OptionButton1');
  await h.ok(page, 'press OptionButton3');
  await h.ok(page, 'type NameInput1 Zoë');
  await h.ok(page, 'type NameInput2 Ben');
  await h.ok(page, 'press PlayButton');
  await h.ok(page, 'until myturn 120');
  // From here one step a browser frame, so that a flight lasts many frames and the reload
  // below comes while the checker is still on its way, however busy the machine.
  await reload(page, 1);
  await h.ok(page, 'until myturn 30');

  const before = await h.state(page);
  const checker = h.chooseTap(before);
  await h.ok(page, checker.command);
  const destination = h.chooseTap(await h.state(page));
  await h.ok(page, destination.command);  // the checker is on its way...
  await reload(page, 30);                   // ...when the page goes

  await h.ok(page, 'until playing 10');
  const back = await h.state(page);
  assert.deepStrictEqual(kept(back), kept(before));
  assert.strictEqual(back.screen, 'match');
  assert.ok(back.myTurn, 'the person to move chooses again');
  assert.deepStrictEqual(page.problems, []);

  // It plays on: the same move again, then the menu, and nothing is kept any more.
  await h.ok(page, checker.command);
  await h.ok(page, destination.command);
  await h.ok(page, 'until myturn,waiting 60');
  assert.notDeepStrictEqual((await h.state(page)).board, before.board);
  assert.ok(await page.evaluate(key => window.localStorage.getItem(key) !== null, kSaveKey));
  await h.ok(page, 'until shown BackButton 30');
  await h.ok(page, 'press BackButton');
  assert.strictEqual(await page.evaluate(key => window.localStorage.getItem(key), kSaveKey), null);
  await reload(page);
  await h.ok(page, 'until menu 10');
  assert.strictEqual((await h.state(page)).playing, false);
  await context.close();
});
