// Before main(): the data folder is mounted over IndexedDB and filled from it, and the page's query
// becomes the command line ("?level=7&lang=ru" is "--level 7 --lang ru"; "?autoplay=1" a flag).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("splotter-data");
  FS.syncfs(true, function (error) {
    if (error) console.error("The data folder could not be read from the browser's storage: " + error);
    removeRunDependency("splotter-data");
  });
});
Module.arguments = (function () {
  var flags = { autoplay: true, headless: true };
  var args = ["--data-dir", "/data"];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (!/^[a-z][a-z-]*$/.test(key)) return;
    if (flags[key]) {
      if (value !== "0" && value !== "false") args.push("--" + key);
    } else {
      args.push("--" + key, value);
    }
  });
  return args;
})();
