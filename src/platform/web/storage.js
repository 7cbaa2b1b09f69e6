// Before main(): the data folder is mounted over IndexedDB and filled from it, and the page's query
// becomes the command line ("?level=7" is "--level 7"; "?autoplay=1" a flag). "?lang=ru" is the
// device language, which is otherwise the browser's (the toolchain puts it in LANG).
var splotterQuery = new URLSearchParams(location.search);
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var lang = splotterQuery.get("lang");
  if (lang && /^[A-Za-z]{2,3}([-_][A-Za-z0-9]+)?$/.test(lang)) ENV.LANG = lang.replace("-", "_") + ".UTF-8";
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("splotter-data");
  // One page per data folder, as one program per folder on the desktop: the first page of the origin
  // holds the lock for as long as it lives (the browser drops it with the page). A page that cannot
  // have it reads nothing from storage, and main() refuses to go on (Module.splotterFolderLock).
  takeFolderLock(function (code) {
    Module.splotterFolderLock = code;
    if (code !== 0) return removeRunDependency("splotter-data");
    FS.syncfs(true, function (error) {
      if (error) console.error("The data folder could not be read from the browser's storage: " + error);
      removeRunDependency("splotter-data");
    });
  });
});
// done(code): 0 held, 1 held by another page, 2 no Web Locks here, 3 the request failed.
function takeFolderLock(done) {
  if (!navigator.locks) return done(2);
  navigator.locks.request("splotter-data-folder", { ifAvailable: true }, function (lock) {
    done(lock ? 0 : 1);
    if (lock) return new Promise(function () {});  // never settles: held while the page lives
  }).catch(function (error) {
    console.error("The data folder's lock could not be requested: " + error);
    done(3);
  });
}
Module.arguments = (function () {
  var flags = { autoplay: true, headless: true };
  var args = ["--data-dir", "/data"];
  splotterQuery.forEach(function (value, key) {
    if (!/^[a-z][a-z-]*$/.test(key) || key === "lang") return;
    if (flags[key]) {
      if (value !== "0" && value !== "false") args.push("--" + key);
    } else {
      args.push("--" + key, value);
    }
  });
  return args;
})();
