// The goodbye picture: when the game has ended ("yes" in its exit dialog, the window event
// "salon-ended"), the tab shows a calm picture in the salon's colours with one big play button
// that starts the game again (the page is loaded anew). No words: the children who play cannot
// all read. The page includes this file with <script src="goodbye.js"></script>.
(function() {
  'use strict';
  var OUTLINE = '#3d2b4f';

  // A sleeping salon chair under a moon and stars, on the pastel ground; the play button below.
  var PICTURE =
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 960 640" preserveAspectRatio="xMidYMid meet"' +
    ' width="100%" height="100%" aria-hidden="true">' +
    '<rect width="960" height="640" fill="#fde2e4"/>' +
    '<circle cx="150" cy="110" r="70" fill="#dff3ff"/>' +
    '<circle cx="820" cy="520" r="110" fill="#e2ece9"/>' +
    '<circle cx="860" cy="90" r="44" fill="#fff1c1" stroke="' + OUTLINE + '" stroke-width="4"/>' +
    '<circle cx="878" cy="78" r="40" fill="#fde2e4"/>' +
    star(110, 250, 18, '#ffc75f') + star(760, 200, 14, '#b388eb') + star(250, 70, 12, '#4dd4ac') +
    star(640, 80, 16, '#ff6f91') +
    // the chair, its back, seat and foot
    '<g stroke="' + OUTLINE + '" stroke-width="4" stroke-linejoin="round">' +
    '<rect x="400" y="110" width="160" height="150" rx="60" fill="#b388eb"/>' +
    '<rect x="370" y="240" width="220" height="56" rx="28" fill="#ff6f91"/>' +
    '<rect x="468" y="294" width="24" height="40" fill="#ffc75f"/>' +
    '<ellipse cx="480" cy="344" rx="80" ry="14" fill="#ffc75f"/>' +
    '</g>' +
    // closed eyes and a smile on the chair's back: it sleeps
    '<g stroke="' + OUTLINE + '" stroke-width="5" stroke-linecap="round" fill="none">' +
    '<path d="M445 175 q12 10 24 0"/><path d="M491 175 q12 10 24 0"/><path d="M462 210 q18 14 36 0"/>' +
    '</g>' +
    '</svg>';

  function star(x, y, r, colour) {
    var points = [];
    for (var i = 0; i < 10; i++) {
      var a = Math.PI / 2 + i * Math.PI / 5, d = i % 2 ? r * 0.45 : r;
      points.push((x + d * Math.cos(a)).toFixed(1) + ',' + (y - d * Math.sin(a)).toFixed(1));
    }
    return '<polygon points="' + points.join(' ') + '" fill="' + colour + '" stroke="' + OUTLINE +
           '" stroke-width="3" stroke-linejoin="round"/>';
  }

  var PLAY =
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200" width="100%" height="100%" aria-hidden="true">' +
    '<circle cx="100" cy="100" r="92" fill="#4dd4ac" stroke="' + OUTLINE + '" stroke-width="8"/>' +
    '<circle cx="100" cy="100" r="70" fill="#7be3c4"/>' +
    '<path d="M80 58 L146 100 L80 142 Z" fill="#fff" stroke="' + OUTLINE + '" stroke-width="8"' +
    ' stroke-linejoin="round"/>' +
    '</svg>';

  function show() {
    if (document.getElementById('goodbye')) return;
    var canvas = document.getElementById('canvas');
    if (canvas) canvas.style.visibility = 'hidden';
    var page = document.createElement('div');
    page.id = 'goodbye';
    page.style.cssText = 'position:fixed;left:0;top:0;right:0;bottom:0;background:#fde2e4;z-index:10;' +
                         'display:flex;align-items:center;justify-content:center;';
    var picture = document.createElement('div');
    picture.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;';
    picture.innerHTML = PICTURE;
    var play = document.createElement('button');
    play.id = 'goodbye-play';
    play.type = 'button';
    play.setAttribute('aria-label', 'Play again');
    var side = 'min(30vmin, 200px)';
    play.style.cssText = 'position:absolute;left:50%;top:76%;width:' + side + ';height:' + side +
                         ';transform:translate(-50%,-50%);padding:0;border:0;background:none;cursor:pointer;outline:none;' +
                         'animation:goodbye-pulse 1.6s ease-in-out infinite;';
    play.innerHTML = PLAY;
    var style = document.createElement('style');
    style.textContent = '@keyframes goodbye-pulse{0%,100%{transform:translate(-50%,-50%) scale(1)}' +
                        '50%{transform:translate(-50%,-50%) scale(1.07)}}';
    play.addEventListener('click', function() { location.reload(); });
    page.appendChild(style);
    page.appendChild(picture);
    page.appendChild(play);
    document.body.appendChild(page);
    play.focus();
  }

  window.addEventListener('salon-ended', show);
  window.salonShowGoodbye = show;
})();
