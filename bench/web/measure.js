// Figures of the browser build, measured by hand (not a test):
//   node bench/web/measure.js SITE_DIR SERVER_PROGRAM [WIDTHxHEIGHT] [SCALE]
// - the page's transferred size with gzip (each file of the site compressed at level 9),
// - navigation to the first drawn menu frame in headless chromium (median of 5 loads),
// - frame times during the checker fly-in at the start of a match (real clock).
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { spawn } = require('child_process');
const readline = require('readline');
const { chromium } = require(path.join(__dirname, '../../tests/e2e/web/node_modules/playwright-core'));

const [site, serverProgram, size = '1280x720', scale = '1'] = process.argv.slice(2);
const [width, height] = size.split('x').map(Number);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  let total = 0;
  for (const name of fs.readdirSync(site).sort()) {
    const bytes = fs.readFileSync(path.join(site, name));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    total += gz;
    console.log(`${name.padEnd(22)} ${String(bytes.length).padStart(9)} B, gzip ${String(gz).padStart(9)} B`);
  }
  console.log(`transferred with gzip: ${(total / 1024 / 1024).toFixed(2)} MiB`);

  const server = spawn(serverProgram, ['--port', '0', '--threads', '1', '--web-root', site],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise(resolve => {
    for (const stream of [server.stdout, server.stderr]) {
      readline.createInterface({ input: stream }).on('line', line => {
        const match = /"listening".*"port":(\d+)/.exec(line);
        if (match) resolve(Number(match[1]));
      });
    }
  });
  const url = `http://127.0.0.1:${port}/`;
  const browser = await chromium.launch({
    executablePath: process.env.BG_CHROMIUM || '/usr/bin/chromium',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  const options = { viewport: { width, height }, deviceScaleFactor: Number(scale) };
  const firstFrames = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.backgammonFirstFrameAt > 0, null, { timeout: 60000 });
    firstFrames.push(await page.evaluate(() => window.backgammonFirstFrameAt));
    await context.close();
  }
  console.log(`navigation -> first drawn frame: median ${median(firstFrames).toFixed(0)} ms ` +
              `(${firstFrames.map(v => v.toFixed(0)).join(', ')})`);

  const context = await browser.newContext(options);
  await context.addInitScript(() => localStorage.setItem('backgammon.preferences', '{"AdConsent":0}'));
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.backgammonAutomation && window.backgammonFrames > 0);
  const run = c => page.evaluate(line => window.backgammonAutomation(line), c);
  await run('until menu 10');
  await run('press OptionButton0');
  await run('until shown PlayButton 5');
  const times = await page.evaluate(async () => {
    const stamps = [];
    const done = new Promise(resolve => {
      const tick = now => {
        stamps.push(now);
        if (stamps.length < 180) requestAnimationFrame(tick); else resolve();
      };
      requestAnimationFrame(tick);
    });
    await window.backgammonAutomation('press PlayButton');
    await done;
    return stamps.slice(1).map((t, i) => t - stamps[i]);
  });
  times.sort((a, b) => a - b);
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  console.log(`frame time during the fly-in (${times.length} frames, ${width}x${height} x${scale}): ` +
              `mean ${mean.toFixed(1)} ms, median ${median(times).toFixed(1)} ms, ` +
              `95th ${times[Math.floor(times.length * 0.95)].toFixed(1)} ms`);
  await browser.close();
  server.kill('SIGTERM');
}

main().catch(error => { console.error(error); process.exit(1); });
