// The page's own menu while the program downloads (the markup in index.html, its look in
// style.css): it shows from the first bytes and takes a press at once. The pressed button says
// so (a ring) and the press goes to the game's own button of the same name as soon as the game's
// menu could take it; then the page's menu fades and the canvas is in front. Where the game
// opens on something else (the consent question, a watched replay) a plain loading sign shows.
//   hoopfallStart.pressed()  the button pressed on the page's menu and not yet handed over, or null
'use strict';
(function () {
  const root = document.documentElement;
  const query = new URLSearchParams(location.search);
  const stored = (key) => {
    try {
      return localStorage.getItem('hoopfall.' + key);
    } catch {
      return null;
    }
  };
  const consentFirst = (query.get('consent') || stored('consent') || 'no') === 'yes' && stored('GDPRConfirmed') === null;
  if (consentFirst || /^#watch=/.test(location.hash) || typeof window.WebGL2RenderingContext === 'undefined') {
    root.classList.add('hf-plain');
    return;
  }
  root.classList.add('hf-menu');

  let wanted = null;  // the pressed button: its element and the game's name for it
  let sentAtFrame = -1;
  let gone = false;

  function press(button) {
    if (gone) return;
    if (wanted) wanted.classList.remove('waiting');
    wanted = button;
    sentAtFrame = -1;
    button.classList.add('waiting');
    const label = button.querySelector('.start-label');
    if (label) label.textContent = 'STARTING…';
  }

  // Each frame once the game draws: hand the press over, or, with none waiting, give way as
  // soon as the game's menu takes presses (its buttons fade one by one as the game's appear).
  function follow() {
    const h = window.hoopfall;
    if (gone || !h || h.error) return;
    const state = h.state();
    const buttons = h.buttons();
    const reachable = (name) => buttons.some((b) => b.name === name && b.reachable !== false);
    if (wanted) {
      const name = wanted.dataset.button;
      if (sentAtFrame >= 0 && state.frame > sentAtFrame + 1) return giveWay();
      if (state.screen === 'menu' && reachable(name) && sentAtFrame < 0) {
        window.Module.ccall('hf_press', null, ['string'], [name]);
        sentAtFrame = state.frame;
      }
    } else if (state.screen === 'menu' && reachable('startGameButton')) {
      return giveWay();
    } else if (state.screen !== 'menu' && state.screen !== 'loading') {
      return giveWay();
    }
    requestAnimationFrame(follow);
  }

  function giveWay() {
    gone = true;
    const loading = document.getElementById('loading');
    loading.classList.add('fade');
    for (const b of loading.querySelectorAll('button')) b.style.pointerEvents = 'none';
    setTimeout(() => { loading.hidden = true; }, 350);
    if (wanted) wanted.classList.remove('waiting');
    wanted = null;
  }

  // Listening on the document, so the buttons take presses as soon as they are drawn, before the
  // rest of the page has arrived. The start area starts at the touch, as the game's does; the
  // others at the release.
  const pressed = (type) => (e) => {
    const b = e.target instanceof Element && e.target.closest('#loading [data-button]');
    if (b && (b.dataset.button === 'startGameButton') === (type === 'pointerdown')) press(b);
  };
  document.addEventListener('pointerdown', pressed('pointerdown'));
  document.addEventListener('click', pressed('click'));
  window.addEventListener('hoopfall-ready', () => requestAnimationFrame(follow), { once: true });
  window.hoopfallStart = {
    pressed: () => (wanted ? wanted.dataset.button : null),
    // The page's start area is on screen and takes a press (until the game's menu has them).
    pressable: () => {
      const area = !gone && document.querySelector('#loading .start-play');
      if (!area) return false;
      const r = area.getBoundingClientRect();
      const at = r.height > 0 && document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return !!at && area.contains(at);
    },
  };
})();
