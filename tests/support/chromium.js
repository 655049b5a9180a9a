// Debian's Chromium, headless, as the page's tests and its benchmark drive it: a profile of its
// own, made fresh and removed at the end, and nothing fetched behind the page's back.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

// A promise of { browser, close() }; close() ends the browser and removes its profile.
async function launchChromium(executablePath = process.env.QQ_CHROMIUM || '/usr/bin/chromium') {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quiquadrado-chromium-'));
  const browser = await puppeteer.launch({
    executablePath,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           `--user-data-dir=${profile}`],
  });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The site served on 127.0.0.1 as a static host would (tools/serve-web) and the browser, for the
// tests of one file: a promise of { address, browser, close() }; close() ends both.
async function serveToChromium(site, executablePath) {
  const { serve } = require('../../tools/serve-web');
  const server = await serve(site);
  let chromium;
  try {
    chromium = await launchChromium(executablePath);
  } catch (error) {
    server.close();
    throw error;
  }
  return {
    address: `http://127.0.0.1:${server.address().port}/`,
    browser: chromium.browser,
    async close() {
      await chromium.close();
      server.close();
    },
  };
}

module.exports = { launchChromium, serveToChromium };
