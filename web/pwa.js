// What makes the page an app a family keeps on a tablet: the service worker (the game offline,
// web/sw.js), the manifest in the page's language, fullscreen and a landscape lock on the first
// tap of a phone or tablet, and the browser's back button.
//
// The back button: the page keeps one history entry of its own above the game's. Pressed, the
// browser goes back to the game's entry; the game is handed its back key (the exit dialog) and
// the entry is put back, so "no" leaves the game as it was with one entry. "Yes" ends the game,
// which tells the page with a 'salon-ended' event: the page then goes back to the page before
// the game, when there is one (else the goodbye picture stays).
//
// window.salonPwa also tells the tests what happened: worker ('registered', 'unsupported', or the
// error), fullscreen ('', 'asked', 'granted', or the refusal), orientation (likewise).
(function() {
  'use strict';
  var files = (JSON.parse(document.getElementById('site-files').textContent || '{}').files) || {};
  var language = window.salonPageText.language;
  var state = window.salonPwa = {worker: '', fullscreen: '', orientation: '', backPresses: 0, leaving: false};
  // The published (content-hashed) name of a site file, for the page's scripts: "salon.wasm"
  // -> "salon.1f2e3d4c5b.wasm" (the plain name where the page is not a built site's).
  state.published = function(name) { return files[name] || name; };

  // ---- the manifest of the page's language ----------------------------------------------------
  // (Linked from here, not from the page, so that the browser never reads another language's.)
  var manifest = files['manifest-' + language + '.webmanifest'];
  if (manifest) {
    var link = document.createElement('link');
    link.rel = 'manifest';
    link.href = manifest;
    document.head.appendChild(link);
  }

  // ---- the service worker ---------------------------------------------------------------------
  function tellLanguage(code) {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.ready.then(function(registration) {
      if (registration.active) registration.active.postMessage({type: 'language', language: code});
    });
  }
  // Only a built site has one (the builder fills in the list of files), and only a secure
  // origin (https, or this machine) may have one at all.
  if (!('serviceWorker' in navigator) || !window.isSecureContext || !Object.keys(files).length) {
    state.worker = 'unsupported';
  } else {
    navigator.serviceWorker.register('sw.js').then(function() {
      state.worker = 'registered';
      tellLanguage(language);
    }, function(e) {
      state.worker = String(e && e.message || e);
      console.warn('salon: the game cannot be kept for playing offline: ' + state.worker);
    });
  }
  // The language the game speaks, once it runs: its voices kept offline.
  state.keepLanguage = function(code) {
    var spoken = window.salonPageText.spoken(code);
    if (spoken && spoken !== language) tellLanguage(spoken);
  };
  // The game's own choice of language (its setting): kept, and the next visit's words.
  state.gameLanguage = function(code) {
    var chosen = window.salonPageText.spoken(code);
    if (!chosen) return;
    window.salonPageText.remember(chosen);
    state.keepLanguage(chosen);
  };

  // ---- fullscreen and landscape on the first tap of a phone or tablet ----------------------
  // A touch's end is a gesture the browsers accept for fullscreen; a mouse never asks. Leaving
  // fullscreen is the browser's own gesture; the page does not ask again.
  function lockLandscape() {
    if (!screen.orientation || !screen.orientation.lock) { state.orientation = 'unsupported'; return; }
    state.orientation = 'asked';
    screen.orientation.lock('landscape').then(function() { state.orientation = 'locked'; },
      function(e) { state.orientation = 'refused: ' + (e && e.name || e); });
  }
  function firstTap() {
    window.removeEventListener('touchend', firstTap, {capture: true});
    var root = document.documentElement;
    var installedFullscreen = window.matchMedia && matchMedia('(display-mode: fullscreen)').matches;
    if (document.fullscreenElement || installedFullscreen || !root.requestFullscreen) {
      state.fullscreen = document.fullscreenElement || installedFullscreen ? 'granted' : 'unsupported';
      lockLandscape();
      return;
    }
    state.fullscreen = 'asked';
    root.requestFullscreen({navigationUI: 'hide'}).then(function() {
      state.fullscreen = 'granted';
      lockLandscape();
    }, function(e) { state.fullscreen = 'refused: ' + (e && e.name || e); });
  }
  window.addEventListener('touchend', firstTap, {capture: true, passive: true});

  // ---- the back button ------------------------------------------------------------------------
  // history.state of the game's entry: {salon: 'game', before: N}, N the entries before it; of
  // the entry above: {salon: 'guard', before: N}. Kept through a reload.
  var current = history.state && history.state.salon ? history.state : null;
  var before = current ? current.before : history.length - 1;

  function guard() {
    try { history.pushState({salon: 'guard', before: before}, ''); } catch (e) { /* no history here */ }
  }

  // Called by the game's input once it listens (Module.salonWatchBack): `back` hands the game
  // its back key.
  state.watchBack = function(back) {
    if (!current) {
      try { history.replaceState({salon: 'game', before: before}, ''); } catch (e) { return; }
      guard();
    } else if (current.salon === 'game') {
      guard();
    }
    window.addEventListener('popstate', function(event) {
      var s = event.state;
      if (state.leaving || !s || s.salon !== 'game') return;  // forward to the guard, or leaving
      state.backPresses += 1;
      back();
      guard();
    });
  };

  window.addEventListener('salon-ended', function() {
    if (state.leaving) return;
    state.ended = true;
    if (before <= 0) return;  // nothing before the game: its goodbye picture stays
    state.leaving = true;
    var here = history.state && history.state.salon === 'guard' ? 2 : 1;
    history.go(-here);
  });
})();
