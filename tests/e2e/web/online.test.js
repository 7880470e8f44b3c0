// Two browser pages and the real server over https and wss (a throw-away certificate that
// the browser accepts by its key): a private online game by join code, played to the end
// through the pages' automation hooks (taps on the markers), each page stepping its own
// manual clock.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

const shared = h.useServerAndBrowser(test, { tls: true });

// A page whose player already declined personalised ads (no consent form, no ads).
async function player() {
  const context = await h.declinedAdsContext(shared.browser, { viewport: { width: 640, height: 360 } });
  const page = await h.openGame(context, shared.server.url, 48);
  await h.ok(page, 'until menu 10');
  await h.ok(page, 'press OptionButton1');
  await h.ok(page, 'press OptionButton4');
  return page;
}

test('a private game by join code over https and wss played to the end in two pages', async () => {
  assert.ok(shared.server.url.startsWith('https://') || process.env.BG_WEB_URL, shared.server.url);
  const host = await player();
  const guest = await player();
  await h.ok(host, 'type NameInput1 Hosta');
  await h.ok(host, 'press PlayButton');  // no code: a new private game
  await h.ok(host, 'until joincode 30');
  const code = (await h.state(host)).joinCode;
  assert.strictEqual(code.length, 6, code);

  await h.ok(guest, 'type NameInput1 Guido');
  await h.ok(guest, 'press JoinCodeInput');  // opens the keypad
  for (const c of code) await h.ok(guest, `press Key${c}`);
  await h.ok(guest, 'press KeyClose');
  await h.ok(guest, 'press PlayButton');
  await h.ok(host, 'until playing 30');
  await h.ok(guest, 'until playing 30');
  assert.strictEqual((await h.state(host)).isServer, true);
  assert.strictEqual((await h.state(guest)).isServer, false);

  // The page whose side is to move plays until the turn passes to the other one.
  let mover = host;
  const shots = new Set();
  for (let actions = 0; ; ++actions) {
    assert.ok(actions < 2000, 'the match does not end');
    const other = mover === host ? guest : host;
    const waited = await h.command(mover, 'until myturn,waiting,ended 60');
    h.trace(`action ${actions}: ${mover === host ? 'host' : 'guest'} ${JSON.stringify(waited)}`);
    assert.ok(!waited.error, JSON.stringify(waited));
    if (waited.met === 'ended') {
      await h.ok(other, 'until ended 30');
      break;
    }
    if (waited.met === 'waiting') {
      mover = other;
      continue;
    }
    const current = await h.state(mover);
    h.trace(`board ${JSON.stringify(current.board)}`);
    const name = mover === host ? 'host' : 'guest';
    if (!shots.has(name) && current.markers.destinations.length === 0 && current.markers.checkers.length > 0) {
      shots.add(name);
      const picture = await h.screenshot(mover, `online-${name}`);
      const marker = current.markers.checkers[0].screen;
      // Each page looks at its own checkers: white for the host, black for the guest.
      const brightness = picture.brightnessAround(marker.x, marker.y, 1);
      if (mover === host) assert.ok(brightness > 150, `the host's own checker: ${brightness}`);
      else assert.ok(brightness < 90, `the guest's own checker: ${brightness}`);
      assert.strictEqual(current.board.player1Turn, mover === host);
    }
    const choice = h.chooseTap(current, { race: true });
    assert.ok(choice, JSON.stringify(current));
    await h.ok(mover, choice.command);
  }
  assert.strictEqual(shots.size, 2);
  const hostEnd = await h.state(host);
  const guestEnd = await h.state(guest);
  assert.deepStrictEqual(hostEnd.board, guestEnd.board);
  assert.strictEqual(hostEnd.endText, guestEnd.endText);
  assert.ok(['Hosta wins', 'Guido wins'].includes(hostEnd.endText), hostEnd.endText);
  // The relay dealt every die; both pages check them all against its revealed seed.
  await h.ok(host, 'until verified 30');
  await h.ok(guest, 'until verified 30');
  assert.deepStrictEqual(host.problems, []);
  assert.deepStrictEqual(guest.problems, []);
});
