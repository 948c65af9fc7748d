// The page side of the platform layer, run inside the game's module before main:
// the command line from the page's address, the save folder kept in IndexedDB, and the end of
// the run handed to the page.
//
//   index.html?bot=1&battles=1&seed=7   the built-in player plays one chapter, seed 7
//   ?lang=en  ?scene=BattleScene  ?max=30 (seconds of game time)  ?fixed=1 (1/60 s per frame)
//   ?headless=1 (nothing drawn, frames as fast as they run: the benchmark's simulation time)
Module.gameData = { mounted: false, busy: false, again: false, copies: 0 };

Module.arguments = Module.arguments || (function () {
  const q = new URLSearchParams(window.location.search);
  const args = [];
  const bot = q.get('bot') === '1';
  if (bot) args.push('--bot');
  if (q.get('headless') === '1') args.push('--headless');
  // A bot run advances 1/60 s per frame like the headless runner, so that a seed repeats.
  if (q.get('fixed') === '1' || (bot && q.get('fixed') !== '0' && q.get('headless') !== '1')) args.push('--fixed-frames');
  const valued = { battles: '--battles', seed: '--seed', lang: '--lang', scene: '--scene', max: '--max-seconds' };
  for (const key in valued) {
    if (q.has(key)) args.push(valued[key], q.get(key));
  }
  args.push('--report', '/report.json');
  return args;
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The data folder (save, log, analytics) lives in IndexedDB: it is read back before main
  // runs, and written after each store write (platform/files persistData).
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('game-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('the browser storage could not be read, the game starts with a fresh save: ' + err);
    Module.gameData.mounted = !err;
    removeRunDependency('game-data');
  });
});
