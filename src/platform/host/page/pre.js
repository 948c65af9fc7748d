// The page side of the platform layer, run inside the game's module before main (the build's
// minifier takes no destructuring in loops: keep to plain ones):
// the command line from the page's address, the save folder kept in IndexedDB, and the end of
// the run handed to the page.
//
//   index.html?bot=1&battles=1&seed=7   the built-in player plays one chapter, seed 7
//   ?lang=en  ?scene=BattleScene  ?max=30 (seconds of game time)  ?fixed=1 (1/60 s per frame)
//   ?headless=1 (nothing drawn, frames as fast as they run: the benchmark's simulation time)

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

// The data folder /data (save, log, analytics) lives in memory while the game runs and is kept
// in the browser's IndexedDB: read back before main runs, copied after each store write
// (platform/files persistData). The records keep the layout earlier builds wrote (database
// "/data", store "FILE_DATA" with a "timestamp" index, keys the paths, values {timestamp, mode,
// contents}), so their saves load. A copy that fails is tried again, with a growing wait, until
// one succeeds; nothing in memory is dropped meanwhile. Module.gameData.status tells the game:
//   'ok'         the folder is kept
//   'retrying'   the last copy failed and is being tried again
//   'full'       the browser's storage is full (the copy is tried again)
//   'unavailable' the browser keeps nothing for this page (no IndexedDB, it refuses to open, or
//                what it holds cannot be read): the game plays on a fresh save, its progress is
//                lost when the page closes, and what the browser holds is left untouched
// Module.gameData.setAside counts the unreadable records that were moved to "/data.broken".
Module.gameData = { status: 'ok', busy: false, again: false, copies: 0, failures: 0, setAside: 0, lastError: '' };

