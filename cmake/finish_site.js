// Finishes the page's folder once its files are in place (cmake/WebPage.cmake runs it at every
// build whose files changed):
//   - the icons, PNG at 192 and 512 pixels and SVG, drawn here from one picture;
//   - the service worker, SITE/sw.js: WORKER (the page's worker) behind the list of the site's
//     files and the name of its cache, a hash of those files' contents, so that a new build is a
//     new worker with a cache of its own;
//   - beside each file that compression shrinks, its gzip and brotli twins (NAME.gz, NAME.br) for
//     a server that sends them as they are (tools/serve-web does);
//   - SINGLE: the page in one self-contained file, every script, style sheet and icon inside,
//     and the program's WebAssembly as base64, answered from there when the page fetches it: it
//     runs opened from disk, with no server and no network.
// Every file of the site is taken as it is found, so a new page file needs no change here.
//   node finish_site.js SITE WORKER SINGLE
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [site, workerSource, singleFile] = process.argv.slice(2);
if (!site || !workerSource || !singleFile) {
  console.error('usage: node finish_site.js SITE WORKER SINGLE');
  process.exit(2);
}

const compressedSuffixes = ['.gz', '.br'];
const worker = 'sw.js';

// The site's own files: everything but what this script writes from them.
function siteFiles() {
  return fs.readdirSync(site).filter((name) => fs.statSync(path.join(site, name)).isFile() &&
                                               name !== worker &&
                                               !compressedSuffixes.includes(path.extname(name)))
    .sort();
}

// --- the icons --------------------------------------------------------------------------------

// The console's colours: white on its steel blue.
const background = [0x54, 0x76, 0x99];
const foreground = [0xff, 0xff, 0xff];

// The picture on a 1 by 1 square: a chi-square density (4 degrees of freedom) over its axis,
// as strokes of a given width.
function picture() {
  const density = (x) => (x / 4) * Math.exp(-x / 2);  // at most 1/(2e), at x = 2
  const curve = [];
  for (let i = 0; i <= 48; ++i) {
    const x = (i / 48) * 14;
    curve.push([0.16 + (x / 14) * 0.68, 0.76 - (density(x) * 2 * Math.E) * 0.5]);
  }
  return [
    { points: [[0.14, 0.8], [0.86, 0.8]], width: 0.035 },
    { points: curve, width: 0.05 },
  ];
}

function svgIcon() {
  const scale = (v) => (v * 512).toFixed(1);
  const strokes = picture().map(({ points, width }) =>
    `<polyline points="${points.map(([x, y]) => `${scale(x)},${scale(y)}`).join(' ')}" stroke-width="${scale(width)}"/>`);
  const hex = (rgb) => `#${rgb.map((c) => c.toString(16).padStart(2, '0')).join('')}`;
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">` +
         `<rect width="512" height="512" fill="${hex(background)}"/>` +
         `<g fill="none" stroke="${hex(foreground)}" stroke-linecap="round" stroke-linejoin="round">` +
         `${strokes.join('')}</g></svg>\n`;
}

// Distance from p to the segment a-b.
function distance([px, py], [ax, ay], [bx, by]) {
  const dx = bx - ax;
  const dy = by - ay;
  const t = Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy || 1)));
  return Math.hypot(px - ax - t * dx, py - ay - t * dy);
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function pngChunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// The picture at size by size pixels, as an RGB PNG: each pixel's coverage by the strokes
// (an edge one pixel soft) mixes the two colours.
function pngIcon(size) {
  const strokes = picture();
  const rows = Buffer.alloc(size * (1 + size * 3));
  for (let y = 0; y < size; ++y) {
    const row = y * (1 + size * 3);  // each row: filter type 0, then its pixels
    for (let x = 0; x < size; ++x) {
      const p = [(x + 0.5) / size, (y + 0.5) / size];
      let cover = 0;
      for (const { points, width } of strokes) {
        for (let i = 1; i < points.length; ++i) {
          const edge = (width / 2 - distance(p, points[i - 1], points[i])) * size + 0.5;
          cover = Math.max(cover, Math.min(1, Math.max(0, edge)));
        }
      }
      for (let c = 0; c < 3; ++c) {
        rows[row + 1 + x * 3 + c] = Math.round(background[c] + (foreground[c] - background[c]) * cover);
      }
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);  // 8 bits, RGB, deflate, no filter, no interlace
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                        pngChunk('IHDR', header),
                        pngChunk('IDAT', zlib.deflateSync(rows, { level: 9 })),
                        pngChunk('IEND', Buffer.alloc(0))]);
}

