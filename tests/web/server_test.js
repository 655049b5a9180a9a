// tools/serve-web as a browser meets it, through plain HTTP requests to the built site: the
// compressed twin the request accepts, HEAD, and addresses that do not decode.
//   QQ_SITE  the page's folder (the web build's site/)
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('../../tools/serve-web');

const site = process.env.QQ_SITE;
if (!site || !fs.existsSync(path.join(site, 'index.html'))) throw new Error(`no site in ${site}`);

let server;
let port;
test.before(async () => {
  server = await serve(site);
  port = server.address().port;
});
test.after(() => server.close());

// A request as written (the address is sent as it is, undecoded): its status, headers and body.
function request(method, address, headers = {}) {
  return new Promise((resolve, reject) => {
    const outgoing = http.request({ host: '127.0.0.1', port, method, path: address, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    outgoing.on('error', reject);
    outgoing.end();
  });
}

const decoders = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync };

test('each file is sent in the best coding the request accepts, and decodes to the file', async () => {
  // Accept-Encoding | the coding expected
  const cases = [
    ['gzip, deflate, br', 'br'],
    ['gzip', 'gzip'],
    ['br;q=0, gzip', 'gzip'],
    ['identity', undefined],
    [undefined, undefined],
  ];
  for (const file of ['quiquadrado.wasm', 'xterm.js', 'index.html']) {
    const original = fs.readFileSync(path.join(site, file));
    for (const [accept, coding] of cases) {
      const response = await request('GET', `/${file === 'index.html' ? '' : file}`, accept ? { 'Accept-Encoding': accept } : {});
      const what = `${file} with Accept-Encoding ${accept}`;
      assert.equal(response.status, 200, what);
      assert.equal(response.headers['content-encoding'], coding, what);
      assert.match(response.headers.vary || '', /Accept-Encoding/i, what);
      const body = coding ? decoders[coding](response.body) : response.body;
      assert.ok(body.equals(original), `${what}: the body is not the file`);
      if (coding) assert.ok(response.body.length < original.length / 2, `${what}: ${response.body.length} bytes sent`);
    }
  }
  const wasm = await request('GET', '/quiquadrado.wasm');
  assert.equal(wasm.headers['content-type'], 'application/wasm');
});

test('HEAD gives the headers of GET and no body', async () => {
  for (const accept of ['br', 'identity']) {
    const get = await request('GET', '/quiquadrado.wasm', { 'Accept-Encoding': accept });
    const head = await request('HEAD', '/quiquadrado.wasm', { 'Accept-Encoding': accept });
    assert.equal(head.status, 200);
    assert.equal(head.body.length, 0);
    for (const name of ['content-type', 'content-encoding', 'content-length', 'etag']) {
      assert.equal(head.headers[name], get.headers[name], `${name} with ${accept}`);
    }
    assert.equal(Number(head.headers['content-length']), get.body.length);
  }
  assert.equal((await request('HEAD', '/nowhere.js')).status, 404);
});

test('an address that does not decode is a bad request, and the server stays up', async () => {
  for (const address of ['/%E0%A4%A', '/5%', '/%', '/%ff%fe.js']) {
    const response = await request('GET', address);
    assert.equal(response.status, 400, address);
    const after = await request('GET', '/');
    assert.equal(after.status, 200, `after ${address}`);
  }
  for (const address of ['/../CMakeCache.txt', '/%2e%2e/CMakeCache.txt', '/missing.js']) {
    assert.equal((await request('GET', address)).status, 404, address);
  }
});

test('a copy the browser holds is confirmed, not sent again', async () => {
  const first = await request('GET', '/xterm.js', { 'Accept-Encoding': 'br' });
  assert.match(first.headers['cache-control'], /no-cache/);
  const again = await request('GET', '/xterm.js', { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
});
