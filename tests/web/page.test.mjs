// The browser build in headless chromium: the page starts the game on WebGL 2, the bot plays a
// chapter through the whole flow and the page shows its report, a touch drag steers the hero,
// and the coins won survive a reload (the save lives in IndexedDB).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as h from './harness.mjs';

const why = h.missing();
if (why) console.log(`# browser tests skipped: ${why}`);
const shots = process.env.GAME_WEB_SHOTS || path.join(h.root, 'build/web/screenshots');

describe('browser build', { skip: why || false }, () => {
  let server;
  let browser;
  before(async () => {
    server = await h.serve();
    browser = await h.launch();
    fs.mkdirSync(shots, { recursive: true });
  });
  after(async () => {
    await browser?.close();
    server?.stop();
  });

  test('the page starts the game on a WebGL 2 canvas that fills the screen at the device pixel ratio', async () => {
    for (const viewport of [h.desktop, h.phone]) {
      const page = await h.open(browser, server.url, '?scene=HomeScene', viewport);
      await h.waitForScene(page, 'HomeScene');
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return { width: c.width, height: c.height, gl2: !!c.getContext('webgl2'), loading: getComputedStyle(
          document.getElementById('loading')).display, turn: getComputedStyle(document.getElementById('turn')).display };
      });
      const scale = viewport.deviceScaleFactor;
      assert.equal(canvas.width, viewport.width * scale, `canvas width at ${JSON.stringify(viewport)}`);
      assert.equal(canvas.height, viewport.height * scale);
      assert.ok(canvas.gl2, 'the canvas draws with WebGL 2');
      assert.equal(canvas.loading, 'none', 'the loading screen is gone');
      assert.equal(canvas.turn, 'none', 'no "turn your phone" screen across');
      assert.deepEqual(page.gameLines.filter((l) => /error/i.test(l)), []);
      await page.close();
    }
  });

  test('a phone held upright is asked to turn, and the game waits until it is turned', async () => {
    const page = await h.open(browser, server.url, '?scene=HomeScene', { ...h.phone, width: 360, height: 800 });
    await page.waitForFunction(() => window.Module?.calledRun, { timeout: 30000 });
    await new Promise((r) => setTimeout(r, 1000));
    await page.screenshot({ path: path.join(shots, 'phone-portrait.png') });
    assert.equal(await page.$eval('#turn', (e) => getComputedStyle(e).display), 'flex');
    assert.deepEqual(await page.evaluate(() => Module.gameScenes || []), [], 'no frame ran while upright');
    await page.setViewport(h.phone);
    await h.waitForScene(page, 'HomeScene');
    assert.equal(await page.$eval('#turn', (e) => getComputedStyle(e).display), 'none');
    await page.close();
  });

  test('the bot plays a chapter through loading, login, home, battle, result and home; the page shows the report', async () => {
    const page = await h.open(browser, server.url, '?bot=1&battles=1&seed=5');
    const report = await h.waitForReport(page, 600000);
    assert.equal(report.seed, 5);
    assert.deepEqual(report.scenes, ['LoadingScene', 'HomeScene', 'BattleScene', 'HomeScene']);
    assert.equal(report.battles.length, 1);
    const battle = report.battles[0];
    assert.equal(battle.level, 1);
    assert.equal(battle.result, 'Success', JSON.stringify(battle));
    assert.ok(battle.kills > 0 && battle.kills === battle.level_enemies, JSON.stringify(battle));
    assert.equal(report.save.CoinCount, battle.coins, 'the coins of the battle are saved');
    assert.deepEqual(report.errors, []);
    for (const key of ['frames', 'game_seconds', 'wall_seconds', 'frame_ms', 'state_hash']) assert.ok(key in report, key);

    // The coins survive a reload: the next start reads them back from IndexedDB.
    await h.waitForSaved(page);
    await page.goto(`${server.url}index.html?scene=HomeScene&max=0.5`, { waitUntil: 'load' });
    const again = await h.waitForReport(page, 60000);
    assert.equal(again.save.CoinCount, report.save.CoinCount);
    assert.equal(again.save.GameLv, report.save.GameLv);
    await page.close();
  });

  test('a touch drag on the left of the screen moves the hero', async () => {
    const page = await h.open(browser, server.url, '?scene=BattleScene&seed=2', h.phone);
    await h.waitForScene(page, 'BattleScene');
    await page.waitForFunction(() => Module.ccall('game_tagged_position', 'string', ['string'], ['Player']) !== '',
      { timeout: 20000 });
    await new Promise((r) => setTimeout(r, 500));
    const before = await h.taggedPosition(page, 'Player');
    // Press at a quarter of the width, drag to the right and up, hold for a second and a half.
    const x = h.phone.width * 0.25, y = h.phone.height * 0.6;
    await page.touchscreen.touchStart(x, y);
    for (let i = 1; i <= 10; i++) await page.touchscreen.touchMove(x + 6 * i, y - 3 * i);
    await new Promise((r) => setTimeout(r, 1500));
    const held = await h.taggedPosition(page, 'Player');
    await page.touchscreen.touchEnd();
    const moved = Math.hypot(held[0] - before[0], held[2] - before[2]);
    assert.ok(moved > 1, `the hero moved ${moved.toFixed(2)} m: ${before} -> ${held}`);
    // Screen right is world +x for the camera behind the hero.
    assert.ok(held[0] > before[0], `the hero went right: ${before} -> ${held}`);
    await page.close();
  });

  test('screenshots of the home screen and a battle: desktop, 20:9 and 21:9 phones, a 4:3 tablet', async () => {
    const sizes = [['1280x720', h.desktop], ['phone-20x9', h.phone],
      ['phone-21x9', { ...h.phone, width: 840 }], ['tablet-4x3', { width: 1024, height: 768, deviceScaleFactor: 2,
        isMobile: true, hasTouch: true }]];
    for (const [name, viewport] of sizes) {
      const page = await h.open(browser, server.url, '?scene=HomeScene&lang=en', viewport);
      await h.waitForScene(page, 'HomeScene');
      await new Promise((r) => setTimeout(r, 1500));
      await page.screenshot({ path: path.join(shots, `home-${name}.png`) });
      await page.goto(`${server.url}index.html?scene=BattleScene&bot=1&seed=4`, { waitUntil: 'load' });
      await h.waitForScene(page, 'BattleScene');
      await new Promise((r) => setTimeout(r, 6000));
      await page.screenshot({ path: path.join(shots, `battle-${name}.png`) });
      assert.ok(fs.statSync(path.join(shots, `battle-${name}.png`)).size > 10000);
      await page.close();
    }
  });
});
