// Takes the screenshots of docs/screenshots/: every screen of the game at a phone held
// upright (390x844), a phone held sideways (844x390) and a desktop (1920x1080), in the
// window (under its own Xvfb) and in the browser build (Debian's chromium), both against a
// local backgammon-server. Every screen is reached by playing through the automation
// interface, the same tour on both platforms; online screens get a second, headless game as
// the opponent; a shorter tour in Arabic on the upright phone. Run through
// scripts/screenshots, which builds what it needs.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');

const root = path.resolve(__dirname, '..');
process.env.BG_WEB_SITE = process.env.BG_WEB_SITE || path.join(root, 'build/web/site');
process.env.BG_SERVER = process.env.BG_SERVER ||
  path.join(root, 'build/release/server/backgammon-server');
const h = require(path.join(root, 'tests/e2e/web/harness'));

const game = path.join(root, 'build/release/src/app/desktop/backgammon');
const assets = path.join(root, 'build/release/assets');
const out = process.env.BG_SCREENSHOTS || path.join(root, 'docs/screenshots');
// BG_SCREENSHOT_SIZES=WxH,WxH... takes the tour at other window sizes only.
const sizes = process.env.BG_SCREENSHOT_SIZES
  ? process.env.BG_SCREENSHOT_SIZES.split(',').map(size => size.split('x').map(Number))
  : [[390, 844], [844, 390], [1920, 1080]];

// A backgammon program on standard input and output: one command, one JSON answer.
function startProgram(args, env) {
  const child = spawn(game, args, { env: { ...process.env, ...env }, stdio: ['pipe', 'pipe', 'ignore'] });
  const answers = [];
  const waiting = [];
  readline.createInterface({ input: child.stdout }).on('line', line => {
    const next = waiting.shift();
    if (next) next(JSON.parse(line)); else answers.push(JSON.parse(line));
  });
  return {
    command: line => new Promise(resolve => {
      child.stdin.write(`${line}\n`);
      waiting.push(resolve);
    }),
    stop: () => new Promise(resolve => {
      child.on('exit', resolve);
      child.stdin.end('quit\n');
    }),
  };
}

// An Xvfb of its own, on the display number it reports.
function startDisplay() {
  return new Promise((resolve, reject) => {
    const child = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1920x1920x24', '-nolisten', 'tcp'],
                        { stdio: ['ignore', 'pipe', 'ignore'] });
    readline.createInterface({ input: child.stdout }).once('line', n => resolve({
      display: `:${n.trim()}`,
      stop: () => child.kill('SIGTERM'),
    }));
    child.on('error', reject);
  });
}

// A fresh device: its own preferences and state (the match it keeps) in a folder of its own.
function profile() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'bg-screenshots-'));
  return { XDG_CONFIG_HOME: folder, XDG_STATE_HOME: folder,
           XDG_DOCUMENTS_DIR: path.join(folder, 'Documents') };
}

// Turns a PNG screenshot into the small JPEG beside it (the textures' grain makes PNGs ten
// times larger) and removes the PNG.
function shrink(file) {
  const jpeg = file.replace(/\.png$/, '.jpg');
  return new Promise((resolve, reject) => {
    const child = spawn('convert', [file, '-quality', '80', jpeg], { stdio: 'ignore' });
    child.on('exit', code => {
      if (code !== 0) return reject(new Error(`convert ${file}: ${code}`));
      fs.unlinkSync(file);
      return resolve();
    });
  });
}

async function ok(player, line) {
  const answer = await player.command(line);
  if (!answer.ok) throw new Error(`'${line}' answered ${JSON.stringify(answer)}`);
  return answer;
}

async function state(player) {
  return (await ok(player, 'state')).state;
}

// Plays this side's moves until the match is over, the desktop tests' way.
async function playToTheEnd(player) {
  for (let taps = 0; taps < 2000; ++taps) {
    const waited = await ok(player, 'until myturn,ended 300');
    if (waited.met === 'ended') return;
    const choice = h.chooseTap(await state(player), { race: true });
    if (!choice) throw new Error('no marker to tap');
    await ok(player, choice.command);
  }
  throw new Error('the match does not end');
}

