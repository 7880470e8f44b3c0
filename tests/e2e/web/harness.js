// Shared pieces of the browser tests: the real server on loopback serving the built game,
// Debian's chromium through playwright-core, the page's automation hook, screenshots.
//
// Environment: BG_WEB_SITE (the built site folder), BG_SERVER (backgammon-server),
// BG_CHROMIUM (default /usr/bin/chromium), BG_WEB_ARTIFACTS (where screenshots go);
// BG_WEB_URL instead runs the tests against a game already served there.
'use strict';
const { execFileSync, spawn } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const readline = require('readline');
const { chromium } = require('playwright-core');
const { decode } = require('./Png');

const site = process.env.BG_WEB_SITE;
const serverProgram = process.env.BG_SERVER;
const artifacts = process.env.BG_WEB_ARTIFACTS || fs.mkdtempSync('/tmp/bg-web-');
fs.mkdirSync(artifacts, { recursive: true });

// A throw-away certificate for 127.0.0.1 made with openssl; `spki` is the base64 SHA-256 of
// its public key, the one certificate chromium is told to accept.
function makeCertificate() {
  const dir = fs.mkdtempSync('/tmp/bg-web-tls-');
  const cert = path.join(dir, 'cert.pem'), key = path.join(dir, 'key.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1',
                           '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1',
                           '-keyout', key, '-out', cert], { stdio: 'ignore' });
  const publicKey = new crypto.X509Certificate(fs.readFileSync(cert)).publicKey;
  const spki = crypto.createHash('sha256')
    .update(publicKey.export({ type: 'spki', format: 'der' })).digest('base64');
  return { dir, cert, key, spki };
}

// Starts backgammon-server on a free loopback port, with `tls` over https and wss only;
// resolves with its address (and the certificate's `spki` for launchBrowser).
async function startServer({ tls = false } = {}) {
  if (process.env.BG_WEB_URL) return { url: process.env.BG_WEB_URL, log: [], stop: async () => {} };
  if (!site || !serverProgram) throw new Error('set BG_WEB_SITE and BG_SERVER');
  const certificate = tls ? makeCertificate() : null;
  const args = ['--address', '127.0.0.1', '--port', '0', '--threads', '1', '--store', 'memory',
                '--web-root', site];
  if (certificate) args.push('--tls-cert', certificate.cert, '--tls-key', certificate.key);
  const child = spawn(serverProgram, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  const log = [];
  const port = await new Promise((resolve, reject) => {
    const lines = readline.createInterface({ input: child.stdout });
    const errors = readline.createInterface({ input: child.stderr });
    const seen = line => {
      log.push(line);
      const match = /"listening".*"port":(\d+)/.exec(line);
      if (match) resolve(Number(match[1]));
    };
    lines.on('line', seen);
    errors.on('line', seen);
    child.on('exit', code => reject(new Error(`the server ended (${code}): ${log.join('\n')}`)));
  });
  return {
    url: `${certificate ? 'https' : 'http'}://127.0.0.1:${port}/`,
    spki: certificate ? certificate.spki : null,
    log,
    stop: () => new Promise(resolve => {
      if (certificate) fs.rmSync(certificate.dir, { recursive: true, force: true });
      if (child.exitCode !== null) return resolve();
      child.on('exit', () => resolve());
      child.kill('SIGTERM');
    }),
  };
}

// `trustSpki`: the one server certificate (by its public key's hash) to accept besides the
// system's trusted ones; every other certificate error still stops the page.
async function launchBrowser({ trustSpki = null } = {}) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
                '--autoplay-policy=no-user-gesture-required', '--no-sandbox'];
  if (trustSpki) args.push(`--ignore-certificate-errors-spki-list=${trustSpki}`);
  return chromium.launch({ executablePath: process.env.BG_CHROMIUM || '/usr/bin/chromium', args });
}

// The one server and browser the tests of a file share: started before the first test and
// stopped after the last. `tls` serves https and wss with a throw-away certificate that the
// browser accepts by its key. The returned object carries `server` and `browser` once the
// tests run.
function useServerAndBrowser(test, { tls = false } = {}) {
  const shared = { server: null, browser: null };
  test.before(async () => {
    shared.server = await startServer({ tls });
    shared.browser = await launchBrowser({ trustSpki: shared.server.spki });
  });
  test.after(async () => {
    if (shared.browser) await shared.browser.close();
    if (shared.server) await shared.server.stop();
  });
  return shared;
}