Module.gameStorage = (function () {
  const NAME = '/data', STORE = 'FILE_DATA', VERSION = 21, BROKEN = '/data.broken';
  const COPY_TIMEOUT_MS = 10000, RETRY_FIRST_MS = 1000, RETRY_MAX_MS = 30000;
  const state = Module.gameData;
  let db = null;
  // What the store holds, path -> timestamp in ms, as far as this page knows; null = unknown
  // (after a reopen), so the next copy writes every file.
  let kept = null;
  let retryTimer = null;
  let bytesTried = 0;
  let wait = RETRY_FIRST_MS;

  function factory() {
    try {
      return typeof indexedDB !== 'undefined' ? indexedDB : null;
    } catch (e) {
      return null;  // a page with storage switched off throws on the very name
    }
  }

  function open(name, upgrade) {
    return new Promise(function (resolve, reject) {
      const idb = factory();
      if (!idb) return reject(Object.assign(new Error('this browser keeps no IndexedDB for the page'), { unavailable: true }));
      let req;
      try {
        req = idb.open(name, VERSION);
      } catch (e) {
        e.unavailable = true;
        return reject(e);
      }
      req.onupgradeneeded = function () { upgrade(req.result, req.transaction); };
      req.onsuccess = function () { resolve(req.result); };
      req.onerror = function (e) { e.preventDefault(); reject(req.error || new Error('IndexedDB refused to open')); };
      req.onblocked = function () { reject(new Error('IndexedDB is held by another tab')); };
    });
  }

  function upgradeFiles(d, tx) {
    const store = d.objectStoreNames.contains(STORE) ? tx.objectStore(STORE) : d.createObjectStore(STORE);
    if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
  }

  async function files() {
    if (db) return db;
    db = await open(NAME, upgradeFiles);
    // Someone deletes or upgrades the database (the browser's "clear site data", another tab):
    // let go of it, so that the next copy opens a fresh one and writes everything again.
    db.onversionchange = function () { db.close(); db = null; kept = null; };
    db.onclose = function () { db = null; kept = null; };
    return db;
  }

  function done(tx) {
    return new Promise(function (resolve, reject) {
      tx.oncomplete = resolve;
      tx.onerror = function (e) { e.preventDefault(); };
      tx.onabort = function () { reject(tx.error || new Error('the copy was cancelled')); };
    });
  }

  function millis(t) { return t instanceof Date ? t.getTime() : Number(t); }

  function sound(key, value) {
    if (typeof key !== 'string' || key.indexOf(NAME + '/') !== 0 || key.indexOf('/../') >= 0) return false;
    if (!value || typeof value !== 'object' || typeof value.mode !== 'number' || !isFinite(millis(value.timestamp))) return false;
    if (FS.isDir(value.mode)) return true;
    return FS.isFile(value.mode) && value.contents instanceof Uint8Array;
  }

  // Records that cannot be read back are moved, once each, into a database of their own and
  // taken out of the save's, so that they never stop the rest from loading or being kept.
  async function setAside(bad) {
    const aside = await open(BROKEN, function (d) {
      if (!d.objectStoreNames.contains(STORE)) d.createObjectStore(STORE);
    });
    const tx = aside.transaction([STORE], 'readwrite');
    for (let i = 0; i < bad.length; i++) tx.objectStore(STORE).put(bad[i][1], String(bad[i][0]) + ' ' + new Date().toISOString());
    await done(tx);
    aside.close();
    const d = await files();
    const del = d.transaction([STORE], 'readwrite');
    for (let i = 0; i < bad.length; i++) del.objectStore(STORE).delete(bad[i][0]);
    await done(del);
    state.setAside += bad.length;
  }

  async function load() {
    FS.mkdir(NAME);
    const d = await files();
    const tx = d.transaction([STORE], 'readonly');
    const store = tx.objectStore(STORE);
    const keysReq = store.getAllKeys(), valuesReq = store.getAll();
    await done(tx);
    const keys = keysReq.result, values = valuesReq.result;
    const good = [], bad = [];
    for (let i = 0; i < keys.length; i++) (sound(keys[i], values[i]) ? good : bad).push([keys[i], values[i]]);
    // Folders first, so that every file finds its folder.
    good.sort(function (a, b) { return (FS.isDir(b[1].mode) - FS.isDir(a[1].mode)) || (a[0] < b[0] ? -1 : 1); });
    kept = {};
    for (let i = 0; i < good.length; i++) {
      const path = good[i][0], value = good[i][1];
      try {
        if (FS.isDir(value.mode)) FS.mkdirTree(path, value.mode);
        else FS.writeFile(path, value.contents, { canOwn: true });
        const t = millis(value.timestamp);
        FS.utime(path, t, t);
        kept[path] = t;
      } catch (e) {
        bad.push([path, value]);
      }
    }
    if (bad.length) {
      console.error('unreadable records of the browser storage were set aside: ' + bad.map(function (b) { return b[0]; }).join(', '));
      await setAside(bad);
    }
  }

  // Every file and folder under /data: path -> {mode, time (ms)}.
  function local() {
    const out = {};
    const walk = function (dir) {
      const names = FS.readdir(dir);
      for (let i = 0; i < names.length; i++) {
        const name = names[i];
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const st = FS.stat(path);
        out[path] = { mode: st.mode, time: millis(st.mtime) };
        if (FS.isDir(st.mode)) walk(path);
      }
    };
    walk(NAME);
    return out;
  }

  async function copy() {
    const d = await files();
    const now = local();
    const known = kept || {};
    const tx = d.transaction([STORE], 'readwrite');
    const store = tx.objectStore(STORE);
    if (!kept) store.clear();
    bytesTried = 0;
    for (const path in now) {
      if (kept && known[path] === now[path].time) continue;
      const value = { timestamp: new Date(now[path].time), mode: now[path].mode };
      if (FS.isFile(now[path].mode)) {
        value.contents = FS.readFile(path);
        bytesTried += value.contents.length;
      }
      store.put(value, path);
    }
    for (const path in known) if (!(path in now)) store.delete(path);
    let timer;
    const late = new Promise(function (resolve, reject) {
      timer = setTimeout(function () {
        try { tx.abort(); } catch (e) { /* already over */ }
        reject(new Error('the copy did not finish within ' + COPY_TIMEOUT_MS / 1000 + ' s'));
      }, COPY_TIMEOUT_MS);
    });
    try {
      await Promise.race([done(tx), late]);
    } finally {
      clearTimeout(timer);
    }
    kept = {};
    for (const path in now) kept[path] = now[path].time;
  }

  function failed(err) {
    state.failures++;
    state.lastError = String(err && (err.name ? err.name + ': ' + err.message : err));
    const full = err && (err.name === 'QuotaExceededError' || /quota/i.test(String(err.message)));
    state.status = err && err.unavailable ? 'unavailable' : full ? 'full' : 'retrying';
    // A browser whose storage is full may leave the copy hanging instead of refusing it: ask
    // how much room is left.
    if (state.status === 'retrying' && navigator.storage && navigator.storage.estimate) {
      navigator.storage.estimate().then(function (e) {
        if (state.status === 'retrying' && e.quota - e.usage < bytesTried) state.status = 'full';
      }, function () {});
    }
    console.error('the save could not be copied to the browser\'s storage (' + state.lastError + '); trying again in ' +
      wait / 1000 + ' s');
    // A broken connection is opened again on the next try, and everything written anew.
    if (db) { try { db.close(); } catch (e) { /* closed */ } }
    db = null;
    kept = null;
    clearTimeout(retryTimer);
    retryTimer = setTimeout(persist, wait);
    wait = Math.min(RETRY_MAX_MS, wait * 2);
  }

  function persist() {
    if (state.status === 'unavailable') return;
    if (state.busy) { state.again = true; return; }
    state.busy = true;
    clearTimeout(retryTimer);
    copy().then(function () {
      state.busy = false;
      state.copies++;
      state.status = 'ok';
      wait = RETRY_FIRST_MS;
      if (state.again) { state.again = false; persist(); }
    }, function (err) {
      state.busy = false;
      state.again = false;
      failed(err);
    });
  }

  return {
    load: load,
    persist: persist,
    // Drops the connection as a closed tab would (tests).
    forget: function () { if (db) db.close(); db = null; kept = null; },
  };
})();

// Browsers start sound only from the player's gesture, and only some events count as one: the
// end of a touch, a click or a key, not the start of a touch (the joystick's first press). The
// sound library asks on a touch's start and then stops asking, so here every such event asks
// until the sound runs.
(function () {
  const gestures = ['touchend', 'pointerup', 'click', 'keydown'];
  function startSound() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx) return;
    if (ctx.state === 'suspended') ctx.resume();
    if (ctx.state === 'running') {
      for (let i = 0; i < gestures.length; i++) document.removeEventListener(gestures[i], startSound, true);
    }
  }
  for (let i = 0; i < gestures.length; i++) document.addEventListener(gestures[i], startSound, true);
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  addRunDependency('game-data');
  Module.gameStorage.load().then(function () {
    removeRunDependency('game-data');
  }, function (err) {
    const state = Module.gameData;
    state.lastError = String(err && (err.name ? err.name + ': ' + err.message : err));
    // Whatever the store holds stays as it is: a fresh save must not be written over it.
    state.status = 'unavailable';
    Module.gameStorage.forget();
    console.error('the browser storage could not be read, the game starts with a fresh save: ' + state.lastError);
    try { FS.mkdir('/data'); } catch (e) { /* made before the failure */ }
    removeRunDependency('game-data');
  });
});
