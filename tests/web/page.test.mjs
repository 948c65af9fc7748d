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
    assert.equal(report.save.CoinCount, battle.payout, 'what the battle paid (its coins and the win) is saved');
    assert.ok(battle.payout >= battle.coins, JSON.stringify(battle));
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

  // From the spawn, a drag to either side moves the hero that way (the first drag of a battle
  // used to leave it standing when it went left).
  for (const [side, dx] of [['right', 1], ['left', -1]]) {
    test(`a touch drag to the ${side} from the spawn moves the hero ${side}`, async () => {
      const page = await h.open(browser, server.url, '?scene=BattleScene&seed=2', h.phone);
      await h.waitForScene(page, 'BattleScene');
      await page.waitForFunction(() => Module.ccall('game_tagged_position', 'string', ['string'], ['Player']) !== '',
        { timeout: 20000 });
      await new Promise((r) => setTimeout(r, 500));
      const before = await h.taggedPosition(page, 'Player');
      // Press at a third of the width, drag sideways and a little up, hold for a second and a half.
      const x = h.phone.width * 0.35, y = h.phone.height * 0.6;
      await page.touchscreen.touchStart(x, y);
      for (let i = 1; i <= 10; i++) await page.touchscreen.touchMove(x + dx * 6 * i, y - 2 * i);
      await new Promise((r) => setTimeout(r, 1500));
      const held = await h.taggedPosition(page, 'Player');
      await page.touchscreen.touchEnd();
      const moved = Math.hypot(held[0] - before[0], held[2] - before[2]);
      assert.ok(moved > 1, `the hero moved ${moved.toFixed(2)} m: ${before} -> ${held}`);
      // Screen right is world +x for the camera behind the hero.
      assert.ok(dx * (held[0] - before[0]) > 1, `the hero went ${side}: ${before} -> ${held}`);
      await page.close();
    });
  }

  // A phone's browser refuses to start sound on a touch's start (the joystick's first press):
  // the page must ask again on the next gesture, not give up after the first.
  test('the sound starts on a tap after a refused first ask', async () => {
    const page = await h.open(browser, server.url, '?scene=HomeScene', h.phone);
    await h.waitForScene(page, 'HomeScene');
    await page.waitForFunction(() => !!Module.SDL2?.audioContext, { timeout: 20000 });
    // As a phone's browser: no sound before a gesture.
    await page.evaluate(async () => {
      const ctx = Module.SDL2.audioContext;
      await ctx.suspend();
      const resume = ctx.resume.bind(ctx);
      // A touch's start is no gesture to a browser: an ask then is refused.
      ctx.resume = () => (window.event?.type === 'touchstart' ? Promise.resolve() : resume());
    });
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'suspended');
    await page.touchscreen.tap(h.phone.width * 0.5, h.phone.height * 0.95);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 })
      .catch(async () => assert.fail(`the sound is ${await page.evaluate(() => Module.SDL2.audioContext.state)} after a tap`));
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
