// The browser build's budgets, measured in headless chromium (WebGL 2 on SwiftShader):
//   web_download   the compressed download of the page (gzip -9 of index.html, game.js,
//                  game.wasm and game.data), budget 6 MB
//   web_start      from the page's load to the home screen (start-up work, tables, save and
//                  the home scene built), fresh storage; the median of 5 loads, budget 3000 ms
//   web_battle     chapter 1 played by the bot without drawing (?headless=1): the simulation's
//                  wall time per frame, median and p99, budget 4 ms median
//   web_crowd      chapter 5 drawn on a phone (844 x 390 CSS px at a device pixel ratio of 3, touch),
//                  the bot playing a role of level 8 into a crowd: the frames a second the page
//                  draws, slowest 5 s and median from 20 s of the battle to its end, aim 30
// (the save of web_crowd is made by the desktop build: build/release/src/app/game)
// Run from the tree after scripts/play-web --build-only (tests/web has the node modules):
//   node bench/web/bench_web.mjs
// Each line is "name key=value ..."; the exit code is 0 whether or not a budget is met.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const h = await import(path.join(here, '../../tests/web/harness.mjs'));
const why = h.missing();
if (why) {
  console.log(`web benchmark skipped: ${why}`);
  process.exit(0);
}

const MB = 1024 * 1024;
const sizes = {};
let total = 0;
const big = h.pageFiles();
const named = { 'index.html': 'index.html', 'game.js': big.js.name, 'game.wasm': big.wasm.name, 'game.data': big.data.name };
for (const f in named) {
  const bytes = fs.readFileSync(path.join(h.pageDir, named[f]));
  sizes[f] = { raw: bytes.length, gz: zlib.gzipSync(bytes, { level: 9 }).length };
  total += sizes[f].gz;
}
const kb = (n) => (n / 1024).toFixed(0);
console.log(`web_download total_gz_mb=${(total / MB).toFixed(2)} wasm_gz_kb=${kb(sizes['game.wasm'].gz)} ` +
  `wasm_raw_kb=${kb(sizes['game.wasm'].raw)} data_gz_kb=${kb(sizes['game.data'].gz)} js_gz_kb=${kb(sizes['game.js'].gz)} ` +
  `html_gz_kb=${kb(sizes['index.html'].gz)} budget_mb=6 ${total <= 6 * MB ? 'within' : 'OVER'}`);

