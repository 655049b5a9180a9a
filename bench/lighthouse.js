// Lighthouse's view of the page: its mobile run (the default: a phone's screen, a slow 4G network
// and a slowed processor, simulated) over the site served by tools/serve-web, in Debian's
// Chromium, headless. A benchmark, not a test: it prints the four categories' scores and the
// audits that lost points, and judges nothing.
//   node bench/lighthouse.js [SITE] [REPORT.json]     (SITE: build/web/site)
'use strict';

const fs = require('fs');
const { launchChromium } = require('../tests/support/chromium.js');
const { serve } = require('../tools/serve-web');

const site = process.argv[2] || 'build/web/site';
const reportFile = process.argv[3];

(async () => {
  const { default: lighthouse } = await import('lighthouse');
  const server = await serve(site);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const chromium = await launchChromium(process.env.CHROME_PATH || undefined);
  try {
    const page = await chromium.browser.newPage();
    const result = await lighthouse(address, {
      output: 'json',
      logLevel: 'error',
      onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'],
    }, undefined, page);
    const { categories, audits } = result.lhr;
    for (const category of Object.values(categories)) {
      console.log(`${category.title.padEnd(16)} ${Math.round(category.score * 100)}`);
    }
    for (const name of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
                        'cumulative-layout-shift', 'speed-index', 'total-byte-weight']) {
      console.log(`  ${audits[name].title}: ${audits[name].displayValue}`);
    }
    const lost = Object.values(categories).flatMap((category) => category.auditRefs)
      .filter((ref) => ref.weight > 0 && audits[ref.id].score !== null && audits[ref.id].score < 1)
      .map((ref) => `${ref.id} (${audits[ref.id].score})`);
    if (lost.length) console.log(`audits below full marks: ${[...new Set(lost)].join(', ')}`);
    if (reportFile) fs.writeFileSync(reportFile, result.report);
  } finally {
    await chromium.close();
    server.close();
  }
})();
