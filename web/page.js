// The page: one terminal (xterm.js) that fills its container below the heading, and in it one run
// of the program after another. The program's module (quiquadrado.js, with web_terminal.js)
// draws on the terminal and reads its keys; when a run ends its final screen stays, and the
// button "Executar de novo", which then has the focus, starts a fresh run. What the program
// writes is also told, as plain text, to a polite live region for screen readers. A program that
// cannot be loaded is said in an alert, with what to do instead.
'use strict';

(function () {
  const failure = document.getElementById('failure');

  // Says in the alert why the program cannot run here, and what to do.
  function sayFailure(what) {
    const reason = document.createElement('p');
    reason.textContent = what;
    const remedy = document.createElement('p');
    if (typeof WebAssembly !== 'object') {
      remedy.textContent = 'Abra esta página num navegador atual (Chrome, Edge, Firefox ou Safari), ' +
        'ou use o programa quiquadrado instalado no computador.';
    } else {
      remedy.append('Abra o arquivo único ', code('quiquadrado.html'),
                    ', que acompanha o programa e funciona aberto do disco, ' +
                    'ou sirva esta pasta por um servidor web (por exemplo ', code('tools/serve-web'), ').');
    }
    failure.replaceChildren(reason, remedy);
    document.body.dataset.status = 'unloaded';
  }
  function code(text) {
    const element = document.createElement('code');
    element.textContent = text;
    return element;
  }

  if (typeof Terminal !== 'function' || typeof FitAddon !== 'object' || typeof createQuiquadrado !== 'function') {
    sayFailure('Faltam arquivos da página (xterm.js, addon-fit.js ou quiquadrado.js): o programa não pode ser iniciado.');
    return;
  }

  // xterm.js's own labels, in the page's language.
  Terminal.strings.promptLabel = 'Entrada do console';
  Terminal.strings.tooMuchOutput = 'Texto demais para anunciar: percorra as linhas do console para lê-lo';

  const container = document.getElementById('terminal');
  const fontSize = 16;  // the console's font where 86 columns of it fit (see fitConsole)
  const terminal = new Terminal({
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, "Courier New", monospace',
    fontSize,
    cursorBlink: true,
    scrollback: 1000,
    screenReaderMode: true,
    theme: { background: '#000000', foreground: '#ffffff' },
  });
  const fit = new FitAddon.FitAddon();
  terminal.loadAddon(fit);
  terminal.open(container);
  window.quiquadradoTerminal = terminal;  // for whoever drives the page: its buffer, its size

  // The rows as a screen reader browses them. The program's records reach it through the
  // transcript below; xterm.js's own announcements would be the console's repainted cells, told
  // a second time and out of order, so its live region is quietened.
  const accessible = terminal.element.querySelector('.xterm-accessibility-tree');
  if (accessible) accessible.setAttribute('aria-label', 'Linhas do console');
  const announcer = terminal.element.querySelector('.xterm-accessibility .live-region');
  if (announcer) announcer.setAttribute('aria-live', 'off');

  // Every record of the program's screen is 86 columns at most, and takes one row when the
  // console is at least that wide. The font is 16 px where 86 columns of it fit the container;
  // where they do not, it is the largest (in quarter pixels) at which they fit, down to 5 px;
  // below that the console keeps 86 columns and its container scrolls sideways. The rows fill
  // the container's height.
  const widestRecord = 86;
  const smallestFontSize = 5;
  function columnsAt(size) {
    if (terminal.options.fontSize !== size) terminal.options.fontSize = size;
    const proposed = fit.proposeDimensions();
    return proposed ? proposed.cols : 0;
  }
  function fitConsole() {
    if (container.clientWidth === 0) return;  // hidden: nothing to fit
    // Each size tried is a layout of the whole terminal, so the size is found in a few tries:
    // the columns go nearly as the inverse of the font size, which gives a first guess from the
    // size in use; then quarter pixels down until 86 columns fit, or up while they still do.
    const current = terminal.options.fontSize;
    const columns = columnsAt(current);
    let size = Math.floor((current * columns) / widestRecord * 4) / 4;
    size = Math.min(fontSize, Math.max(smallestFontSize, size));
    if (columnsAt(size) >= widestRecord) {
      while (size < fontSize && columnsAt(size + 0.25) >= widestRecord) size += 0.25;
    } else {
      do size -= 0.25; while (size > smallestFontSize && columnsAt(size) < widestRecord);
      size = Math.max(smallestFontSize, size);
    }
    columnsAt(size);
    const proposed = fit.proposeDimensions();
    if (!proposed) return;
    const shown = Math.max(widestRecord, proposed.cols);
    if (shown !== terminal.cols || proposed.rows !== terminal.rows) terminal.resize(shown, proposed.rows);
  }
  fitConsole();
  new ResizeObserver(() => fitConsole()).observe(container);

  // The run told as plain text, row by row: a row that is not ended yet (a prompt waiting for
  // its answer) is continued by what comes next.
  const transcript = document.getElementById('transcript');
  let openRow = null;
  function tell(text) {
    const pieces = text.split('\n');
    pieces.forEach((piece, index) => {
      const ended = index < pieces.length - 1;
      if (piece !== '' || ended) {
        if (openRow === null) openRow = transcript.appendChild(document.createElement('p'));
        openRow.textContent += piece;
      }
      if (ended) openRow = null;
    });
  }

  let program = null;  // the module of the run in progress
  terminal.onData((data) => { if (program) program.type(data); });
  terminal.onResize(() => { if (program) program.resized(); });
  // With text selected, Ctrl-C (and Cmd-C) copies it, as in a desktop terminal, instead of
  // interrupting the run.
  terminal.attachCustomKeyEventHandler((event) =>
    !(event.type === 'keydown' && (event.ctrlKey || event.metaKey) && event.key === 'c' && terminal.hasSelection()));

  // Why the program's code cannot be had, in words for whoever opened the page.
  class Unloadable extends Error {}

  // The program's code is fetched and compiled once (streamed where the server names it
  // application/wasm); each run instantiates it afresh.
  async function compileProgram() {
    if (typeof WebAssembly !== 'object') throw new Unloadable('Este navegador não executa WebAssembly, de que o programa precisa.');
    let response;
    try {
      response = await fetch('quiquadrado.wasm');
    } catch (error) {
      throw new Unloadable(location.protocol === 'file:'
        ? 'Aberta do disco (file://), a página não pode buscar o programa, quiquadrado.wasm: o navegador não o permite.'
        : `O programa, quiquadrado.wasm, não pôde ser buscado (${error.message}).`);
    }
    if (!response.ok) throw new Unloadable(`O programa, quiquadrado.wasm, não foi encontrado no servidor (HTTP ${response.status}).`);
    try {
      if (typeof WebAssembly.compileStreaming === 'function' &&
          response.headers.get('Content-Type') === 'application/wasm') {
        return await WebAssembly.compileStreaming(response);
      }
      return await WebAssembly.compile(await response.arrayBuffer());
    } catch (error) {
      throw new Unloadable(`O arquivo do programa, quiquadrado.wasm, está danificado e não pôde ser compilado (${error.message}).`);
    }
  }
  const compiled = compileProgram();  // a failure is said by the run that waits for it
  window.quiquadradoWasm = compiled;  // the test panel (panel.js) makes its own instance of it

  const again = document.getElementById('again');

  async function run() {
    again.hidden = true;
    document.body.removeAttribute('data-status');
    terminal.reset();
    transcript.replaceChildren();
    openRow = null;
    terminal.focus();
    let status;
    try {
      const module = await compiled;
      program = await new Promise((resolve, reject) => createQuiquadrado({
        terminal: {
          write: (bytes) => terminal.write(bytes),
          columns: () => terminal.cols,
          rows: () => terminal.rows,
          transcript: tell,
        },
        instantiateWasm: (imports, done) => {
          WebAssembly.instantiate(module, imports).then((instance) => done(instance, null), reject);
          return {};
        },
      }).then(resolve, reject));
      status = await program.run();
    } catch (error) {
      program = null;
      if (error instanceof Unloadable) {
        container.hidden = true;
        sayFailure(error.message);
        return;
      }
      terminal.write(`\r\n\x1b[0mquiquadrado: ${error}\r\n`);
      status = -1;
    }
    program = null;
    await new Promise((resolve) => terminal.write('', resolve));  // the final screen, shown
    document.body.dataset.status = String(status);  // the run's exit status, for whoever watches
    again.hidden = false;
    again.focus();
  }

  // A click, or Enter or Space on the focused button: a fresh run, typed into at once.
  again.addEventListener('click', () => { run(); });
  run();
})();
