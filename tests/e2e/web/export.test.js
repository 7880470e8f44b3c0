// A match to 3 points between two players on one phone, in the browser: doubles taken
// until the cube is at 4 and the next one passed end the match, and the save button of
// its end screen downloads the match file, named in the notice, that backgammon programs
// import.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const h = require('./harness');

const shared = h.useServerAndBrowser(test);

// Plays the markers' moves until the cube panel asks, or the match is over.
async function playUntilCube(page) {
  for (let taps = 0; taps < 3000; ++taps) {
    const waited = await h.ok(page, 'until myturn,cube,ended 300');
    if (waited.met !== 'myturn') return;
    const choice = h.chooseTap(await h.state(page), { race: true });
    assert.ok(choice, 'no marker to tap');
    await h.ok(page, choice.command);
  }
  throw new Error('the cube panel never asks');
}

test('the end screen of a match saves its file as a download', async () => {
  const context = await h.declinedAdsContext(shared.browser, { ...h.phone, acceptDownloads: true });
  const page = await h.openGame(context, shared.server.url, 30);
  await h.ok(page, 'until menu 10');
  for (const line of ['press OptionButton1', 'press OptionButton3', 'type NameInput1 Ann',
                      'type NameInput2 Bo', 'press LengthButton3', 'press PlayButton']) {
    await h.ok(page, line);
  }
  let offers = 0;
  for (let turns = 0; (await h.state(page)).screen !== 'match-over'; ++turns) {
    assert.ok(turns < 40, 'the match to 3 does not end');
    await playUntilCube(page);
    const { screen, match } = await h.state(page);
    if (screen !== 'cube') continue;
    ++offers;
    await h.ok(page, 'press DoubleButton');
    await h.ok(page, 'until shown PassButton 5');
    await h.ok(page, match.cube.value >= 4 ? 'press PassButton' : 'press TakeButton');
  }
  const end = await h.state(page);
  assert.ok(offers >= 1, 'no double was offered');

  await h.ok(page, 'until shown ExportButton 5');
  const [download] = await Promise.all([page.waitForEvent('download'), h.ok(page, 'press ExportButton')]);
  assert.match(download.suggestedFilename(), /^backgammon-match.*\.mat$/);
  const text = fs.readFileSync(await download.path(), 'utf8');
  assert.match(text, /^ 3 point match\n/);
  assert.match(text, /\n Game 1\n Ann : 0 +Bo : 0\n/);
  assert.match(text, /Doubles => 2/);
  assert.match(text, /Takes/);
  const winner = end.match.winner;
  const points = end.match.score[winner];
  assert.ok(points >= 3, `the winner has ${points}`);
  const games = [...text.matchAll(/Wins (\d+) points?/g)].map(found => Number(found[1]));
  assert.strictEqual(games.reduce((sum, won) => sum + won, 0), end.match.score[0] + end.match.score[1]);
  await h.ok(page, 'wait 0.2');
  const notice = (await h.state(page)).match.exportNotice;
  assert.ok(notice.includes(download.suggestedFilename()), `the notice says ${notice}`);
  assert.deepStrictEqual(page.problems, []);
  await context.close();
});