// Plays the moves of the match's players until the cube panel asks one of them, or the match
// is over (a Crawford game has no cube).
async function playUntilCube(player) {
  for (let taps = 0; taps < 2000; ++taps) {
    const waited = await ok(player, 'until myturn,cube,ended 300');
    if (waited.met !== 'myturn') return;
    const choice = h.chooseTap(await state(player));
    if (!choice) throw new Error('no marker to tap');
    await ok(player, choice.command);
  }
  throw new Error('the cube panel never asks');
}

// Waits for `condition`, closing the ad that may come first (one is shown when loaded).
async function pastTheAd(player, condition) {
  for (let i = 0; i < 30; ++i) {
    if ((await player.command(`until ${condition} 1`)).ok) return;
    if ((await state(player)).screen === 'ad') {
      await ok(player, 'until shown HouseAdCloseButton 15');
      await ok(player, 'press HouseAdCloseButton');
    }
  }
  throw new Error(`never ${condition}`);
}

// The opponent of the online screens: a small window of its own, which keeps playing its
// frames (and its connection) between commands.
function startOpponent(server, display) {
  return startProgram(['--automation', '--size', '320x180', '--assets', assets],
                      { DISPLAY: display, BACKGAMMON_SERVER: server, ...profile() });
}

// Carries out the commands in order; a line `keys CODE` presses the keypad's keys of CODE.
async function run(player, lines) {
  for (const line of lines) {
    if (line.startsWith('keys ')) {
      for (const key of line.slice(5)) await ok(player, `press Key${key}`);
    } else {
      await ok(player, line);
    }
  }
}

