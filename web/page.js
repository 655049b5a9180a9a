// The page: one terminal (xterm.js) that fills the window below the heading, and in it one run
// of the program after another. The program's module (quiquadrado.js, with web_terminal.js)
// draws on the terminal and reads its keys; when a run ends its final screen stays, and the
// button "Executar de novo" starts a fresh run.
'use strict';

(function () {
  const terminal = new Terminal({
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, "Courier New", monospace',
    fontSize: 16,
    cursorBlink: true,
    scrollback: 1000,
    theme: { background: '#000000', foreground: '#ffffff' },
  });
  const fit = new FitAddon.FitAddon();
  terminal.loadAddon(fit);
  terminal.open(document.getElementById('terminal'));
  fit.fit();
  window.addEventListener('resize', () => fit.fit());
  window.quiquadradoTerminal = terminal;  // for whoever drives the page: its buffer, its size

  let program = null;  // the module of the run in progress
  terminal.onData((data) => { if (program) program.type(data); });
  terminal.onResize(() => { if (program) program.resized(); });
  // With text selected, Ctrl-C (and Cmd-C) copies it, as in a desktop terminal, instead of
  // interrupting the run.
  terminal.attachCustomKeyEventHandler((event) =>
    !(event.type === 'keydown' && (event.ctrlKey || event.metaKey) && event.key === 'c' && terminal.hasSelection()));

  // The program's code is fetched and compiled once, while it arrives where the server names it
  // application/wasm; each run instantiates it afresh.
  const compiled = WebAssembly.compileStreaming(fetch('quiquadrado.wasm'))
    .catch(() => fetch('quiquadrado.wasm').then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
  window.quiquadradoWasm = compiled;  // the test panel (panel.js) makes its own instance of it

  const again = document.getElementById('again');

  async function run() {
    again.hidden = true;
    document.body.removeAttribute('data-status');
    terminal.reset();
    terminal.focus();
    let status;
    try {
      program = await createQuiquadrado({
        terminal: {
          write: (bytes) => terminal.write(bytes),
          columns: () => terminal.cols,
          rows: () => terminal.rows,
        },
        instantiateWasm: (imports, done) => {
          compiled.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => done(instance, null));
          return {};
        },
      });
      status = await program.run();
    } catch (error) {
      terminal.write(`\r\n\x1b[0mquiquadrado: ${error}\r\n`);
      status = -1;
    }
    program = null;
    document.body.dataset.status = String(status);  // the run's exit status, for whoever watches
    again.hidden = false;
  }

  again.addEventListener('click', () => { run(); });
  run();
})();
