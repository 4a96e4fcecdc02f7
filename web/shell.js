// The page around the web program: passes the address's knobs to it as arguments, shows
// a loading indicator until the first frame is drawn (or leaves the page's own menu, start.js,
// in front until the game's takes presses), says so plainly when the browser
// lacks WebGL 2 or the download fails, and offers window.hoopfall to tests and tools:
//   hoopfall.state()    the game's state ({screen, playing, score, bestScore, frame, ...})
//   hoopfall.events()   the analytics events recorded so far
//   hoopfall.buttons()  the buttons a tap could press now ({name, path, x, y, width, height}
//                       in CSS pixels from the top-left, reachable)
//   hoopfall.screen()   the drawing buffer, its safe area and the pointer, in the game's pixels
//   hoopfall.args()     the arguments the program got
//   hoopfall.share()    what the game-over screen's share button does (a promise of 'shared',
//                       'copied' or 'failed')
//   hoopfall.replay()   the last ended run's replay (a Uint8Array, empty before one ended), the
//                       bytes hoopfall-sim --replay reads
//   hoopfall.audio()    the states of the program's audio contexts ("suspended", "running")
//   hoopfall.ready      true once a frame is on screen (firstFrameMs: when, since navigation;
//                       runtimeMs: when the program had downloaded and compiled)
//   hoopfall.error      the message shown when the game cannot run, else null
//   hoopfall.build      the build this page belongs to (its files carry their hashes)
//   hoopfall.paused     true while the page is hidden or the phone is held sideways
//   hoopfall.pixelRatio() the drawing buffer's pixels per CSS pixel now
//   hoopfall.screenHeld() true while a run wants the screen kept awake
//   hoopfall.ads        the HTML5 games Ad Placement API is there ({available, showing})
'use strict';
(function () {
  const loading = document.getElementById('loading');
  const loadingText = document.getElementById('loading-text');
  const canvas = document.getElementById('canvas');
  const turnCard = document.getElementById('turn');
  // The build's file names, from our own tag (the page is made with them).
  const tag = document.currentScript;
  let program = {};
  try {
    program = JSON.parse(tag.dataset.program || '{}');
  } catch {
    program = {};
  }
  const fileName = (name) => program[name] || name;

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
    build: tag.dataset.build || null,
    paused: false,
    state: () => call('hf_state_json', Object.assign({}, loadingState)),
    events: () => call('hf_events_json', []),
    buttons: () => call('hf_buttons_json', []),
    screen: () => call('hf_screen_json', null),
    args: () => call('hf_args_json', []),
    replay: () => {
      if (!runtimeReady || hoopfall.error) return new Uint8Array(0);
      const text = Module.UTF8ToString(Module['_hf_replay_text']());
      const raw = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
      return Uint8Array.from(raw, (c) => c.charCodeAt(0));
    },
  };
  window.hoopfall = hoopfall;

  // Replays as links: #watch=<the replay, URL-safe base64> plays it in the game's own view with
  // a watch bar; a replay file dropped on the page opens the same way. The game-over screen's
  // share button offers the last run as such a link (hoopfall.share): the system's share sheet
  // where there is one, else the clipboard.
  const watching = /^#watch=/.test(location.hash);
  const el = (tag, className, text) => {
    const e = document.createElement(tag);
    e.className = className;
    if (text) e.textContent = text;
    return e;
  };
  function watchLink() {
    const text = Module.UTF8ToString(Module['_hf_replay_text']());
    return text ? location.origin + location.pathname + '#watch=' + text : '';
  }
  hoopfall.share = async () => {
    const link = runtimeReady ? watchLink() : '';
    if (!link) return 'failed';
    if (navigator.share) {
      try {
        await navigator.share({ title: 'Hoopfall', url: link });
        return 'shared';
      } catch (e) {
        if (e && e.name === 'AbortError') return 'failed';
      }
    }
    try {
      await navigator.clipboard.writeText(link);
      return 'copied';
    } catch {
      return 'failed';
    }
  };
  // A board row's run: watched in this page's watch view, the game one step back in history.
  hoopfall.openWatch = (text) => {
    history.pushState({ hfFromGame: true }, '', '#watch=' + text);
    location.reload();
  };
  function leaveWatch() {
    if (history.state && history.state.hfFromGame) history.back();
    else location.replace(location.pathname + location.search);
  }
  // Into or out of the watch view through the history: the page starts again as the other.
  window.addEventListener('popstate', () => {
    if (/^#watch=/.test(location.hash) !== watching) location.reload();
  });
  function addReplayControls() {
    if (watching) {
      const bar = el('div', 'watch-bar');
      const pause = el('button', 'watch-pause', 'Pause');
      pause.addEventListener('click', () => {
        Module['_hf_watch_control'](0);
        pause.textContent = hoopfall.state().watch.paused ? 'Play' : 'Pause';
      });
      bar.appendChild(pause);
      for (const speed of [1, 2, 4]) {
        const b = el('button', 'watch-speed' + (speed === 1 ? ' on' : ''), '×' + speed);
        b.addEventListener('click', () => {
          Module['_hf_watch_control'](speed);
          for (const o of bar.querySelectorAll('.watch-speed')) o.classList.toggle('on', o === b);
        });
        bar.appendChild(b);
      }
      const again = el('button', 'watch-restart', 'Restart');
      again.addEventListener('click', () => location.reload());
      bar.appendChild(again);
      const back = el('button', 'watch-back', 'Back');
      back.addEventListener('click', leaveWatch);
      bar.appendChild(back);
      document.body.appendChild(bar);
      const card = el('div', 'watch-card');
      card.hidden = true;
      document.body.appendChild(card);
      const follow = setInterval(() => {
        const s = hoopfall.state();
        if (!s.watch || !s.watch.ended) return;
        clearInterval(follow);
        card.replaceChildren(el('h1', '', 'Game Over'), el('div', 'watch-score', String(s.lastRun ? s.lastRun.score : s.score)));
        const replayAgain = el('button', 'watch-restart', 'Watch again');
        replayAgain.addEventListener('click', () => location.reload());
        card.appendChild(replayAgain);
        card.hidden = false;
      }, 250);
    }
  }
  window.addEventListener('hoopfall-ready', addReplayControls, { once: true });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    const file = e.dataTransfer && e.dataTransfer.files[0];
    if (!file) return;
    file.arrayBuffer().then((buf) => {
      let raw = '';
      for (const b of new Uint8Array(buf)) raw += String.fromCharCode(b);
      location.hash = 'watch=' + btoa(raw).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
      location.reload();
    });
  });

  function fail(title, text, canReload) {
    if (hoopfall.error) return;
    hoopfall.error = text;
    loading.hidden = true;
    canvas.style.visibility = 'hidden';
    document.getElementById('error-title').textContent = title;
    document.getElementById('error-text').textContent = text;
    const reload = document.getElementById('error-reload');
    reload.hidden = !canReload;
    reload.addEventListener('click', () => location.reload());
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
    if (hoopfall.paused) return;
    for (const c of audioContexts) if (c.state === 'suspended') c.resume().catch(() => {});
  };
  for (const type of ['touchend', 'pointerup', 'mousedown', 'click', 'keydown']) {
    document.addEventListener(type, unlockAudio, true);
  }
  hoopfall.audio = () => audioContexts.map((c) => c.state);
  hoopfall.pixelRatio = () => (canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : 0);

  // No page movement under the finger: no scroll, pinch or double-tap zoom.
  const stop = (e) => e.preventDefault();
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('gesturechange', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });

  // The canvas is the game's own surface: no menu, no selection, no double-tap zoom.
  canvas.addEventListener('contextmenu', stop);
  document.addEventListener('selectstart', stop);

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
  safeProbe.className = 'safe-probe';
  document.body.appendChild(safeProbe);

  const loadFailed = () => fail('Hoopfall could not load',
      'The game did not download or could not start. Check the connection and reload the page.', true);
  const stopped = () => fail('Hoopfall stopped',
      'The game ran into a problem and stopped. Reload the page to play again.', true);
  // An error escaping the program's frame ends its main loop: say so instead of freezing.
  window.addEventListener('error', (e) => {
    if (hoopfall.ready && /\/hoopfall\.js$/.test(e.filename || '')) stopped();
  });

  const args = argumentsFromQuery(location.search);
  const debug = args.includes('--debug');
  window.Module = {
    canvas: canvas,
    arguments: args,
    locateFile: (name) => fileName(name),
    // The game decodes its own sounds and images: no blob: addresses for the browser to play.
    noAudioDecoding: true,
    noImageDecoding: true,
    // The program writes its own lines through hfConsole; anything else from the runtime is
    // news and goes out as it came.
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    hfConsole: (level, text) => {
      if (level === 0) {
        if (debug) console.debug(text);
      } else if (level === 1) {
        console.log(text);
      } else {
        console.warn(text);
      }
    },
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
      hoopfall.paused = false;
      updatePause();
    },
    onAbort: () => (hoopfall.ready ? stopped() : loadFailed()),
    hfFirstFrame: () => {
      hoopfall.ready = true;
      hoopfall.firstFrameMs = performance.now();
      // The page's own menu goes when the game's takes presses (start.js).
      if (!window.hoopfallStart) {
        loading.classList.add('fade');
        setTimeout(() => { loading.hidden = true; }, 300);
      }
      window.dispatchEvent(new Event('hoopfall-ready'));
      keepOffline();
    },
    hfRunning: (running) => holdScreen(running),
    hfFatal: (message) => fail('Hoopfall cannot run', message, false),
    hfSafeInset: (side) => {  // 0 top, 1 right, 2 bottom, 3 left; CSS pixels
      const p = getComputedStyle(safeProbe);
      return parseFloat([p.paddingTop, p.paddingRight, p.paddingBottom, p.paddingLeft][side]) || 0;
    },
  };
  canvas.addEventListener('webglcontextlost', () => {
    fail('Hoopfall stopped', 'The graphics were lost (the device reclaimed them). Reload the page to play again.', true);
  });

  // The HTML5 games Ad Placement API, when the page hosting the game provides it: either the
  // page defines adBreak()/adConfig() itself, or the site's ad configuration put the network's
  // script tag (data-ad-placement) in the page and opened its policy to that origin, and the
  // calls queue for that script as the API's own snippet does. Nothing of the kind by default.
  if (document.querySelector('script[data-ad-placement]') && typeof window.adBreak !== 'function') {
    window.adsbygoogle = window.adsbygoogle || [];
    window.adBreak = window.adConfig = (o) => window.adsbygoogle.push(o);
  }
  const ads = {
    available: typeof window.adBreak === 'function' && typeof window.adConfig === 'function',
    showing: false,
  };
  hoopfall.ads = ads;
  let offeredReward = null;
  // What the API did, told to the program (hf_ad_event): 1 a reward is on offer, 2 a break
  // ended, 3 the reward's answer (1 watched), 4 the reward break ended (1 if it was shown).
  const adEvent = (kind, value) => {
    if (runtimeReady && Module._hf_ad_event) Module._hf_ad_event(kind, value);
  };
  // The game pauses and falls silent while an ad plays.
  const beforeAd = () => { ads.showing = true; updatePause(); };
  const afterAd = () => { ads.showing = false; updatePause(); };
  if (ads.available) {
    try {
      window.adConfig({ preloadAdBreaks: 'on', sound: 'on' });
    } catch (e) {
      console.warn('hoopfall: the ad configuration failed: ' + e.message);
    }
  }
  const adBreak = (o) => {
    try {
      window.adBreak(o);
    } catch (e) {
      console.warn('hoopfall: an ad break failed: ' + e.message);
      if (o.adBreakDone) o.adBreakDone({ breakStatus: 'error' });
    }
  };
  const adsBridge = {
    available: () => ads.available,
    requestReward: () => {
      let shown = false;
      adBreak({
        type: 'reward', name: 'reward', beforeAd, afterAd,
        beforeReward: (show) => {
          offeredReward = () => { shown = true; show(); };
          adEvent(1, 1);
        },
        adDismissed: () => adEvent(3, 0),
        adViewed: () => adEvent(3, 1),
        adBreakDone: () => { offeredReward = null; adEvent(4, shown ? 1 : 0); },
      });
    },
    showReward: () => {
      const show = offeredReward;
      offeredReward = null;
      if (show) show(); else adEvent(3, 0);
    },
    showBreak: () => adBreak({ type: 'next', name: 'between-runs', beforeAd, afterAd, adBreakDone: () => adEvent(2, 0) }),
  };
  Module.hfAds = adsBridge;

  // Hidden, or a phone held sideways, or an ad playing: the game pauses, its sound too, until
  // it is back.
  function updatePause() {
    const turned = getComputedStyle(turnCard).display !== 'none';
    const paused = document.hidden || turned || ads.showing;
    if (paused === hoopfall.paused) return;
    hoopfall.paused = paused;
    if (runtimeReady && Module._hf_set_paused) Module._hf_set_paused(paused ? 1 : 0);
    for (const c of audioContexts) {
      if (paused && c.state === 'running') c.suspend().catch(() => {});
      else if (!paused && c.state === 'suspended') c.resume().catch(() => {});
    }
    if (!paused) holdScreen(wantAwake);
  }
  document.addEventListener('visibilitychange', updatePause);
  window.addEventListener('resize', updatePause);
  window.addEventListener('orientationchange', updatePause);

  // The screen stays on during a run where the browser offers it; the lock is dropped by the
  // browser when the page is hidden and taken again on return.
  let wantAwake = false;
  let wakeLock = null;
  function holdScreen(on) {
    wantAwake = on;
    if (!navigator.wakeLock) return;
    if (on && !wakeLock && !document.hidden) {
      wakeLock = navigator.wakeLock.request('screen').then((lock) => {
        lock.addEventListener('release', () => { wakeLock = null; });
        if (!wantAwake) lock.release().catch(() => {});
        return lock;
      }).catch(() => { wakeLock = null; });
    } else if (!on && wakeLock) {
      wakeLock.then((lock) => lock && lock.release()).catch(() => {});
      wakeLock = null;
    }
  }
  hoopfall.screenHeld = () => wantAwake;

  // After the first frame, the service worker keeps this build for launches without a network
  // (it downloads nothing the page has not already fetched).
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch((e) => {
      console.warn('hoopfall: cannot keep the game for offline play: ' + e.message);
    });
  }

  const script = document.createElement('script');
  script.src = fileName('hoopfall.js');
  script.async = true;
  script.onerror = loadFailed;
  document.body.appendChild(script);
})();