// Every screen, in an order play reaches them; `shot(name)` saves the screen as it is.
async function tour(player, shot, server, display) {
  await run(player, ['until shown ConsentAllowAdsButton 10']);
  await shot('consent');
  await run(player, ['press ConsentAllowAdsButton', 'until menu 10',
                     'wait 1']);  // the first ad loads meanwhile
  await shot('menu');
  if ((await state(player)).buttons.some(b => b.name === 'PrivacyOptionsButton')) {
    await run(player, ['press PrivacyOptionsButton', 'until shown ConsentAllowAdsButton 5']);
    await shot('privacy-options');
    await run(player, ['press ConsentAllowAdsButton', 'until menu 5']);
  }
  await run(player, ['press SettingsButton', 'until screen settings 5']);
  await shot('settings');
  await run(player, ['press SettingsBackButton', 'press HowToPlayButton', 'press HowToPlayNextButton',
                     'press HowToPlayNextButton', 'press HowToPlayNextButton']);
  await shot('how-to-play');
  await run(player, ['press HowToPlayBackButton', 'until menu 5']);

  await run(player, ['press OptionButton1']);
  await shot('two-player-choice');
  await run(player, ['press OptionButton4', 'press JoinCodeInput', 'keys K7P']);
  await shot('keypad');
  await run(player, ['press KeyClose', 'press BackButton']);

  // A code nobody made: the message screen.
  await run(player, ['press OptionButton1', 'press OptionButton4', 'press JoinCodeInput', 'keys ZZZZZZ',
                     'press KeyClose', 'press PlayButton', 'until screen message 600']);
  await shot('message');
  await run(player, ['press BackButton', 'press OptionButton2', 'press PlayButton', 'until screen connecting 5',
                     'wait 1']);
  await shot('connecting');
  await run(player, ['press BackButton']);

  // Against the strong computer, to the end, with a hint on the way.
  await run(player, ['press OptionButton0', 'type NameInput1 Ann', 'press LevelStrongButton']);
  await shot('setup');
  await run(player, ['press PlayButton', 'until shown HouseAdCloseButton 15']);
  await shot('ad');
  await run(player, ['press HouseAdCloseButton', 'until myturn 60', 'wait 2']);  // the cup and name plate are gone
  await shot('match');
  await run(player, ['press ViewButton', 'until myturn 5', 'wait 1']);
  await shot('match-view-1');
  await run(player, ['press HintButton', 'wait 0.5']);
  await shot('match-hint');
  // A move of the turn played: the undo button beside the hint (after a move that leaves
  // dice, or in the change of turn's pause after the last one).
  // A tap may only select a checker: taps until a move has been made (through the
  // computer's turn when the undo's moment has passed).
  for (let taps = 0; ; ++taps) {
    if (taps > 12) throw new Error('no move of the turn to undo');
    const choice = h.chooseTap(await state(player));
    await ok(player, choice ? choice.command : 'until myturn 60');
    if ((await player.command('until shown UndoButton 2')).ok) break;
  }
  await run(player, ['wait 0.3']);
  await shot('match-undo');
  await playToTheEnd(player);
  await run(player, ['wait 1.5']);
  await shot('match-over');
  // Its review: the first of the biggest mistakes on the board, then the rating.
  await run(player, ['press ReviewButton', 'until shown ReviewNextButton 60', 'wait 0.3']);
  await shot('review');
  await run(player, ['press ReviewNextButton', 'press ReviewNextButton', 'press ReviewNextButton',
                     'wait 0.3']);
  await shot('review-summary');
  await run(player, ['press ReviewCloseButton', 'wait 0.3']);
  await run(player, ['press BackButton']);
  await pastTheAd(player, 'menu');

  // Two players on this device in a match to 3 points: view 1, the second name turned to the
  // far side, each side's score in its pip plate; the cube panel (double or roll, take or
  // pass), the card between two games after a pass; then doubles taken until the cube is at 4
  // (the first taken: the cube on the taker's side) and the next passed: the match's end
  // with its score, saved.
  await run(player, ['press OptionButton1', 'press OptionButton3', 'type NameInput2 Bo', 'press LengthButton3']);
  await shot('setup-two-players');
  await run(player, ['press PlayButton']);
  await pastTheAd(player, 'playing');
  await run(player, ['until myturn 60', 'wait 2']);  // the name plate is gone
  await shot('two-players');
  await playUntilCube(player);
  await shot('match-cube');
  await run(player, ['press DoubleButton', 'until shown TakeButton 5']);
  await shot('match-take');
  await run(player, ['press PassButton', 'until screen game-over 5', 'wait 1']);
  await shot('between-games');
  for (let offers = 0; (await state(player)).screen !== 'match-over'; ++offers) {
    if (offers > 20) throw new Error('the match to 3 does not end');
    await playUntilCube(player);
    const { screen, match } = await state(player);
    if (screen !== 'cube') continue;
    const cube = match.cube.value;
    await run(player, ['press DoubleButton', 'until shown PassButton 5',
                       cube >= 4 ? 'press PassButton' : 'press TakeButton', 'wait 1.5']);
    if (cube === 1) await shot('match-cube-taken');  // the cube at 2 on the taker's side
  }
  await run(player, ['until shown ExportButton 5', 'press ExportButton', 'wait 0.5']);
  await shot('match-play-over');
  await run(player, ['press BackButton']);
  await pastTheAd(player, 'menu');

  // Online by join code against a second game: the code, the match with emojis, and the
  // opponent leaving.
  const opponent = startOpponent(server, display);
  try {
    await run(opponent, ['until shown ConsentNoAdsButton 10', 'press ConsentNoAdsButton', 'until menu 10',
                         'press OptionButton1', 'press OptionButton4', 'type NameInput1 Guido']);
    await run(player, ['press OptionButton1', 'press OptionButton4', 'press LengthButton1', 'press PlayButton',
                       'until joincode 600']);
    await shot('join-code');
    const code = (await state(player)).joinCode;
    await run(opponent, ['press JoinCodeInput', `keys ${code}`, 'press KeyClose', 'press PlayButton',
                         'until shown EmojiButton0 600']);
    await run(player, ['until shown EmojiButton0 600']);
    await run(opponent, ['press EmojiButton0', 'press EmojiButton4']);
    await run(player, ['press EmojiButton0', 'wait 0.5']);
    await shot('online');
    await run(player, ['press EmojiButton0']);
  } finally {
    await opponent.stop();
  }
  await run(player, ['until ended 600', 'wait 1']);
  await shot('opponent-left');
  await run(player, ['press BackButton']);
  await pastTheAd(player, 'menu');
}

