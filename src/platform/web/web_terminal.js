// The page's side of the terminal device (web_terminal.cpp) and the run of the program, added to
// the module that Emscripten generates (--post-js). Whoever embeds the program (the page, or a
// test under node) creates the module with
//
//   terminal: { write(bytes: Uint8Array), columns(): number, rows(): number,
//               transcript(text: string) (optional), announce(text: string) (optional) }
//
// transcript takes the run as plain text, as it would go through a pipe: the rows, each typed
// line after its prompt, the error report; in pieces, each told before the program waits.
// announce takes, in one line, what the console asks beyond its rows when it starts to wait for
// the answer: a box (its title, message and buttons), the hint that closes the final screen.
//
// and then calls
//
//   run()               runs the program once: a promise of its exit status
//   type(data)          keys typed into the terminal: a string (xterm.js's onData) or bytes
//   resized()           the terminal's size changed: the program draws its screen again
//   endInput()          no more keys will come
//
// One module runs the program once; a fresh run takes a fresh module.

(function () {
  const typed = [];       // chunks of typed bytes (Uint8Array) the program has not read yet
  let resizePending = false;
  let inputEnded = false;
  let wake = null;        // ends the program's wait for input, when it waits
  const encoder = new TextEncoder();

  function notify() {
    if (wake !== null) {
      const wakeUp = wake;
      wake = null;
      wakeUp();
    }
  }

  // What the program is to read now, into its buffer: a count of bytes or an event (see
  // web_terminal.cpp), null when there is nothing yet. Typed bytes come before a resize, a
  // resize before the end of the input.
  function take(buffer, capacity) {
    if (typed.length > 0) {
      let count = 0;
      while (typed.length > 0 && count < capacity) {
        const chunk = typed[0];
        const part = Math.min(chunk.length, capacity - count);
        HEAPU8.set(chunk.subarray(0, part), buffer + count);
        count += part;
        if (part === chunk.length) typed.shift(); else typed[0] = chunk.subarray(part);
      }
      return count;
    }
    if (resizePending) {
      resizePending = false;
      return -2;
    }
    if (inputEnded) return -3;
    return null;
  }

  Module['type'] = function (data) {
    const bytes = typeof data === 'string' ? encoder.encode(data) : Uint8Array.from(data);
    if (bytes.length > 0) typed.push(bytes);
    notify();
  };
  Module['resized'] = function () {
    resizePending = true;
    notify();
  };
  Module['endInput'] = function () {
    inputEnded = true;
    notify();
  };

  Module['qqTerminalAttached'] = function () { return !!Module['terminal']; };
  // Output as a terminal's line discipline processes it (ONLCR): each LF goes out as CR LF, so
  // that a line of plain text starts in column 1. The copy also keeps the bytes safe from the
  // program, which reuses its memory.
  Module['qqTerminalWrite'] = function (bytes) {
    if (!Module['terminal']) return false;
    let lineFeeds = 0;
    for (let i = 0; i < bytes.length; ++i) if (bytes[i] === 10) ++lineFeeds;
    const out = new Uint8Array(bytes.length + lineFeeds);
    for (let i = 0, j = 0; i < bytes.length; ++i) {
      if (bytes[i] === 10) out[j++] = 13;
      out[j++] = bytes[i];
    }
    Module['terminal'].write(out);
    return true;
  };
  const decoder = new TextDecoder();
  Module['qqTranscript'] = function (bytes) {
    const terminal = Module['terminal'];
    if (terminal && typeof terminal.transcript === 'function') terminal.transcript(decoder.decode(bytes));
  };
  Module['qqAnnounce'] = function (bytes) {
    const terminal = Module['terminal'];
    if (terminal && typeof terminal.announce === 'function') terminal.announce(decoder.decode(bytes));
  };
  Module['qqTerminalColumns'] = function () { return Module['terminal'].columns(); };
  Module['qqTerminalRows'] = function () { return Module['terminal'].rows(); };
  Module['qqNextInput'] = function (buffer, capacity, timeoutMs) {
    const now = take(buffer, capacity);
    if (now !== null) return Promise.resolve(now);
    return new Promise(function (resolve) {
      let timer = null;
      wake = function () {
        if (timer !== null) clearTimeout(timer);
        const next = take(buffer, capacity);
        resolve(next === null ? -1 : next);
      };
      if (timeoutMs >= 0) {
        timer = setTimeout(function () {
          wake = null;
          resolve(-1);
        }, timeoutMs);
      }
    });
  };

  // main returns its status into the promise of an asynchronous call; exit() (after Ctrl-C)
  // throws the runtime's ExitStatus, whose status is the run's.
  Module['run'] = function () {
    const status = function (error) {
      if (error instanceof ExitStatus) return error.status;
      throw error;
    };
    try {
      return Promise.resolve(Module['ccall']('main', 'number', [], [], { async: true })).catch(status);
    } catch (error) {
      return Promise.resolve().then(function () { return status(error); });
    }
  };
})();
