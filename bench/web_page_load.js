// The page's cost to a user: time from navigation to the first prompt on the screen in headless
// Chromium (Debian's), the median of several cold loads, and the bytes the page loads, as sent
// and gzipped (the server sends them as they are; any host that compresses sends about the
// gzipped figure). A benchmark, not a test: it prints figures and judges nothing.
//   node bench/web_page_load.js [SITE] [LOADS]     (SITE: build/web/site; LOADS: 10)
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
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
        files.set(new URL(response.url()).pathname, (await response.buffer()).length);
      } catch {
        // a response without a body
      }
    });
    await page.goto(address, { waitUntil: 'domcontentloaded' });
    const handle = await page.waitForFunction(() => {
      const terminal = window.quiquadradoTerminal;
      if (!terminal) return 0;
      const buffer = terminal.buffer.active;
      for (let y = 0; y < terminal.rows; ++y) {
        if (buffer.getLine(y).translateToString(true).includes('Entre com o valor de ALFA')) {
          return performance.now();  // since the navigation began
        }
      }
      return 0;
    }, { polling: 'raf', timeout: 30000 });
    const firstPrompt = await handle.jsonValue();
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
  let raw = 0;
  let gzipped = 0;
  for (const [name] of [...loaded].sort()) {
    const file = path.join(site, name === '/' ? 'index.html' : name.slice(1));
    const bytes = fs.readFileSync(file);
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzipped += packed;
    console.log(`  ${name.padEnd(20)} ${(bytes.length / 1024).toFixed(1).padStart(7)} KB  gzipped ${(packed / 1024).toFixed(1).padStart(6)} KB`);
  }
  console.log(`everything the page loads: ${(raw / 1024).toFixed(1)} KB, gzipped ${(gzipped / 1024).toFixed(1)} KB`);
})();
