// The page's own words (loading, a failed load, the retry button) in the languages the game
// speaks, and the choice of language: the page's ?language=, else the one the game last chose
// (remembered by the page once the game runs), else the browser's; one the game does not
// speak gives English, as in the game.
//
//   salonPageText.language          // "de"
//   salonPageText.say('httpStatus', {status: 404})
//   salonPageText.remember('fr')    // the game's choice, for the next visit's messages
(function() {
  'use strict';
  var TEXTS = {
    en: {
      loading: 'Loading…',
      loadFailed: 'The game could not load.',
      partMissing: 'A part of the game ({file}) could not be loaded: {reason}.',
      checkConnection: 'Check the internet connection, then try again.',
      notStarted: 'The game could not start.',
      stopped: 'The game stopped unexpectedly.',
      noWebGL: 'This browser cannot show the game: WebGL is turned off or not available. ' +
               'Try another browser, or turn on hardware acceleration.',
      retry: 'Try again',
      httpStatus: 'the server answered {status}',
      cutShort: 'the download stopped after {got} of {total} bytes',
      offline: 'there is no connection'
    },
    es: {
      loading: 'Cargando…',
      loadFailed: 'No se ha podido cargar el juego.',
      partMissing: 'Una parte del juego ({file}) no se ha podido cargar: {reason}.',
      checkConnection: 'Comprueba la conexión a internet y vuelve a intentarlo.',
      notStarted: 'No se ha podido iniciar el juego.',
      stopped: 'El juego se ha detenido de forma inesperada.',
      noWebGL: 'Este navegador no puede mostrar el juego: WebGL está desactivado o no está disponible. ' +
               'Prueba con otro navegador o activa la aceleración por hardware.',
      retry: 'Volver a intentarlo',
      httpStatus: 'el servidor ha respondido {status}',
      cutShort: 'la descarga se ha cortado tras {got} de {total} bytes',
      offline: 'no hay conexión'
    },
    fr: {
      loading: 'Chargement…',
      loadFailed: 'Le jeu n’a pas pu se charger.',
      partMissing: 'Une partie du jeu ({file}) n’a pas pu être chargée\u00a0: {reason}.',
      checkConnection: 'Vérifiez la connexion Internet, puis réessayez.',
      notStarted: 'Le jeu n’a pas pu démarrer.',
      stopped: 'Le jeu s’est arrêté de façon inattendue.',
      noWebGL: 'Ce navigateur ne peut pas afficher le jeu\u00a0: WebGL est désactivé ou indisponible. ' +
               'Essayez un autre navigateur, ou activez l’accélération matérielle.',
      retry: 'Réessayer',
      httpStatus: 'le serveur a répondu {status}',
      cutShort: 'le téléchargement s’est interrompu après {got} octets sur {total}',
      offline: 'il n’y a pas de connexion'
    },
    de: {
      loading: 'Wird geladen…',
      loadFailed: 'Das Spiel konnte nicht geladen werden.',
      partMissing: 'Ein Teil des Spiels ({file}) konnte nicht geladen werden: {reason}.',
      checkConnection: 'Prüfe die Internetverbindung und versuche es dann noch einmal.',
      notStarted: 'Das Spiel konnte nicht starten.',
      stopped: 'Das Spiel wurde unerwartet beendet.',
      noWebGL: 'Dieser Browser kann das Spiel nicht anzeigen: WebGL ist ausgeschaltet oder nicht verfügbar. ' +
               'Versuche es mit einem anderen Browser oder schalte die Hardwarebeschleunigung ein.',
      retry: 'Noch einmal versuchen',
      httpStatus: 'der Server antwortete mit {status}',
      cutShort: 'der Download brach nach {got} von {total} Bytes ab',
      offline: 'es besteht keine Verbindung'
    },
    pt: {
      loading: 'Carregando…',
      loadFailed: 'Não foi possível carregar o jogo.',
      partMissing: 'Uma parte do jogo ({file}) não pôde ser carregada: {reason}.',
      checkConnection: 'Verifique a conexão com a internet e tente de novo.',
      notStarted: 'Não foi possível iniciar o jogo.',
      stopped: 'O jogo parou de forma inesperada.',
      noWebGL: 'Este navegador não consegue mostrar o jogo: o WebGL está desativado ou indisponível. ' +
               'Experimente outro navegador ou ative a aceleração de hardware.',
      retry: 'Tentar de novo',
      httpStatus: 'o servidor respondeu {status}',
      cutShort: 'o download parou depois de {got} de {total} bytes',
      offline: 'não há conexão'
    }
  };
  var REMEMBERED = 'salon-language';

  // "pt-BR", "de_DE.UTF-8", "fr" -> a language the game speaks, or '' for none of them.
  function spoken(code) {
    var base = String(code || '').toLowerCase().split(/[-_.]/)[0];
    return Object.prototype.hasOwnProperty.call(TEXTS, base) ? base : '';
  }

  function stored() {
    try { return localStorage.getItem(REMEMBERED) || ''; } catch (e) { return ''; }
  }

  var asked = new URLSearchParams(location.search).get('language');
  var language = spoken(asked) || spoken(stored()) ||
                 spoken((navigator.languages && navigator.languages[0]) || navigator.language) || 'en';

  window.salonPageText = {
    language: language,
    languages: Object.keys(TEXTS),
    spoken: spoken,
    say: function(key, values) {
      var text = TEXTS[language][key] || TEXTS.en[key] || key;
      return text.replace(/\{(\w+)\}/g, function(all, name) {
        return values && values[name] !== undefined ? String(values[name]) : all;
      });
    },
    remember: function(code) {
      var chosen = spoken(code);
      if (!chosen) return;
      try { localStorage.setItem(REMEMBERED, chosen); } catch (e) { /* private mode: not kept */ }
    }
  };
  document.documentElement.lang = language;
})();
