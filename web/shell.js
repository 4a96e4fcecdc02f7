// The page around the web program: passes the address's knobs to it as arguments, shows
// a loading indicator until the first frame is drawn, says so plainly when the browser
// lacks WebGL 2 or the download fails, and offers window.hoopfall to tests and tools:
//   hoopfall.state()    the game's state ({screen, playing, score, bestScore, frame, ...})
//   hoopfall.events()   the analytics events recorded so far
//   hoopfall.buttons()  the buttons a tap could press now ({name, path, x, y, width, height}
//                       in CSS pixels from the top-left, reachable)
//   hoopfall.screen()   the drawing buffer, its safe area and the pointer, in the game's pixels
//   hoopfall.args()     the arguments the program got
//   hoopfall.audio()    the states of the program's audio contexts ("suspended", "running")
//   hoopfall.ready      true once a frame is on screen (firstFrameMs: when, since navigation;
//                       runtimeMs: when the program had downloaded and compiled)
//   hoopfall.error      the message shown when the game cannot run, else null
'use strict';
(function () {
  const loading = document.getElementById('loading');
  const loadingText = document.getElementById('loading-text');
  const canvas = document.getElementById('canvas');

  const loadingState = { screen: 'loading', playing: false, score: 0, bestScore: 0, frame: 0 };
  let runtimeReady = false;

  function call(name, fallback) {
    if (!runtimeReady || hoopfall.error) return fallback;
    try {
      return JSON.parse(Module.UTF8ToString(Module['_' + name]()));
    } catch (e) {
      console.error('hoopfall: ' + name + ' failed', e);
      return fallback;
    }
  }

  const hoopfall = {
    ready: false,
    runtimeMs: null,
    firstFrameMs: null,
    error: null,
    state: () => call('hf_state_json', Object.assign({}, loadingState)),
    events: () => call('hf_events_json', []),
    buttons: () => call('hf_buttons_json', []),
    screen: () => call('hf_screen_json', null),
    args: () => call('hf_args_json', []),
  };
  window.hoopfall = hoopfall;

  function fail(title, text, canReload) {
    if (hoopfall.error) return;
    hoopfall.error = text;
    loading.hidden = true;
    canvas.style.visibility = 'hidden';
    document.getElementById('error-title').textContent = title;
    document.getElementById('error-text').textContent = text;
    const reload = document.getElementById('error-reload');
    reload.hidden = !canReload;
    reload.onclick = () => location.reload();
    document.getElementById('error').hidden = false;
  }

  // ?ads=never&seed=3&debug → --ads=never --seed=3 --debug (names kept as they are).
  function argumentsFromQuery(search) {
    const args = [];
    for (const [key, value] of new URLSearchParams(search)) {
      if (!/^[A-Za-z0-9_.-]+$/.test(key)) continue;
      args.push(value === '' ? '--' + key : '--' + key + '=' + value);
    }
    return args;
  }

  // Browsers let sound start only from the end of a tap, a click or a key, and the program
  // makes its audio context before any of those: every context made is resumed on each of
  // them until it runs.
  const audioContexts = [];
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Base = window[name];
    if (!Base) continue;
    window[name] = class extends Base {
      constructor(...args) {
        super(...args);
        audioContexts.push(this);
      }
    };
  }
  const unlockAudio = () => {
    for (const c of audioContexts) if (c.state === 'suspended') c.resume().catch(() => {});
  };
  for (const type of ['touchend', 'pointerup', 'mousedown', 'click', 'keydown']) {
    document.addEventListener(type, unlockAudio, true);
  }
  hoopfall.audio = () => audioContexts.map((c) => c.state);

  // No page movement under the finger: no scroll, pinch or double-tap zoom.
  const stop = (e) => e.preventDefault();
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('gesturechange', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });

  // A browser without WebGL 2 at all is told before the download. (Making a test context
  // here would cost as much as the game's own; when the game's cannot be made, the program
  // says so itself.)
  if (typeof window.WebGL2RenderingContext === 'undefined') {
    fail('WebGL 2 is not available',
         'Hoopfall draws with WebGL 2, which this browser does not offer or has turned off. ' +
         'Try an up-to-date Chrome, Firefox or Safari, with hardware acceleration on.', false);
    return;
  }

  // The notch and rounded corners, as CSS safe-area insets (the canvas covers them).
  const safeProbe = document.createElement('div');
  safeProbe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
      'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(safeProbe);

  const loadFailed = () => fail('Hoopfall could not load',
      'The game did not download or could not start. Check the connection and reload the page.', true);
  const stopped = () => fail('Hoopfall stopped',
      'The game ran into a problem and stopped. Reload the page to play again.', true);
  // An error escaping the program's frame ends its main loop: say so instead of freezing.
  window.addEventListener('error', (e) => {
    if (hoopfall.ready && /\/hoopfall\.js$/.test(e.filename || '')) stopped();
  });

  window.Module = {
    canvas: canvas,
    arguments: argumentsFromQuery(location.search),
    setStatus: (text) => {
      // "Downloading data... (12/345)" while the assets come in; the program may still be on
      // its way when they are done, so a full count is not shown.
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      const done = m && +m[2] > 0 ? +m[1] / +m[2] : 1;
      loadingText.textContent = done < 1 ? 'Loading… ' + Math.floor(100 * done) + '%' : 'Loading…';
    },
    onRuntimeInitialized: () => {
      runtimeReady = true;
      hoopfall.runtimeMs = performance.now();
    },
    onAbort: () => (hoopfall.ready ? stopped() : loadFailed()),
    hfFirstFrame: () => {
      hoopfall.ready = true;
      hoopfall.firstFrameMs = performance.now();
      loading.classList.add('fade');
      setTimeout(() => { loading.hidden = true; }, 300);
      window.dispatchEvent(new Event('hoopfall-ready'));
    },
    hfFatal: (message) => fail('Hoopfall cannot run', message, false),
    hfSafeInset: (side) => {  // 0 top, 1 right, 2 bottom, 3 left; CSS pixels
      const p = getComputedStyle(safeProbe);
      return parseFloat([p.paddingTop, p.paddingRight, p.paddingBottom, p.paddingLeft][side]) || 0;
    },
  };
  canvas.addEventListener('webglcontextlost', () => {
    fail('Hoopfall stopped', 'The graphics were lost (the device reclaimed them). Reload the page to play again.', true);
  });

  const script = document.createElement('script');
  script.src = 'hoopfall.js';
  script.async = true;
  script.onerror = loadFailed;
  document.body.appendChild(script);
})();
