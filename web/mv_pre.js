// Linked ahead of the program (--pre-js). Gives the browser build a persistent user data folder:
// the home folder lives in IndexedDB, is loaded before main() starts (so the services read the
// saved progress and settings), and is written back after every change to a file in it.
(function () {
  'use strict';
  var USER_ROOT = '/home/web_user';
  var syncing = false;
  var again = false;
  var scheduled = false;

  function inUserRoot(path) {
    return typeof path === 'string' && (path === USER_ROOT || path.indexOf(USER_ROOT + '/') === 0);
  }

  function syncNow() {
    scheduled = false;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        console.warn('Saving the user data folder to the browser store failed: ' + err);
      } else {
        Module.mvUserDataSaves = (Module.mvUserDataSaves || 0) + 1;
      }
      if (again) {
        again = false;
        syncNow();
      }
    });
  }

  // A save touches the store a few times in one frame (write a temp file, rename it): one sync
  // after the frame covers them all.
  function scheduleSync() {
    if (!scheduled) {
      scheduled = true;
      setTimeout(syncNow, 0);
    }
  }
  Module.mvSyncUserData = scheduleSync;

  function watchWrites() {
    var close = FS.close;
    FS.close = function (stream) {
      var path = stream && stream.path;
      var wrote = stream && (stream.flags & 3) !== 0; // O_WRONLY or O_RDWR
      var result = close.apply(this, arguments);
      if (wrote && inUserRoot(path)) scheduleSync();
      return result;
    };
    ['rename', 'unlink', 'rmdir'].forEach(function (name) {
      var original = FS[name];
      FS[name] = function (path, target) {
        var result = original.apply(this, arguments);
        if (inUserRoot(path) || inUserRoot(target)) scheduleSync();
        return result;
      };
    });
  }

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    FS.mount(IDBFS, {}, USER_ROOT);
    addRunDependency('mv-user-data');
    FS.syncfs(true, function (err) {
      // Without the store (storage blocked, private window) the game still runs; progress then
      // lasts only for this visit.
      if (err) console.warn('The browser store for saved games is unavailable: ' + err);
      watchWrites();
      removeRunDependency('mv-user-data');
    });
  });

  window.addEventListener('pagehide', syncNow);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') syncNow();
  });

  // The program calls this (through the engine's frame report) once its first frame is drawn.
  Module.mvReportFrame = function (report) {
    report.at_ms = performance.now();
    Module.mvFrame = report;
    var status = document.getElementById('status');
    if (status) status.remove();
  };

  var abort = Module.onAbort;
  Module.onAbort = function (what) {
    Module.mvError = String(what);
    if (abort) abort(what);
  };
})();