// The Arabic screens of a phone held upright: the menu, the settings, the setup with a name
// in Arabic and emoji, the match.
async function arabicTour(player, shot) {
  await run(player, ['until shown ConsentAllowAdsButton 10', 'press ConsentAllowAdsButton', 'until menu 10',
                     'wait 1']);
  await shot('ar-menu');
  await run(player, ['press SettingsButton', 'until screen settings 5']);
  await shot('ar-settings');
  await run(player, ['press SettingsBackButton', 'press OptionButton1', 'press OptionButton3',
                     'type NameInput1 ليلى 🎲', 'type NameInput2 山田 👍🏽']);
  await shot('ar-setup');
  await run(player, ['press PlayButton']);
  await pastTheAd(player, 'playing');
  await run(player, ['until myturn 60', 'wait 2']);
  await shot('ar-match');
  await run(player, ['press BackButton']);
}

async function windowScreens(server, [width, height]) {
  const display = await startDisplay();
  const player = startProgram(
    ['--automation', '--size', `${width}x${height}`, '--step', '0.1', '--assets', assets],
    { DISPLAY: display.display, ...profile(), BACKGAMMON_SERVER: server,
      BG_PRIVACY_OPTIONS_REQUIRED: 'true', BG_HOUSE_AD_CLOSE_DELAY_SECONDS: '0.5' });
  try {
    await tour(player, async name => {
      const file = path.join(out, `window-${width}x${height}-${name}.png`);
      await ok(player, `screenshot ${file}`);
      await shrink(file);
    }, server, display.display);
  } finally {
    await player.stop();
    display.stop();
  }
}

async function browserScreens(server, browser, [width, height]) {
  const phone = width < 1000;
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1,
                                             hasTouch: phone, isMobile: phone });
  const page = await h.openGame(context, server, 6);
  const player = { command: async line => h.command(page, line) };
  const display = await startDisplay();
  try {
    await tour(player, async name => {
      const file = path.join(out, `browser-${width}x${height}-${name}.png`);
      await h.ok(page, 'wait 0.1');  // a frame drawn after the last command
      await page.screenshot({ path: file });
      await shrink(file);
    }, server.replace(/\/$/, ''), display.display);
  } finally {
    await context.close();
    display.stop();
  }
}

async function arabicWindow(server, [width, height]) {
  const display = await startDisplay();
  const player = startProgram(
    ['--automation', '--size', `${width}x${height}`, '--step', '0.1', '--assets', assets],
    { DISPLAY: display.display, ...profile(), BACKGAMMON_SERVER: server, LANG: 'ar_EG.UTF-8',
      LANGUAGE: 'ar', BG_HOUSE_AD_CLOSE_DELAY_SECONDS: '0.5' });
  try {
    await arabicTour(player, async name => {
      const file = path.join(out, `window-${width}x${height}-${name}.png`);
      await ok(player, `screenshot ${file}`);
      await shrink(file);
    });
  } finally {
    await player.stop();
    display.stop();
  }
}

async function arabicBrowser(server, browser, [width, height]) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1,
                                             hasTouch: true, isMobile: true, locale: 'ar-EG' });
  const page = await h.openGame(context, server, 6);
  const player = { command: async line => h.command(page, line) };
  try {
    await arabicTour(player, async name => {
      const file = path.join(out, `browser-${width}x${height}-${name}.png`);
      await h.ok(page, 'wait 0.1');
      await page.screenshot({ path: file });
      await shrink(file);
    });
  } finally {
    await context.close();
  }
}

(async () => {
  fs.mkdirSync(out, { recursive: true });
  const server = await h.startServer();
  const address = server.url.replace(/\/$/, '');
  const browser = await h.launchBrowser();
  try {
    for (const size of sizes) {
      process.stdout.write(`window ${size.join('x')}\n`);
      await windowScreens(address, size);
      process.stdout.write(`browser ${size.join('x')}\n`);
      await browserScreens(server.url, browser, size);
    }
    if (sizes.some(([width, height]) => width === 390 && height === 844)) {
      process.stdout.write('arabic 390x844\n');
      await arabicWindow(address, [390, 844]);
      await arabicBrowser(server.url, browser, [390, 844]);
    }
  } finally {
    await browser.close();
    await server.stop();
  }
})().catch(error => {
  process.stderr.write(`screenshots: ${error.stack || error}\n`);
  process.exit(1);
});
