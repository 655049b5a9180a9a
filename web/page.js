// The page: one terminal (xterm.js) that fills its container below the heading, and in it one run
// of the program after another. The program's module (quiquadrado.js, with web_terminal.js)
// draws on the terminal and reads its keys; when a run ends its final screen stays, and the
// button "Executar de novo", which then has the focus, starts a fresh run. The page is not
// scrolled for it: the button is seen where the reader is (index.html keeps it in the window's
// corner where the page scrolls), and the final screen stays in view. What the program
// writes is also told, as plain text, to a polite live region for screen readers, and what its
// boxes ask to a polite status, their answers offered as the page's own buttons. A program
// that cannot be loaded is said in an alert, with what to do instead.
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

  if (typeof Terminal !== 'function' || typeof FitAddon !== 'object' || typeof createQuiquadrado !== 'function' ||
      typeof window.quiquadradoInstance !== 'function') {
    sayFailure('Faltam arquivos da página (xterm.js, addon-fit.js ou quiquadrado.js): o programa não pode ser iniciado.');
    return;
  }

  // xterm.js's own labels, in the page's language.
  Terminal.strings.promptLabel = 'Entrada do console';
  Terminal.strings.tooMuchOutput = 'Texto demais para anunciar: percorra as linhas do console para lê-lo';

  const container = document.getElementById('terminal');

  // Every record of the program's screen is 86 columns at most, and takes one row when the
  // console is at least that wide. The font is 16 px where 86 columns of it fit the container;
  // where they do not, it is the largest (in quarter pixels) at which they fit, down to 12 px, the
  // smallest that stays legible on a phone. Narrower still (a phone held upright), the console
  // keeps 12 px and is given the columns that fit, fewer than 86: the program then fits its
  // screen to them as it does in a small terminal (src/terminal/fitting.hpp), each value kept
  // beside its label, and the result is read without sliding the console sideways. (A font
  // small enough for 86 columns there would be about 7 px.) The rows fill the container's
  // height.
  const fontFamily = '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, "Courier New", monospace';
  const fontSize = 16;
  const smallestFontSize = 12;
  const widestRecord = 86;
  const scrollbarWidth = 14;  // xterm.js's own, beside the rows
  // The size is found by measuring the font's cells on a canvas, as xterm.js measures them, and
  // not by trying sizes on the terminal: each size tried there lays the whole page out again.
  const ruler = (typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(1, 1) : document.createElement('canvas')).getContext('2d');
  function cellWidth(size) {
    ruler.font = `${size}px ${fontFamily}`;
    return ruler.measureText('W').width;
  }
  function likelyFontSize() {
    const width = parseFloat(getComputedStyle(container).width) - scrollbarWidth;
    let size = fontSize;
    while (size > smallestFontSize && Math.floor(width / cellWidth(size)) < widestRecord) size -= 0.25;
    return size;
  }

  // The cursor blinks, unless the system asks for less motion; followed when that changes.
  const lessMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
  const terminal = new Terminal({
    fontFamily,
    fontSize: likelyFontSize(),
    cursorBlink: !lessMotion.matches,
    scrollback: 1000,
    theme: { background: '#000000', foreground: '#ffffff' },
  });
  lessMotion.addEventListener('change', () => { terminal.options.cursorBlink = !lessMotion.matches; });
  const fit = new FitAddon.FitAddon();
  terminal.loadAddon(fit);
  terminal.open(container);
  window.quiquadradoTerminal = terminal;  // for whoever drives the page: its buffer, its size
  // Tab is one of the program's keys (eight blanks in a typed line, the next button in a box), so
  // during a run the focus leaves the console by Ctrl-C, which ends the run; once it has ended,
  // by Tab, Escape or Ctrl-C, to "Executar de novo" (below). Said with the input.
  terminal.textarea.setAttribute('aria-describedby', 'console-keys');

  // The rows as a screen reader browses them: xterm.js's screen reader mode. The program's
  // records reach it through the transcript below; xterm.js's own announcements would be the
  // console's repainted cells, told a second time and out of order, so its live region is
  // quietened. The mode is turned on once the first screen is drawn (it lays every row out
  // again), so that the page is quick to show its first prompt: the transcript, heard meanwhile,
  // has the same text.
  function browsableRows() {
    if (terminal.options.screenReaderMode) return;
    terminal.options.screenReaderMode = true;
    const accessible = terminal.element.querySelector('.xterm-accessibility-tree');
    if (accessible) accessible.setAttribute('aria-label', 'Linhas do console');
    // Quietened, its text would still be read when browsing: the repainted cells run together
    // there, a value and the next row's first digit as one number ("3.2471"). The transcript
    // has the same text, a record to a paragraph, so the region is left out of the tree.
    const announcer = terminal.element.querySelector('.xterm-accessibility .live-region');
    if (announcer) {
      announcer.setAttribute('aria-live', 'off');
      announcer.setAttribute('aria-hidden', 'true');
    }
  }

  // The console's font and size for its container as it is now. The size measured is checked on
  // the terminal itself, and made a quarter pixel smaller until 86 columns do fit.
  function proposedAt(size) {
    if (terminal.options.fontSize !== size) terminal.options.fontSize = size;
    return fit.proposeDimensions();
  }
  let fittedTo = '';  // the container's size when the console was last fitted to it
  function fitConsole() {
    if (container.clientWidth === 0) return;  // hidden: nothing to fit
    const containerSize = `${container.clientWidth}x${container.clientHeight}`;
    if (containerSize === fittedTo) return;  // the observer's first report, of the size fitted at the start
    let size = likelyFontSize();
    let proposed = proposedAt(size);
    while (proposed && proposed.cols < widestRecord && size > smallestFontSize) {
      size -= 0.25;
      proposed = proposedAt(size);
    }
    if (!proposed) return;
    fittedTo = containerSize;
    if (proposed.cols !== terminal.cols || proposed.rows !== terminal.rows) terminal.resize(proposed.cols, proposed.rows);
  }
  fitConsole();
  new ResizeObserver(() => fitConsole()).observe(container);

  // The run told as plain text, row by row: a row that is not ended yet (a prompt waiting for
  // its answer) is continued by what comes next.
  const transcript = document.getElementById('transcript');
  // What the console asks beyond its rows (a box, the hint that closes the final screen), said
  // in a polite status of its own when the program starts to wait for the answer.
  const asked = document.getElementById('asked');
  let openRow = null;
  function tell(text) {
    // Once what was written is drawn (xterm.js draws at the frame after it reads it).
    if (!terminal.options.screenReaderMode) terminal.write('', () => requestAnimationFrame(() => setTimeout(browsableRows)));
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

  // A box's answers as the page's own buttons, large enough for a finger (the box's are a
  // row of the console's font): shown while a box waits, from what the program announces,
  // "title: message [Yes] [No]". A button types its answer's first letter, which the box takes
  // for it (y, n, o); the hint that closes the final screen takes any key, here Enter. Hidden
  // when answered from them, and in any case replaced by what is asked next, or at the run's end.
  const answers = document.getElementById('answers');
  function ask(text) {
    asked.textContent = text;
    const named = [...text.matchAll(/\[([^\]]+)\]/g)].map((match) => ({ label: match[1], key: match[1][0].toLowerCase() }));
    const offered = named.length > 0 ? named : [{ label: 'Fechar', key: '\r' }];
    answers.replaceChildren(...offered.map(({ label, key }) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      // Pressed with a pointer, it leaves the focus where it was (the console's input), and a
      // phone's keyboard closed; pressed from the keyboard, it gives the focus back to the console.
      button.addEventListener('mousedown', (event) => event.preventDefault());
      button.addEventListener('click', () => {
        const fromKeyboard = document.activeElement === button;
        answered();
        if (fromKeyboard) terminal.focus();
        if (program) program.type(key);
      });
      return button;
    }));
    answers.hidden = false;
  }
  function answered() {
    asked.textContent = '';
    answers.hidden = true;
    answers.replaceChildren();
  }

  const again = document.getElementById('again');  // shown once a run has ended
  // The focus to "Executar de novo", the page left where it is.
  const toAgain = () => again.focus({ preventScroll: true });

  // With text selected, Ctrl-C (and Cmd-C) copies it, as in a desktop terminal, instead of
  // interrupting the run. Once the run has ended, the console has no use for keys: Tab (the next
  // control, as anywhere), Escape and Ctrl-C take the focus to "Executar de novo"; Shift-Tab goes
  // back to the test panel, as the browser has it.
  terminal.attachCustomKeyEventHandler((event) => {
    if (event.type !== 'keydown') return true;
    const ctrlC = (event.ctrlKey || event.metaKey) && !event.altKey && (event.key || '').toLowerCase() === 'c';
    if (ctrlC && terminal.hasSelection()) return false;
    const leaving = (event.key === 'Tab' && !event.shiftKey) || event.key === 'Escape' || (ctrlC && !event.metaKey);
    if (!again.hidden && leaving) {
      event.preventDefault();
      toAgain();
      return false;
    }
    return true;
  });

  async function run() {
    again.hidden = true;
    document.body.removeAttribute('data-status');
    terminal.reset();
    transcript.replaceChildren();
    openRow = null;
    answered();
    terminal.focus();
    let status;
    try {
      // The program's code was fetched and compiled since the page's head was read (index.html):
      // a failure to have it is said here.
      program = await window.quiquadradoInstance({
        write: (bytes) => terminal.write(bytes),
        columns: () => terminal.cols,
        rows: () => terminal.rows,
        transcript: tell,
        announce: ask,
      });
      status = await program.run();
    } catch (error) {
      program = null;
      if (error && error.name === 'Unloadable') {
        container.hidden = true;
        sayFailure(error.message);
        return;
      }
      terminal.write(`\r\n\x1b[0mquiquadrado: ${error}\r\n`);
      status = -1;
    }
    program = null;
    answered();  // nothing is asked any more: the end-of-run box was answered
    await new Promise((resolve) => terminal.write('', resolve));  // the final screen, shown
    browsableRows();
    document.body.dataset.status = String(status);  // the run's exit status, for whoever watches
    again.hidden = false;
    toAgain();
  }

  // A click, or Enter or Space on the focused button: a fresh run, typed into at once.
  again.addEventListener('click', () => { run(); });
  run();
})();