const server = await h.serve();
const browser = await h.launch();
try {
  const starts = [];
  for (let i = 0; i < 5; i++) {
    const context = await browser.createBrowserContext();  // fresh storage each time
    const page = await context.newPage();
    page.gameLines = [];
    page.on('console', (m) => page.gameLines.push(m.text()));
    await page.setViewport(h.desktop);
    await page.goto(`${server.url}index.html?scene=HomeScene`, { waitUntil: 'load' });
    await h.waitForScene(page, 'HomeScene');
    // From the start of the page's load to the frame that built the home scene, by the page's clock.
    starts.push(await page.evaluate(() => Module.gameSceneTimes[Module.gameScenes.indexOf('HomeScene')]));
    await context.close();
  }
  starts.sort((a, b) => a - b);
  const startMedian = starts[Math.floor(starts.length / 2)];
  console.log(`web_start home_ms_median=${startMedian.toFixed(0)} home_ms_max=${starts[starts.length - 1].toFixed(0)} ` +
    `budget_ms=3000 ${startMedian <= 3000 ? 'within' : 'OVER'}`);

  // The whole flow as a player meets it, the bot tapping through the consent box and the login.
  const flow = await h.open(browser, server.url, '?bot=1&battles=1&seed=1&fixed=0');
  await h.waitForScene(flow, 'HomeScene');
  const flowMs = await flow.evaluate(() => Module.gameSceneTimes[Module.gameScenes.indexOf('HomeScene')]);
  console.log(`web_start_flow home_ms=${flowMs.toFixed(0)} (loading scene, consent and login as the bot taps them)`);
  await flow.close();

  const page = await h.open(browser, server.url, '?headless=1&scene=BattleScene&bot=1&battles=1&seed=1');
  const report = await h.waitForReport(page, 600000);
  const b = report.battles[0] || {};
  const med = report.frame_ms.median;
  // The page's clock may be coarse (0.1 ms without cross-origin isolation): the mean over the
  // run's wall time is printed too.
  const mean = (1000 * report.wall_seconds) / report.frames;
  console.log(`web_battle median_ms=${med.toFixed(3)} mean_ms=${mean.toFixed(3)} p99_ms=${report.frame_ms.p99.toFixed(3)} ` +
    `max_ms=${report.frame_ms.max.toFixed(1)} frames=${report.frames} result=${b.result} kills=${b.kills} ` +
    `max_live_enemies=${b.max_live_enemies} budget_ms=4 ${med <= 4 ? 'within' : 'OVER'}`);

  // A save at chapter 5, made by the desktop game and put into the page's storage as the page
  // keeps its files.
  const game = path.join(h.root, 'build/release/src/app/game');
  if (fs.existsSync(game)) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bench-crowd-'));
    execFileSync(game, ['--headless', '--scene', 'HomeScene', '--max-seconds', '0.2', '--data-dir', dir], { stdio: 'ignore' });
    // One file, no write-ahead log beside it: the page reads the main file alone.
    execFileSync('sqlite3', [path.join(dir, 'settings.db'), "update settings set ivalue = 5 where key = 'GameLv'; update settings set svalue = '1,8' where key = 'RoleInfo'; pragma journal_mode = delete;"]);
    const db = [...fs.readFileSync(path.join(dir, 'settings.db'))];
    fs.rmSync(dir, { recursive: true, force: true });
    const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const crowd = await h.open(browser, server.url, '?scene=HomeScene&max=0.2', phone);
    await h.waitForReport(crowd, 60000);
    await h.waitForSaved(crowd);
    await crowd.evaluate((bytes) => new Promise((resolve, reject) => {
      Module.gameStorage.forget();
      const req = indexedDB.open('/data', 21);
      req.onsuccess = () => {
        const tx = req.result.transaction(['FILE_DATA'], 'readwrite');
        tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33188, contents: new Uint8Array(bytes) },
          '/data/settings.db');
        tx.oncomplete = () => { req.result.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
      req.onerror = () => reject(req.error);
    }), db);
    await crowd.goto(`${server.url}index.html?scene=BattleScene&bot=1&seed=1&fixed=0&max=140&lang=en`, { waitUntil: 'load' });
    await h.waitForScene(crowd, 'BattleScene', 60000);
    await new Promise((r) => setTimeout(r, 20000));
    // Frames drawn in each 5 s from 20 s on, until the run ends: the slowest stretch is the figure.
    const windows = await crowd.evaluate(() => new Promise((resolve) => {
      const out = [];
      let frames = 0;
      let start = performance.now();
      const tick = () => {
        frames++;
        const now = performance.now();
        if (now - start >= 5000) {
          out.push(frames / ((now - start) / 1000));
          frames = 0;
          start = now;
        }
        if (window.gameExitCode === undefined) requestAnimationFrame(tick);
        else resolve(out);
      };
      requestAnimationFrame(tick);
    }));
    const fps = Math.min(...windows);
    const crowdReport = await h.waitForReport(crowd, 120000);
    const cb = crowdReport.battles[0] || {};
    console.log(`web_crowd fps_min=${fps.toFixed(1)} fps_median=${windows.sort((a, b) => a - b)[windows.length >> 1].toFixed(1)} ` +
      `chapter=${cb.level} result=${cb.result} seconds=${(cb.game_seconds || 0).toFixed(0)} max_live_enemies=${cb.max_live_enemies} ` +
      `aim_fps=30 ${fps >= 30 ? 'within' : 'BELOW'}`);
    await crowd.close();
  } else {
    console.log('web_crowd skipped: no desktop build to make its save (cmake --build --preset release)');
  }
} finally {
  await browser.close();
  server.stop();
}
