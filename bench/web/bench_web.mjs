// The browser build's budgets, measured in headless chromium (WebGL 2 on SwiftShader):
//   web_download   the compressed download of the page (gzip -9 of index.html, game.js,
//                  game.wasm and game.data), budget 6 MB
//   web_start      from the page's load to the home screen (start-up work, tables, save and
//                  the home scene built), fresh storage; the median of 5 loads, budget 3000 ms
//   web_battle     chapter 1 played by the bot without drawing (?headless=1): the simulation's
//                  wall time per frame, median and p99, budget 4 ms median
// Run from the tree after scripts/play-web --build-only (tests/web has the node modules):
//   node bench/web/bench_web.mjs
// Each line is "name key=value ..."; the exit code is 0 whether or not a budget is met.
import fs from 'node:fs';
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
} finally {
  await browser.close();
  server.stop();
}