// A browser context of a player who already declined personalised ads (no consent form, no
// ads): the stored answer is set before the page's first script unless the page has one.
async function declinedAdsContext(browser, options) {
  const context = await browser.newContext(options);
  await context.addInitScript(() => {
    if (!window.localStorage.getItem('backgammon.preferences')) {
      window.localStorage.setItem('backgammon.preferences', JSON.stringify({ AdConsent: 0 }));
    }
  });
  return context;
}

// A phone held sideways: 844 x 390 CSS pixels at device scale factor 3, touch input.
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Opens the game on the manual clock: every browser frame steps `steps` frames of 1/60 s.
async function openGame(context, url, steps = 1) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', error => problems.push(String(error)));
  page.on('console', message => { if (message.type() === 'error') problems.push(message.text()); });
  page.problems = problems;
  await page.goto(`${url}?fixed-step&steps=${steps}`);
  try {
    await page.waitForFunction(() => window.backgammonFrames > 0 && window.backgammonAutomation,
                               null, { timeout: 60000 });
  } catch (error) {
    throw new Error(`the game did not start: ${error.message}\n${problems.join('\n')}`);
  }
  return page;
}

// One automation command; resolves with its parsed answer.
async function command(page, line) {
  const text = await page.evaluate(c => window.backgammonAutomation(c), line);
  return JSON.parse(text);
}

// A command that must succeed.
async function ok(page, line) {
  const answer = await command(page, line);
  if (!answer.ok) throw new Error(`'${line}' answered ${JSON.stringify(answer)}`);
  return answer;
}

async function state(page) {
  return (await ok(page, 'state')).state;
}

// Saves a screenshot of the page under `name` and returns its pixels.
async function screenshot(page, name) {
  const file = path.join(artifacts, `${name}.png`);
  const png = await page.screenshot({ path: file });
  return decode(png);
}

// The point of a shown button in CSS pixels (the automation hook answers canvas pixels).
function buttonPoint(current, name, ratio) {
  const button = current.buttons.find(b => b.name === name);
  if (!button || !button.screen) throw new Error(`no button ${name} is shown`);
  return { x: button.screen.x / ratio, y: button.screen.y / ratio };
}

// The tap a person would make next in a match, as the desktop end-to-end tests choose it:
// the best legal move (bearing off, then hits, then the farthest checker). Two such players
// against each other can hit back and forth for hundreds of turns; `race` drops the liking
// for hits, which ends their matches sooner.
function pip(point, player1) {
  if (point < 0) return 25;
  return player1 ? point + 1 : 24 - point;
}

function chooseTap(current, { race = false } = {}) {
  const player1 = current.board.player1Turn;
  const markers = current.markers;
  const selected = markers.checkers.find(c => c.selected);
  let best = null, bestScore = -1;
  for (const move of current.validMoves) {
    if (selected && move.checkerIndex !== selected.point) continue;
    const bear = move.moveType === 1;
    const moved = pip(move.checkerIndex, player1) - (bear ? 0 : pip(move.moveToPosition, player1));
    const score = (bear ? 100000 : 0) + (move.isHit && !race ? 10000 : 0) + pip(move.checkerIndex, player1) * 100 + moved;
    if (score > bestScore) { bestScore = score; best = move; }
  }
  if (!best) return null;
  const at = (marker, choice) => (marker && marker.screen ? { ...choice, ...marker.screen } : null);
  const name = p => (p < 0 ? 'bar' : String(p));
  if (!selected) {
    const checker = markers.checkers.find(c => c.point === best.checkerIndex);
    return at(checker, { kind: 'checker', command: `tap checker ${name(best.checkerIndex)}` });
  }
  if (best.moveType === 1) return at(markers.arrow, { kind: 'arrow', command: 'tap arrow' });
  const destination = markers.destinations.find(d => d.point === best.moveToPosition);
  return at(destination, { kind: 'destination', command: `tap destination ${name(best.moveToPosition)}` });
}

// Progress lines on standard error when BG_WEB_TRACE is set.
function trace(line) {
  if (process.env.BG_WEB_TRACE) process.stderr.write(`${new Date().toISOString()} ${line}\n`);
}

module.exports = { trace, startServer, launchBrowser, useServerAndBrowser, declinedAdsContext, openGame, command,
                   ok, state, screenshot, phone, buttonPoint, chooseTap, artifacts };
