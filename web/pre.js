// Runs before the program starts. The save folder lives in IndexedDB: it is
// mounted and read back before main() runs, so the main menu already sees the
// saved game. The program's usual rule puts its saves in $XDG_DATA_HOME/rockbore.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var mount = '/data';
  ENV['XDG_DATA_HOME'] = mount;
  FS.mkdir(mount);
  FS.mount(IDBFS, {}, mount);
  Module['rockboreSaveMount'] = mount;
  addRunDependency('rockbore-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('rockbore: the saved games could not be read: ' + err);
    removeRunDependency('rockbore-saves');
  });
});