function writeIfChanged(file, content) {
  if (fs.existsSync(file) && fs.readFileSync(file).equals(Buffer.from(content))) return;
  fs.writeFileSync(file, content);
}

writeIfChanged(path.join(site, 'icon.svg'), svgIcon());
for (const size of [192, 512]) writeIfChanged(path.join(site, `icon-${size}.png`), pngIcon(size));

// --- the service worker -----------------------------------------------------------------------

const files = siteFiles();
const hash = crypto.createHash('sha256');
for (const name of files) {
  hash.update(`${name}\0`);
  hash.update(fs.readFileSync(path.join(site, name)));
}
const header = `// Written by the build: the site's files and the cache named by their contents.\n` +
               `const SITE_FILES = ${JSON.stringify(['./', ...files])};\n` +
               `const SITE_CACHE = 'quiquadrado-${hash.digest('hex').slice(0, 20)}';\n\n`;
writeIfChanged(path.join(site, worker), header + fs.readFileSync(workerSource, 'utf8'));

// --- compressed twins -------------------------------------------------------------------------

for (const name of [...files, worker]) {
  const file = path.join(site, name);
  const bytes = fs.readFileSync(file);
  const twins = {
    '.gz': zlib.gzipSync(bytes, { level: 9 }),
    '.br': zlib.brotliCompressSync(bytes, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }),
  };
  for (const [suffix, packed] of Object.entries(twins)) {
    if (packed.length < bytes.length * 0.9) fs.writeFileSync(file + suffix, packed);  // never older than the file
    else fs.rmSync(file + suffix, { force: true });
  }
}

// --- the single file --------------------------------------------------------------------------

const read = (name) => fs.readFileSync(path.join(site, name));
const isSiteFile = (reference) => files.includes(reference);
const mediaTypes = { '.svg': 'image/svg+xml', '.png': 'image/png', '.wasm': 'application/wasm' };
// A script's text inside <script>: nothing in it may close the element.
const scriptText = (text) => text.replace(/<\/(script)/gi, '<\\/$1');

let page = read('index.html').toString();
page = page.replace(/<script\b([^>]*)\bsrc="([^"]+)"([^>]*)><\/script>/g, (tag, before, reference) => {
  if (!isSiteFile(reference)) return tag;
  return `<script>${scriptText(read(reference).toString())}</script>`;
});
page = page.replace(/<link\b[^>]*>/g, (tag) => {
  const relation = (tag.match(/\brel="([^"]+)"/) || [])[1];
  const reference = (tag.match(/\bhref="([^"]+)"/) || [])[1];
  if (!reference || !isSiteFile(reference)) return tag;
  if (relation === 'stylesheet') {
    return `<style>${read(reference).toString().replace(/<\/(style)/gi, '<\\/$1')}</style>`;
  }
  if (relation === 'icon') {
    const type = mediaTypes[path.extname(reference)] || 'application/octet-stream';
    return tag.replace(`href="${reference}"`, `href="data:${type};base64,${read(reference).toString('base64')}"`);
  }
  return '';  // a preload, the manifest: nothing to load from a single file
});

// The files the page's scripts fetch (the program's WebAssembly): kept as base64, and answered
// from there when the page asks for them by name.
const fetched = Object.fromEntries(files.filter((name) => path.extname(name) === '.wasm')
  .map((name) => [name, read(name).toString('base64')]));
const answer = `(function () {
  const files = ${JSON.stringify(fetched)};
  const fetchFromNetwork = window.fetch;
  window.fetch = function (resource, options) {
    const name = typeof resource === 'string' ? resource : '';
    if (!Object.prototype.hasOwnProperty.call(files, name)) return fetchFromNetwork.apply(this, arguments);
    const bytes = Uint8Array.from(atob(files[name]), (c) => c.charCodeAt(0));
    return Promise.resolve(new Response(bytes, { headers: { 'Content-Type': 'application/wasm' } }));
  };
})();`;
page = page.replace(/<script>/, () => `<script>${scriptText(answer)}</script>\n<script>`);
fs.writeFileSync(singleFile, page);

