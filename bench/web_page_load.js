// The page's cost to a user: time from navigation to the first prompt drawn on the screen in headless
// Chromium (Debian's), the median of several cold loads through tools/serve-web, and the bytes
// the page loads: each file as it is, gzipped and brotli-compressed (the build's twins), and as
// the server sent it (the coding the browser accepted). A benchmark, not a test: it prints
// figures and judges nothing.
//   node bench/web_page_load.js [SITE] [LOADS]     (SITE: build/web/site; LOADS: 10)
'use strict';

const fs = require('fs');
const path = require('path');
const { launchChromium } = require('../tests/support/chromium.js');
const { serve } = require('../tools/serve-web');

const site = process.argv[2] || 'build/web/site';
const loads = Number(process.argv[3] || 10);

(async () => {
  const server = await serve(site);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const chromium = await launchChromium();
  const browser = chromium.browser;
  const times = [];
  let loaded = new Map();
  // One load first that is not counted: it pays for starting the browser's renderer.
  for (let i = -1; i < loads; ++i) {
    const context = await browser.createBrowserContext();  // nothing cached from the last load
    const page = await context.newPage();
    await page.setCacheEnabled(false);
    await page.setViewport({ width: 1100, height: 800 });
    const files = new Map();
    page.on('response', async (response) => {
      try {
        files.set(new URL(response.url()).pathname, response.headers()['content-encoding'] || 'identity');
      } catch {
        // a response without a body
      }
    });
    // The moment is taken in the page, from its start: the first frame whose rows hold the
    // prompt, once drawn (a task queued from that frame runs after its rendering). A poller
    // installed from here once the page is loading would start late and measure itself.
    await page.evaluateOnNewDocument(() => {
      window.firstPromptDrawn = new Promise((resolve) => {
        const holdsPrompt = () => {
          const terminal = window.quiquadradoTerminal;
          if (!terminal) return false;
          const buffer = terminal.buffer.active;
          for (let y = 0; y < terminal.rows; ++y) {
            if (buffer.getLine(y).translateToString(true).includes('Entre com o valor de ALFA')) return true;
          }
          return false;
        };
        const frame = () => {
          if (holdsPrompt()) setTimeout(() => resolve(performance.now()));  // since the navigation began
          else requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
      });
    });
    await page.goto(address, { waitUntil: 'domcontentloaded' });
    const firstPrompt = await page.evaluate(() => window.firstPromptDrawn);
    if (i >= 0) times.push(firstPrompt);
    loaded = files;
    await context.close();
  }
  await chromium.close();
  server.close();

  times.sort((a, b) => a - b);
  const median = times.length % 2 ? times[(times.length - 1) / 2] : (times[times.length / 2 - 1] + times[times.length / 2]) / 2;
  console.log(`first prompt after navigation, ${loads} cold loads: median ${median.toFixed(0)} ms, ` +
              `min ${times[0].toFixed(0)} ms, max ${times[times.length - 1].toFixed(0)} ms`);
  const suffixes = { identity: '', gzip: '.gz', br: '.br' };
  const size = (file) => (fs.existsSync(file) ? fs.statSync(file).size : null);
  const kb = (bytes) => (bytes === null ? '-' : (bytes / 1024).toFixed(1)).padStart(7);
  const totals = { raw: 0, gzip: 0, br: 0, sent: 0 };
  console.log(`  ${'file'.padEnd(22)} ${'as is'.padStart(7)} ${'gzip'.padStart(7)} ${'brotli'.padStart(7)}  sent (KB)`);
  for (const [name, coding] of [...loaded].sort()) {
    const file = path.join(site, name === '/' ? 'index.html' : name.slice(1));
    const raw = size(file);
    // A file with no twin is one that compression does not shrink: it goes as it is.
    const gzip = size(`${file}.gz`) ?? raw;
    const br = size(`${file}.br`) ?? raw;
    const sent = size(file + suffixes[coding]) ?? raw;
    totals.raw += raw;
    totals.gzip += gzip;
    totals.br += br;
    totals.sent += sent;
    console.log(`  ${name.padEnd(22)} ${kb(raw)} ${kb(gzip)} ${kb(br)}  ${kb(sent)} ${coding}`);
  }
  console.log(`  ${'everything'.padEnd(22)} ${kb(totals.raw)} ${kb(totals.gzip)} ${kb(totals.br)}  ${kb(totals.sent)}`);
})();
