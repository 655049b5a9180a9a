// The web build of the program in a terminal of xterm.js's own (@xterm/headless), under node:
// the same module and the same web_terminal.js as on the page, with keys typed by the test.
'use strict';

const path = require('path');
const { Terminal } = require('@xterm/headless');

// Starts one run of the program (the module factory at programPath) in a fresh terminal of
// the given size. The run's status arrives in run.status.
async function startRun(programPath, { columns = 100, rows = 40 } = {}) {
  const createQuiquadrado = require(path.resolve(programPath));
  const term = new Terminal({ cols: columns, rows, allowProposedApi: true, scrollback: 1000 });
  let written = Promise.resolve();
  const bytesOut = [];
  const module = await createQuiquadrado({
    terminal: {
      write(bytes) {
        bytesOut.push(Buffer.from(bytes));
        written = written.then(() => new Promise((resolve) => term.write(bytes, resolve)));
      },
      columns: () => term.cols,
      rows: () => term.rows,
    },
    print: (text) => process.stdout.write(`[program stdout] ${text}\n`),
    printErr: (text) => process.stderr.write(`[program stderr] ${text}\n`),
  });
  let ended = false;
  // exit() under node also sets the process's exit code (Ctrl-C: 130); that is the run's, not
  // the test's.
  const exitCode = process.exitCode;
  const status = module.run().then((code) => {
    ended = true;
    process.exitCode = exitCode;
    return code;
  });
  const run = {
    term,
    module,
    status,
    get ended() { return ended; },
    output: () => Buffer.concat(bytesOut),
    // Everything written so far, shown.
    settled: () => written,
    // The rows of the active screen (the alternate one while the console draws), trailing
    // blanks cut.
    async screen() {
      await written;
      const buffer = term.buffer.active;
      const lines = [];
      for (let y = 0; y < term.rows; ++y) lines.push(buffer.getLine(buffer.viewportY + y).translateToString(true));
      return lines;
    },
    // Every row of the normal screen's buffer, the scrollback included, trailing empty rows
    // dropped: where the final screen is written once the console gives the terminal back.
    async normalBuffer() {
      await written;
      const buffer = term.buffer.normal;
      const lines = [];
      for (let y = 0; y < buffer.length; ++y) lines.push(buffer.getLine(y).translateToString(true));
      while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
      return lines;
    },
    activeScreenIs: () => term.buffer.active.type,
    type: (text) => module.type(text),
    // Waits until the rows of the active screen satisfy done, or the run ends, or the time is
    // up; answers whether they did.
    async waitUntil(done, { timeoutMs = 10000 } = {}) {
      const deadline = Date.now() + timeoutMs;
      for (;;) {
        if (done(await run.screen())) return true;
        if (ended || Date.now() > deadline) return false;
        await new Promise((resolve) => setTimeout(resolve, 5));
      }
    },
    // Waits until some row of the active screen holds text (a string, or a RegExp to match);
    // answers the row's index, or -1 when the run ended or the time was up first.
    async waitForRow(text, options) {
      const matches = typeof text === 'string' ? (row) => row.includes(text) : (row) => text.test(row);
      let index = -1;
      await run.waitUntil((rows) => (index = rows.findIndex(matches)) >= 0, options);
      return index;
    },
  };
  return run;
}

module.exports = { startRun };
