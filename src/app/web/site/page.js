// The page's side of the game: the module's settings (the online service is this page's
// origin), the service worker that makes the game installable and playable offline.
var Module = {
  canvas: document.getElementById('canvas'),
  preRun: [function () { ENV.BACKGAMMON_SERVER = window.location.origin; }],
  printErr: function (text) { console.error(text); },
};
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch(function (error) {
    console.error('service worker: ' + error);
  });
}
