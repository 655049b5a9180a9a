// What the page's tests in Chromium read and type: the page's terminal's screen (its buffer,
// through window.quiquadradoTerminal), keys as a user types them, and the native program's piped
// run to hold the page's screen to.
'use strict';

const { spawnSync } = require('child_process');

// The native program's piped run of the typed lines: its rows and its error report.
function nativeScreen(nativeProgram, typed) {
  const result = spawnSync(nativeProgram, [], { input: typed.map((line) => `${line}\n`).join('') });
  return { rows: result.stdout.toString().split('\n'), report: result.stderr.toString().trim() };
}

// The rows of the terminal's active screen, trailing blanks cut (the console paints blanks to the edge).
function screenRows(page) {
  return page.evaluate(() => {
    const terminal = window.quiquadradoTerminal;
    const buffer = terminal.buffer.active;
    const rows = [];
    for (let y = 0; y < terminal.rows; ++y) rows.push(buffer.getLine(buffer.viewportY + y).translateToString(true).trimEnd());
    return rows;
  });
}

function waitForScreenText(page, text) {
  return page.waitForFunction((wanted) => {
    const terminal = window.quiquadradoTerminal;
    if (!terminal) return false;
    const buffer = terminal.buffer.active;
    for (let y = 0; y < terminal.rows; ++y) {
      if (buffer.getLine(buffer.viewportY + y).translateToString(true).includes(wanted)) return true;
    }
    return false;
  }, { timeout: 15000 }, text);
}

// The run's exit status, once the page shows it.
function waitForStatus(page) {
  return page.waitForFunction(() => document.body.dataset.status, { timeout: 15000 })
    .then((handle) => handle.jsonValue())
    .then(Number);
}

// Types each line as a user does: its characters, then Enter.
async function typeLines(page, lines) {
  for (const line of lines) {
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
  }
}

module.exports = { nativeScreen, screenRows, waitForScreenText, waitForStatus, typeLines };
