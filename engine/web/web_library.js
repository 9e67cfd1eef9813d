// The browser side of engine/web: Web Audio, fetch, text pictures, the page's elements and the
// writable folder on IndexedDB. Linked with --js-library; every function here is called from
// C++ on the main thread, and calls back into C++ only through the exported salon_web_* hooks.

mergeInto(LibraryManager.library, {
  $SalonWeb: {
    audio: null,        // {context, musicGain, music, buffers: Map(path -> AudioBuffer|Promise), effects: Map}
    // Plain objects: the library's objects are written out as text, which a Map does not survive.
    fetches: {},        // id -> AbortController
    fontFaces: {},      // font file -> {family, state: 'loading' | 'ready' | 'failed'}
    defaultFamily: '"DejaVu Sans", Verdana, sans-serif',
    textLimit: 4096,    // the widest and tallest text picture, in pixels
    frames: {},         // web view key -> iframe
    audioHeld: false,   // the tab is hidden: every sound is held
    syncing: false,
    syncAgain: false,
    lastSyncError: '',

    // The audio context, made on first use and resumed by the first gesture (browsers keep it
    // suspended until the page was touched or clicked).
    audioContext: function() {
      if (SalonWeb.audio) return SalonWeb.audio;
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return null;
      var context = new Ctx();
      var musicGain = context.createGain();
      // The music's second gain, lowered while a voice line sounds (see duck()).
      var duckGain = context.createGain();
      musicGain.connect(duckGain);
      duckGain.connect(context.destination);
      var a = SalonWeb.audio = {context: context, musicGain: musicGain, duckGain: duckGain, ducked: false,
                                ducks: 0, music: null, musicPath: '', musicLoop: false, buffers: new Map(),
                                effects: new Map()};
      // What the music does, for the page and its tests: its file, whether it loops, its
      // volume, whether it sounds yet (decoded and started), the context's state, whether a
      // voice line holds it down now and how often one did.
      Module['salonMusic'] = function() {
        return {path: a.musicPath, loop: a.musicLoop, volume: a.musicGain.gain.value,
                started: !!a.music, state: a.context.state, ducked: a.ducked, ducks: a.ducks};
      };
      var resume = function() {
        if (SalonWeb.audioHeld) return;
        if (context.state !== 'running') context.resume().catch(function() {});
      };
      ['pointerdown', 'touchend', 'keydown', 'mousedown'].forEach(function(type) {
        window.addEventListener(type, resume, {capture: true});
      });
      return SalonWeb.audio;
    },

    // The decoded sound of `path` (a file of the in-memory file system), as a promise.
    sound: function(path) {
      var a = SalonWeb.audioContext();
      if (!a) return Promise.reject(new Error('no Web Audio in this browser'));
      var known = a.buffers.get(path);
      if (known) return known;
      var promise;
      try {
        var bytes = FS.readFile(path);
        var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        promise = a.context.decodeAudioData(copy);
      } catch (e) {
        promise = Promise.reject(e);
      }
      promise = promise.catch(function(e) {
        console.warn('audio: cannot decode "' + path + '": ' + e);
        throw e;
      });
      a.buffers.set(path, promise);
      return promise;
    },

    // Lowers the music by 10 dB while any voice line is playing (or waits for its decoding),
    // and brings it back once none is: the same depth and fades as engine/services/music_duck.h
    // (a time constant of a third of each fade).
    duck: function() {
      var a = SalonWeb.audio;
      if (!a) return;
      var speaking = false;
      a.effects.forEach(function(effect) { if (effect.voice) speaking = true; });
      if (speaking === a.ducked) return;
      a.ducked = speaking;
      if (speaking) a.ducks++;
      var now = a.context.currentTime;
      a.duckGain.gain.cancelScheduledValues(now);
      a.duckGain.gain.setTargetAtTime(speaking ? Math.pow(10, -10 / 20) : 1, now, speaking ? 0.05 : 0.13);
    },

    playEffect: function(id, path, loop, pitch, pan, gain, voice) {
      var a = SalonWeb.audioContext();
      if (!a) return;
      var effect = {id: id, loop: !!loop, pitch: pitch, offset: 0, paused: false, source: null, buffer: null,
                    voice: !!voice};
      effect.gain = a.context.createGain();
      effect.gain.gain.value = gain;
      var out = effect.gain;
      if (a.context.createStereoPanner) {
        var panner = a.context.createStereoPanner();
        panner.pan.value = pan;
        effect.gain.connect(panner);
        out = panner;
      }
      out.connect(a.context.destination);
      a.effects.set(id, effect);
      if (effect.voice) SalonWeb.duck();
      SalonWeb.sound(path).then(function(buffer) {
        if (a.effects.get(id) !== effect) return;  // stopped before it was decoded
        effect.buffer = buffer;
        if (!effect.paused) SalonWeb.startEffect(effect);
      }, function() { a.effects.delete(id); SalonWeb.duck(); });
    },

    startEffect: function(effect) {
      var a = SalonWeb.audio;
      var source = a.context.createBufferSource();
      source.buffer = effect.buffer;
      source.loop = effect.loop;
      source.playbackRate.value = effect.pitch;
      source.connect(effect.gain);
      var offset = effect.offset % effect.buffer.duration;
      source.onended = function() {
        if (effect.source === source && !effect.loop) { a.effects.delete(effect.id); SalonWeb.duck(); }
      };
      source.start(0, offset);
      effect.source = source;
      effect.startedAt = a.context.currentTime;
    },

    // The font face of font file `file` (in the in-memory file system), added to the page's
    // fonts on first use under a family of its own. A file that cannot be read or is no font is
    // named once on the console; its text is drawn in the default family.
    fontFace: function(file) {
      var known = SalonWeb.fontFaces[file];
      if (known) return known;
      known = SalonWeb.fontFaces[file] = {family: 'salon-font-' + Object.keys(SalonWeb.fontFaces).length, state: 'loading'};
      var failed = function(why) {
        known.state = 'failed';
        console.warn('text: the font "' + file + '" is not used (' + why + '); drawing in the default font');
      };
      try {
        var face = new FontFace(known.family, FS.readFile(file));
        face.load().then(function(loaded) {
          document.fonts.add(loaded);
          known.state = 'ready';
        }, function(e) { failed(e); });
      } catch (e) {
        failed(e);
      }
      return known;
    },

    // Keeps the canvas's drawing buffer at its shown size times the device pixel ratio.
    fitCanvas: function(canvas) {
      var ratio = window.devicePixelRatio || 1;
      var w = Math.max(1, Math.round(canvas.clientWidth * ratio));
      var h = Math.max(1, Math.round(canvas.clientHeight * ratio));
      if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
    },
  },

  // ---- audio ------------------------------------------------------------------------------

  salon_web_music_play__deps: ['$SalonWeb'],
  salon_web_music_play: function(pathPtr, loop) {
    var path = UTF8ToString(pathPtr);
    var a = SalonWeb.audioContext();
    if (!a) return;
    if (a.music) { try { a.music.stop(); } catch (e) {} a.music = null; }
    a.musicPath = path;
    a.musicLoop = !!loop;
    SalonWeb.sound(path).then(function(buffer) {
      if (a.musicPath !== path || a.music) return;  // stopped or replaced meanwhile
      var source = a.context.createBufferSource();
      source.buffer = buffer;
      source.loop = a.musicLoop;
      source.connect(a.musicGain);
      source.start();
      a.music = source;
    }, function() {});
  },

  salon_web_music_stop__deps: ['$SalonWeb'],
  salon_web_music_stop: function() {
    var a = SalonWeb.audio;
    if (!a) return;
    a.musicPath = '';
    if (a.music) { try { a.music.stop(); } catch (e) {} a.music = null; }
  },

  // Holds every sound (the audio context suspended) while the tab is hidden, and lets it go
  // on when it is shown again; Module.salonAudioHeld tells the page which.
  salon_web_audio_hold__deps: ['$SalonWeb'],
  salon_web_audio_hold: function(held) {
    SalonWeb.audioHeld = !!held;
    Module['salonAudioHeld'] = !!held;
    var a = SalonWeb.audio;
    if (!a) return;
    (held ? a.context.suspend() : a.context.resume()).catch(function() {});
  },

  salon_web_music_volume__deps: ['$SalonWeb'],
  salon_web_music_volume: function(volume) {
    var a = SalonWeb.audioContext();
    if (a) a.musicGain.gain.value = volume;
  },

  salon_web_effect_play__deps: ['$SalonWeb'],
  salon_web_effect_play: function(id, pathPtr, loop, pitch, pan, gain) {
    SalonWeb.playEffect(id, UTF8ToString(pathPtr), loop, pitch, pan, gain, false);
  },

  salon_web_voice_play__deps: ['$SalonWeb'],
  salon_web_voice_play: function(id, pathPtr) {
    var path = UTF8ToString(pathPtr);
    // The lines said, last ones first out, for the page and its tests.
    var said = Module['salonSaid'] = Module['salonSaid'] || [];
    said.push(path);
    if (said.length > 100) said.shift();
    SalonWeb.playEffect(id, path, 0, 1, 0, 1, true);
  },

  // 1 while a voice line is playing (or waits for its decoding), as the music's duck knows.
  salon_web_voice_speaking__deps: ['$SalonWeb'],
  salon_web_voice_speaking: function() {
    var a = SalonWeb.audio;
    return a && a.ducked ? 1 : 0;
  },

  salon_web_effect_pause__deps: ['$SalonWeb'],
  salon_web_effect_pause: function(id) {
    var a = SalonWeb.audio;
    var effect = a && a.effects.get(id);
    if (!effect || effect.paused) return;
    effect.paused = true;
    if (effect.source) {
      effect.offset += (a.context.currentTime - effect.startedAt) * effect.pitch;
      var source = effect.source;
      effect.source = null;
      try { source.stop(); } catch (e) {}
    }
  },

  salon_web_effect_resume__deps: ['$SalonWeb'],
  salon_web_effect_resume: function(id) {
    var a = SalonWeb.audio;
    var effect = a && a.effects.get(id);
    if (!effect || !effect.paused) return;
    effect.paused = false;
    if (effect.buffer) SalonWeb.startEffect(effect);
  },

  salon_web_effect_stop__deps: ['$SalonWeb'],
  salon_web_effect_stop: function(id) {
    var a = SalonWeb.audio;
    var effect = a && a.effects.get(id);
    if (!effect) return;
    a.effects.delete(id);
    if (effect.source) { var s = effect.source; effect.source = null; try { s.stop(); } catch (e) {} }
    SalonWeb.duck();
  },

  salon_web_effect_stop_all__deps: ['$SalonWeb'],
  salon_web_effect_stop_all: function() {
    var a = SalonWeb.audio;
    if (!a) return;
    a.effects.forEach(function(effect) {
      if (effect.source) { var s = effect.source; effect.source = null; try { s.stop(); } catch (e) {} }
    });
    a.effects.clear();
    SalonWeb.duck();
  },

  // ---- network ----------------------------------------------------------------------------

  // Fetches `url` (GET, no credentials) and reports once through salon_web_fetch_done:
  // status, error kind (see web_network.cpp), body and message. The connect time-out runs
  // until the answer's headers arrive, the whole time-out until the last byte; a body longer
  // than `maxBytes` is cut off as too large; a redirect from https down to http is refused.
  salon_web_fetch_start__deps: ['$SalonWeb', 'malloc', 'free', '$stringToNewUTF8'],
  salon_web_fetch_start: function(id, urlPtr, connectMs, totalMs, maxBytes) {
    var url = UTF8ToString(urlPtr);
    var controller = new AbortController();
    SalonWeb.fetches[id] = controller;
    var reason = null;
    var fail = function(kind, message) { reason = reason || {kind: kind, message: message}; controller.abort(); };
    var connectTimer = setTimeout(function() { fail(2, 'no answer from ' + url + ' within ' + connectMs + ' ms'); }, connectMs);
    var totalTimer = setTimeout(function() { fail(2, url + ' took longer than ' + totalMs + ' ms'); }, totalMs);
    var done = function(status, kind, chunks, length, message) {
      clearTimeout(connectTimer);
      clearTimeout(totalTimer);
      if (!(id in SalonWeb.fetches)) return;  // abandoned
      delete SalonWeb.fetches[id];
      var data = 0;
      if (length > 0) {
        data = _malloc(length);
        var at = data;
        chunks.forEach(function(c) { HEAPU8.set(c, at); at += c.length; });
      }
      var text = stringToNewUTF8(message || '');
      Module['_salon_web_fetch_done'](id, status, kind, data, length, text);
      if (data) _free(data);
      _free(text);
    };
    fetch(url, {method: 'GET', credentials: 'omit', redirect: 'follow', cache: 'no-cache', signal: controller.signal})
      .then(function(response) {
        clearTimeout(connectTimer);
        if (url.indexOf('https:') === 0 && response.url && response.url.indexOf('http:') === 0) {
          fail(7, url + ' was redirected from https to http (' + response.url + ')');
          throw new Error('downgrade');
        }
        var declared = Number(response.headers.get('Content-Length') || -1);
        if (declared > maxBytes) {
          fail(4, url + ' is ' + declared + ' bytes, more than the limit of ' + maxBytes);
          throw new Error('too large');
        }
        var reader = response.body.getReader();
        var chunks = [], length = 0;
        var pump = function() {
          return reader.read().then(function(part) {
            if (part.done) {
              if (declared >= 0 && length < declared) {
                done(response.status, 5, [], 0, url + ' ended after ' + length + ' of ' + declared + ' bytes');
              } else if (response.status < 200 || response.status > 299) {
                done(response.status, 3, chunks, length, url + ' answered HTTP ' + response.status);
              } else {
                done(response.status, 0, chunks, length, '');
              }
              return;
            }
            length += part.value.length;
            if (length > maxBytes) {
              fail(4, url + ' sent more than the limit of ' + maxBytes + ' bytes');
              throw new Error('too large');
            }
            chunks.push(part.value);
            return pump();
          });
        };
        return pump().catch(function(e) {
          if (!reason) reason = {kind: 5, message: url + ' broke off: ' + e};
          throw e;
        });
      })
      .catch(function(e) {
        var r = reason || {kind: 1, message: 'cannot reach ' + url + ': ' + e};
        done(0, r.kind, [], 0, r.message);
      });
  },

  salon_web_fetch_abort__deps: ['$SalonWeb'],
  salon_web_fetch_abort: function(id) {
    var controller = SalonWeb.fetches[id];
    if (!controller) return;
    delete SalonWeb.fetches[id];
    controller.abort();
  },

  // ---- text -------------------------------------------------------------------------------

  // Draws `text` white on transparent at `pixelSize` in the font file `font` (a path of the
  // in-memory file system; empty: DejaVu Sans, else Verdana or the browser's sans-serif), lines
  // aligned 0 left, 1 centre, 2 right, and hands back malloc'ed RGBA (width * height * 4, rows
  // top to bottom) with its size. `ready` is 0 while the font file is still loading (the
  // picture is in the stand-in font then), else 1. A picture that would pass the largest
  // canvas is drawn smaller, whole.
  salon_web_text_picture__deps: ['$SalonWeb', 'malloc'],
  salon_web_text_picture: function(textPtr, fontPtr, pixelSize, alignment, widthOut, heightOut, readyOut) {
    var text = UTF8ToString(textPtr);
    var file = UTF8ToString(fontPtr);
    var family = SalonWeb.defaultFamily;
    var ready = 1;
    if (file) {
      var face = SalonWeb.fontFace(file);
      if (face.state === 'ready') family = '"' + face.family + '", ' + family;
      else if (face.state === 'loading') ready = 0;
    }
    var canvas = SalonWeb.textCanvas || (SalonWeb.textCanvas = document.createElement('canvas'));
    var g = canvas.getContext('2d', {willReadFrequently: true});
    var lines = text.split('\n');
    var layout = function(size) {
      g.font = Math.max(1, Math.round(size)) + 'px ' + family;
      var width = 1;
      lines.forEach(function(line) { width = Math.max(width, Math.ceil(g.measureText(line).width)); });
      var lineHeight = Math.ceil(size * 1.17);
      return {size: size, width: width, lineHeight: lineHeight, height: Math.max(1, lineHeight * lines.length)};
    };
    var box = layout(pixelSize);
    var fit = Math.min(SalonWeb.textLimit / box.width, SalonWeb.textLimit / box.height);
    if (fit < 1) box = layout(Math.max(1, Math.floor(pixelSize * fit)));
    var width = Math.min(box.width, SalonWeb.textLimit);
    var height = Math.min(box.height, SalonWeb.textLimit);
    canvas.width = width;
    canvas.height = height;
    g.font = Math.max(1, Math.round(box.size)) + 'px ' + family;
    g.fillStyle = '#ffffff';
    g.textBaseline = 'alphabetic';
    g.textAlign = alignment === 0 ? 'left' : alignment === 2 ? 'right' : 'center';
    var x = alignment === 0 ? 0 : alignment === 2 ? width : width / 2;
    lines.forEach(function(line, i) { g.fillText(line, x, i * box.lineHeight + Math.round(box.size * 0.93)); });
    var pixels = g.getImageData(0, 0, width, height).data;
    var out = _malloc(pixels.length);
    HEAPU8.set(pixels, out);
    HEAP32[widthOut >> 2] = width;
    HEAP32[heightOut >> 2] = height;
    HEAP32[readyOut >> 2] = ready;
    return out;
  },

  // 1 once the font file `font` has loaded or failed to (text in it is then drawn for good),
  // 0 while it loads.
  salon_web_font_ready__deps: ['$SalonWeb'],
  salon_web_font_ready: function(fontPtr) {
    var file = UTF8ToString(fontPtr);
    return !file || SalonWeb.fontFace(file).state !== 'loading' ? 1 : 0;
  },

  // ---- the page ---------------------------------------------------------------------------

  salon_web_fit_canvas__deps: ['$SalonWeb'],
  salon_web_fit_canvas: function(cssOut) {
    var canvas = Module['canvas'] || document.getElementById('canvas');
    if (!canvas) return;
    SalonWeb.fitCanvas(canvas);
    HEAPF64[cssOut >> 3] = canvas.clientWidth;
    HEAPF64[(cssOut >> 3) + 1] = canvas.clientHeight;
    HEAPF64[(cssOut >> 3) + 2] = canvas.width;
    HEAPF64[(cssOut >> 3) + 3] = canvas.height;
  },

  salon_web_open_tab: function(urlPtr) {
    var url = UTF8ToString(urlPtr);
    // With noopener the browser hands back no window, so a blocked pop-up cannot be told apart.
    window.open(url, '_blank', 'noopener,noreferrer');
    return 1;
  },

  salon_web_launch_value__deps: ['$stringToNewUTF8'],
  salon_web_launch_value: function(namePtr) {
    var name = UTF8ToString(namePtr);
    var value = (Module['salonLaunch'] && Module['salonLaunch'][name]) || '';
    return stringToNewUTF8(String(value));
  },

  // The page `html` (length bytes of UTF-8) parsed by the browser's HTML parser, its tree in
  // document order as JSON: ["o", tag, href or null, alt or null] opens an element, ["c"]
  // closes the last one opened, ["t", text] is a text node. Walked without recursion, so
  // hostile nesting cannot overflow the stack. Malloc'ed.
  salon_web_html_events__deps: ['$stringToNewUTF8'],
  salon_web_html_events: function(htmlPtr, length) {
    var html = UTF8ToString(htmlPtr, length);
    var events = [];
    try {
      var doc = new DOMParser().parseFromString(html, 'text/html');
      var stack = [{node: doc, next: doc.firstChild}];
      while (stack.length) {
        var top = stack[stack.length - 1];
        var child = top.next;
        if (!child) {
          stack.pop();
          if (top.node !== doc) events.push(['c']);
          continue;
        }
        top.next = child.nextSibling;
        if (child.nodeType === Node.TEXT_NODE || child.nodeType === Node.CDATA_SECTION_NODE) {
          events.push(['t', child.data]);
        } else if (child.nodeType === Node.ELEMENT_NODE) {
          events.push(['o', child.localName, child.getAttribute('href'), child.getAttribute('alt')]);
          // A template's content is not among its children; its element is skipped anyway.
          stack.push({node: child, next: child.firstChild});
        }
      }
    } catch (e) {
      console.warn('web view: the page could not be parsed: ' + e);
      events = [];
    }
    return stringToNewUTF8(JSON.stringify(events));
  },

  salon_web_fail: function(messagePtr) {
    var message = UTF8ToString(messagePtr);
    if (Module['salonFail']) Module['salonFail'](message); else console.error(message);
  },

  salon_web_first_frame: function() {
    if (Module['salonFirstFrame']) Module['salonFirstFrame']();
  },

  // The game speaks `code` now (`chosen`: its setting says so, not the locale): the page
  // fetches that language's voices when they are a pack of their own.
  salon_web_language: function(codePtr, chosen) {
    if (Module['salonLanguage']) Module['salonLanguage'](UTF8ToString(codePtr), !!chosen);
  },

  // 1 when the voices of `code` are in the file system (their pack came, or they are in the
  // game's pack), 0 while their pack is on its way or could not come.
  salon_web_voices_ready: function(codePtr) {
    return !Module['salonVoicesReady'] || Module['salonVoicesReady'](UTF8ToString(codePtr)) ? 1 : 0;
  },

  salon_web_handheld: function() {
    return (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) ? 1 : 0;
  },

  salon_web_ended: function() {
    Module['salonEnded'] = true;
    window.dispatchEvent(new Event('salon-ended'));
  },

  // The browser's back button as the back key. The page owns its history (Module.salonWatchBack,
  // web/pwa.js: one entry of its own above the game's, and leaving once the game ended); a page
  // without it keeps one entry of ours, put back after each press.
  salon_web_watch_history: function() {
    var back = function() { Module['_salon_web_back_button'](); };
    if (Module['salonWatchBack']) { Module['salonWatchBack'](back); return; }
    try { history.pushState({salon: true}, ''); } catch (e) { return; }
    window.addEventListener('popstate', function(event) {
      if (event.state && event.state.salon) return;
      back();
      try { history.pushState({salon: true}, ''); } catch (e) {}
    });
  },

  // An iframe over the canvas at design rectangle (x, y, w, h), origin bottom left of the
  // 960 by 640 design space. Sandboxed with nothing allowed: no scripts, no pop-ups, no
  // navigation of the game's page, so no link in it leaves the game around the parental gate.
  salon_web_frame_show__deps: ['$SalonWeb'],
  salon_web_frame_show: function(key, urlPtr, x, y, w, h, designW, designH) {
    var url = UTF8ToString(urlPtr);
    var canvas = Module['canvas'] || document.getElementById('canvas');
    if (!canvas) return;
    var frame = SalonWeb.frames[key];
    if (!frame) {
      frame = document.createElement('iframe');
      frame.className = 'salon-web-view';
      frame.setAttribute('sandbox', '');
      frame.setAttribute('referrerpolicy', 'no-referrer');
      frame.style.position = 'absolute';
      frame.style.border = '0';
      frame.style.background = '#fff';
      (canvas.parentNode || document.body).appendChild(frame);
      SalonWeb.frames[key] = frame;
    }
    if (frame.dataset.url !== url) { frame.dataset.url = url; frame.src = url; }
    var sx = canvas.clientWidth / designW, sy = canvas.clientHeight / designH;
    frame.style.left = (canvas.offsetLeft + x * sx) + 'px';
    frame.style.top = (canvas.offsetTop + (designH - y - h) * sy) + 'px';
    frame.style.width = Math.max(0, w * sx) + 'px';
    frame.style.height = Math.max(0, h * sy) + 'px';
    frame.style.display = 'block';
  },

  salon_web_frame_hide__deps: ['$SalonWeb'],
  salon_web_frame_hide: function(key, remove) {
    var frame = SalonWeb.frames[key];
    if (!frame) return;
    if (remove) { frame.remove(); delete SalonWeb.frames[key]; }
    else frame.style.display = 'none';
  },

  // ---- the writable folder ----------------------------------------------------------------

  // Copies the in-memory writable folder to IndexedDB. Calls while a copy runs are folded into
  // one more copy after it, so a burst of saves costs two copies at most.
  salon_web_sync_storage__deps: ['$SalonWeb'],
  salon_web_sync_storage: function() {
    if (SalonWeb.syncing) { SalonWeb.syncAgain = true; return; }
    SalonWeb.syncing = true;
    Module['salonSyncing'] = true;
    FS.syncfs(false, function(error) {
      SalonWeb.syncing = false;
      Module['salonSyncing'] = SalonWeb.syncAgain;
      Module['salonSyncs'] = (Module['salonSyncs'] || 0) + 1;
      if (error) {
        var text = String(error && error.message || error);
        if (text !== SalonWeb.lastSyncError) console.warn('storage: saving to IndexedDB failed: ' + text);
        SalonWeb.lastSyncError = text;
      } else {
        SalonWeb.lastSyncError = '';
      }
      if (SalonWeb.syncAgain) { SalonWeb.syncAgain = false; _salon_web_sync_storage(); }
    });
  },
});
