// Whole runs of the web build in a terminal of xterm.js's own, against the native program's
// piped runs with the same typed lines: the final screen that the page leaves (written as plain
// text once the console gives the terminal back) holds the very rows that the native program
// writes to a pipe, followed after an error by the line it writes to standard error (the page
// has one terminal for both, as a terminal does); the error box shows that report, and the run
// ends with the same status.
//
//   QQ_WEB_PROGRAM     the web build's module (quiquadrado.js)
//   QQ_NATIVE_PROGRAM  the native program (the release preset's)
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const { spawn, spawnSync } = require('child_process');
const { startRun } = require('./page_terminal.js');

const webProgram = process.env.QQ_WEB_PROGRAM;
const nativeProgram = process.env.QQ_NATIVE_PROGRAM;
for (const [name, file] of [['QQ_WEB_PROGRAM', webProgram], ['QQ_NATIVE_PROGRAM', nativeProgram]]) {
  if (!file || !fs.existsSync(file)) throw new Error(`${name} names no built program: ${file}`);
}

const lines = (text) => {
  const all = text.split('\n');
  while (all.length > 0 && all[all.length - 1] === '') all.pop();
  return all;
};

// Types the lines, then answers the boxes as a user would (OK on the error box, Yes on the
// end-of-run one) until the run ends; or ends the input after the lines.
async function webRun(typed, { endInput = false } = {}) {
  const run = await startRun(webProgram);
  for (const line of typed) run.type(`${line}\r`);
  if (endInput) run.module.endInput();
  let errorBox = null;
  for (let answered = 0; !run.ended && answered < 4; ++answered) {
    const row = await run.waitForRow(/run-time error|Exit Window\?/);
    if (row < 0) break;
    const screen = await run.screen();
    if (screen[row].includes('Exit Window?')) {
      run.type('y');
    } else {
      errorBox = screen.slice(row, row + 4).join('\n');
      run.type('\r');
    }
    await run.waitUntil((rows) => rows[row] !== screen[row]);  // the box is gone
  }
  const status = await run.status;
  return { status, errorBox, finalScreen: await run.normalBuffer(), screenType: run.activeScreenIs() };
}

function nativeRun(typed) {
  const result = spawnSync(nativeProgram, [], { input: typed.map((line) => `${line}\n`).join('') });
  const stderr = result.stderr.toString();
  // What a terminal shows when both streams go to it: the screen's rows, then the report.
  const terminal = lines(result.stdout.toString()).concat(lines(stderr));
  return { status: result.status, stdout: lines(result.stdout.toString()), stderr, terminal };
}

const cases = [
  { name: "the README's run", typed: ['0.05', '10'] },
  { name: "the README's F error, a real for the degrees", typed: ['0.05', '3.5'] },
  { name: 'one degree of freedom', typed: ['0.01', '1'] },
  { name: 'two degrees of freedom', typed: ['0.10', '2'] },
  { name: 'a thousand degrees', typed: ['0.001', '1000'] },
  { name: 'an exponent and trailing text', typed: ['5e-2 and more', '30'] },
  { name: 'a repeat count and a comma', typed: ['1*0.2,', '7'] },
  { name: 'an F error in alpha', typed: ['abc'] },
  { name: 'an F error, beyond single precision', typed: ['1e39'] },
  { name: 'alpha zero, reported as soon as it is typed (V6601)', typed: ['0'] },
];

for (const c of cases) {
  test(c.name, async () => {
    const native = nativeRun(c.typed);
    const web = await webRun(c.typed);
    assert.equal(web.status, native.status);
    assert.deepEqual(web.finalScreen, native.terminal);
    assert.equal(web.screenType, 'normal');
    if (native.status !== 0) {
      const report = native.stderr.trim().replace(/^run-time error /, '');
      assert.ok(web.errorBox !== null && web.errorBox.includes('run-time error'), `no error box:\n${web.errorBox}`);
      assert.ok(web.errorBox.includes(report), `the box lacks "${report}":\n${web.errorBox}`);
    } else {
      assert.equal(web.errorBox, null);
    }
  });
}

test('the input ends after the first value', async () => {
  const native = nativeRun(['0.05']);
  const web = await webRun(['0.05'], { endInput: true });
  assert.equal(native.status, 1);
  assert.equal(web.status, native.status);
  assert.deepEqual(web.finalScreen, native.terminal);
  assert.equal(web.errorBox, null);  // nobody is left to read a box
});

// Ctrl-C at the second prompt: the native program dies of SIGINT (status 130 in a shell) with
// nothing more written; the page's run ends with status 130, the terminal given back with the
// screen as it stood left on it, as after Yes (what was typed with the Ctrl-C is not).
test('Ctrl-C at the second prompt', async () => {
  const native = await new Promise((resolve, reject) => {
    const child = spawn(nativeProgram, [], { stdio: ['pipe', 'pipe', 'pipe'] });
    let stdout = '';
    child.stdout.on('data', (data) => {
      stdout += data;
      if (stdout.includes('GRAU DE LIBERDADE')) child.kill('SIGINT');
    });
    child.on('error', reject);
    child.on('close', (code, signal) => resolve({ code, signal, stdout }));
    child.stdin.write('0.05\n');
  });
  assert.equal(native.signal, 'SIGINT');

  const run = await startRun(webProgram);
  run.type('0.05\r');
  assert.ok((await run.waitForRow('GRAU DE LIBERDADE')) >= 0);
  run.type('1\x03');
  assert.equal(await run.status, 130);
  const trimmed = (rows) => rows.map((row) => row.trimEnd());
  assert.deepEqual(trimmed(await run.normalBuffer()), trimmed(lines(native.stdout)));
  assert.equal(run.activeScreenIs(), 'normal');
  assert.ok(run.output().toString().includes('\x1b[?1006l\x1b[?1000l\x1b[?25h\x1b[0m\x1b[?7h\x1b[?1049l'));
});

// The page's terminal follows the window: a resize in the middle of a run draws the console
// again at the new size, and the run goes on to the same final screen.
test('a resize at the second prompt', async () => {
  const native = nativeRun(['0.05', '10']);
  const run = await startRun(webProgram, { columns: 100, rows: 40 });
  run.type('0.05\r');
  assert.ok((await run.waitForRow('GRAU DE LIBERDADE')) >= 0);
  run.term.resize(120, 45);
  run.module.resized();
  // The console paints every cell, blanks included: a row as wide as the terminal is one drawn
  // at the new size.
  assert.ok(await run.waitUntil((rows) => rows.length === 45 && rows.every((row) => row.length === 120)),
            'not drawn again at 120 columns');
  assert.ok((await run.screen())[16].startsWith('   Entre com o valor de ALFA  --> 0.05'));
  run.type('10\r');
  assert.ok((await run.waitForRow('Exit Window?')) >= 0);
  run.type('y');
  assert.equal(await run.status, 0);
  assert.deepEqual(await run.normalBuffer(), native.stdout);
});

// A lone Esc is a key only once the escape decoder's wait for the rest of a sequence is over:
// the device's read must come back when that wait ends, with nothing typed.
test('a lone Esc closes the error box', async () => {
  const run = await startRun(webProgram);
  run.type('0.05\r3.5\r');
  const row = await run.waitForRow('run-time error');
  assert.ok(row >= 0);
  run.type('\x1b');
  assert.ok((await run.waitForRow('Exit Window?')) >= 0, 'the error box stayed');
  run.type('y');
  assert.equal(await run.status, 1);
});
