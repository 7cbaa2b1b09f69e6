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
  FS.syncfs(true, function (error) {
    if (error) console.error("The data folder could not be read from the browser's storage: " + error);
    removeRunDependency("splotter-data");
  });
});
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
