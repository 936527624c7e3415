// Runs before the program starts. The save folder lives in IndexedDB: it is
// mounted and read back before main() runs, so the main menu already sees the
// saved game. The program's usual rule puts its saves in $XDG_DATA_HOME/rockbore.
//
// One tab plays at a time: the page takes a Web Lock first, and a page that
// cannot have it mounts nothing, writes nothing, and the program's save-folder
// lock (engine/folder_lock_web.cpp) tells it so.
//
// A page that goes away (a reload, a closed tab) may not live long enough for
// IndexedDB to store its last save, so the save is also copied into
// localStorage at once; the next start takes whichever copy is newer, whole.
// Each copy carries a stamp (the file .rockbore-stamp in the folder, and the
// same number in the localStorage copy) to tell which.
var rockboreSaves = (function () {
  var mount = '/data';
  var stampFile = mount + '/.rockbore-stamp';
  var copyKey = 'rockbore-saves';

  function stampOfFolder() {
    try {
      return Number(FS.readFile(stampFile, { encoding: 'utf8' })) || 0;
    } catch (e) {
      return 0;
    }
  }

  // Every file under the folder: path -> bytes.
  function filesOf(dir, out) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      var mode = FS.stat(path).mode;
      if (FS.isDir(mode)) filesOf(path, out);
      else if (FS.isFile(mode)) out[path] = FS.readFile(path);
    });
    return out;
  }

  function toText(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(s);
  }

  function fromText(text) {
    var s = atob(text);
    var bytes = new Uint8Array(s.length);
    for (var i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
    return bytes;
  }

  function removeAll(dir) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) {
        removeAll(path);
        FS.rmdir(path);
      } else {
        FS.unlink(path);
      }
    });
  }

  function readCopy() {
    try {
      var copy = JSON.parse(localStorage.getItem(copyKey));
      return copy && typeof copy.stamp === 'number' && copy.files ? copy : null;
    } catch (e) {
      return null;
    }
  }

  return {
    mount: mount,
    owned: false,

    // A new stamp for what the folder holds now, before it is handed to
    // IndexedDB: larger than any given before.
    stamp: function () {
      if (!this.owned) return;
      var next = Math.max(Date.now(), stampOfFolder() + 1);
      FS.writeFile(stampFile, String(next));
    },

    // The folder as it is now, into localStorage (synchronous: it is there
    // even if the page is gone a moment later).
    keep: function () {
      if (!this.owned) return;
      this.stamp();  // newer than any hand-over to IndexedDB still on its way
      var files = filesOf(mount, {});
      var copy = { stamp: stampOfFolder(), files: {} };
      Object.keys(files).forEach(function (path) {
        copy.files[path] = toText(files[path]);
      });
      try {
        localStorage.setItem(copyKey, JSON.stringify(copy));
      } catch (e) {
        console.error('rockbore: the save could not be kept in localStorage: ' + e);
      }
    },

    // After IndexedDB's copy is read back: the localStorage copy replaces it
    // whole when it is newer (and is handed on to IndexedDB), and is dropped
    // once IndexedDB holds as new a copy.
    takeNewer: function () {
      var copy = readCopy();
      if (!copy) return;
      if (copy.stamp <= stampOfFolder()) {
        localStorage.removeItem(copyKey);
        return;
      }
      removeAll(mount);
      Object.keys(copy.files).forEach(function (path) {
        if (path.indexOf(mount + '/') !== 0 || path.indexOf('/../') >= 0) return;
        var dir = path.slice(0, path.lastIndexOf('/'));
        FS.mkdirTree(dir);
        FS.writeFile(path, fromText(copy.files[path]));
      });
      FS.syncfs(false, function (err) {
        if (err) console.error('rockbore: the kept save could not be stored: ' + err);
      });
    },
  };
})();

// The tab's claim on the saves: 'held', 'another' (a second tab of the game),
// or 'none' where the browser has no Web Locks.
Module['rockboreTab'] = 'none';

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var mount = rockboreSaves.mount;
  ENV['XDG_DATA_HOME'] = mount;
  FS.mkdir(mount);
  addRunDependency('rockbore-saves');

  function readSaves() {
    rockboreSaves.owned = true;
    FS.mount(IDBFS, {}, mount);
    Module['rockboreSaveMount'] = mount;
    FS.syncfs(true, function (err) {
      if (err) console.error('rockbore: the saved games could not be read: ' + err);
      // Also when IndexedDB failed: the copy in localStorage is then all there is.
      rockboreSaves.takeNewer();
      removeRunDependency('rockbore-saves');
    });
  }

  if (!navigator.locks) {
    readSaves();
    return;
  }
  // A reload's new page may ask while the old one is still letting go: wait
  // a moment before calling the lock another tab's.
  var giveUp = new AbortController();
  var timer = setTimeout(function () { giveUp.abort(); }, 1500);
  navigator.locks
    .request('rockbore-saves', { signal: giveUp.signal }, function () {
      clearTimeout(timer);
      Module['rockboreTab'] = 'held';
      readSaves();
      // Held until the page goes away (or lets go on pagehide).
      return new Promise(function (resolve) { Module['rockboreReleaseTab'] = resolve; });
    })
    .catch(function () {
      Module['rockboreTab'] = 'another';
      if (Module['onOtherTab']) Module['onOtherTab']();
      removeRunDependency('rockbore-saves');
    });
});
Module['rockboreStamp'] = function () { rockboreSaves.stamp(); };
Module['rockboreKeep'] = function () { rockboreSaves.keep(); };
