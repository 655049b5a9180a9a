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

// Notes a page's errors in the array it answers, from before its first navigation: uncaught
// exceptions and unhandled rejections always; failed requests unless they are expected; and error
// responses (other than 304) where requests are watched, unless asked not to.
async function watchErrors(page, { failedRequests = true, errorResponses = failedRequests } = {}) {
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.evaluateOnNewDocument(() => {
    window.addEventListener('unhandledrejection', (event) => { console.error(`unhandled rejection: ${event.reason}`); });
  });
  page.on('console', (message) => { if (message.text().startsWith('unhandled rejection')) errors.push(message.text()); });
  if (failedRequests) page.on('requestfailed', (request) => errors.push(`request failed: ${request.url()}`));
  if (errorResponses) {
    page.on('response', (response) => { if (!response.ok() && response.status() !== 304) errors.push(`${response.status()} ${response.url()}`); });
  }
  return errors;
}

module.exports = { launchChromium, serveToChromium, watchErrors };
