// The save in the browser's storage when the storage fails: the game always starts, the player
// is told in their language, nothing earned is dropped while a write can still succeed, and
// unreadable records are put aside once instead of stopping every later save.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

const why = h.missing();
if (why) console.log(`# browser tests skipped: ${why}`);

const NOT_KEPT = 'This browser keeps no game data';
const FULL = "The browser's storage is full";
const SAVED = 'Your progress is saved.';
const SET_ASIDE = 'Part of the saved game could not be read';

// Opens the page with a script run before the game's (to break the storage), in a context of its own.
async function openWith(browser, url, query, breakStorage) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.once('close', () => context.close().catch(() => {}));
  page.gameLines = [];
  page.on('console', (m) => page.gameLines.push(m.text()));
  page.on('pageerror', (e) => page.gameLines.push(`page error: ${e.message}`));
  if (breakStorage) await page.evaluateOnNewDocument(breakStorage);
  await page.goto(`${url}index.html${query}`, { waitUntil: 'load' });
  return page;
}

const status = (page) => page.evaluate(() => ({ ...Module.gameData }));
const told = (page, text) => page.gameLines.some((l) => l.includes(text));
async function waitTold(page, text, timeout = 20000) {
  for (const end = Date.now() + timeout; Date.now() < end; await new Promise((r) => setTimeout(r, 100)))
    if (told(page, text)) return;
  assert.fail(`"${text}" was not shown; console:\n${page.gameLines.slice(-20).join('\n')}`);
}
async function waitStatus(page, wanted, timeout = 30000) {
  await page.waitForFunction((w) => Module.gameData.status === w && !Module.gameData.busy, { timeout, polling: 50 }, wanted)
    .catch(async () => assert.fail(`storage status ${JSON.stringify(await status(page))}, not ${wanted}`));
}

describe('the save in a failing browser storage', { skip: why || false }, () => {
  let server;
  let browser;
  before(async () => {
    server = await h.serve();
    browser = await h.launch();
  });
  after(async () => {
    await browser?.close();
    server?.stop();
  });

  const unavailable = [
    ['no IndexedDB at all', () => Object.defineProperty(window, 'indexedDB', { get: () => undefined })],
    ['indexedDB.open throws', () => {
      IDBFactory.prototype.open = function () { throw new DOMException('storage is switched off', 'SecurityError'); };
    }],
    ['indexedDB.open fails', () => {
      IDBFactory.prototype.open = function () {
        const req = {};
        setTimeout(() => { req.error = new DOMException('refused', 'UnknownError'); req.onerror?.({ preventDefault() {} }); });
        return req;
      };
    }],
  ];
  for (const [name, breakStorage] of unavailable) {
    test(`${name}: the game plays and says that progress will not be kept`, async () => {
      const page = await openWith(browser, server.url, '?scene=HomeScene&lang=en', breakStorage);
      await h.waitForScene(page, 'HomeScene');
      assert.equal((await status(page)).status, 'unavailable');
      await waitTold(page, NOT_KEPT);
      // It says so again in the next scene.
      await page.goto(`${server.url}index.html?scene=BattleScene&lang=en&max=2`, { waitUntil: 'load' });
      await h.waitForScene(page, 'BattleScene');
      await waitTold(page, NOT_KEPT);
      await page.close();
    });
  }

  test('the storage cleared in the middle of a battle: the coins won are kept after a reload', async () => {
    const page = await openWith(browser, server.url, '?bot=1&battles=1&seed=5&lang=en');
    await h.waitForScene(page, 'BattleScene', 60000);
    await page.evaluate(() => new Promise((resolve, reject) => {
      const req = indexedDB.deleteDatabase('/data');
      req.onsuccess = resolve;
      req.onerror = () => reject(req.error);
      req.onblocked = () => reject(new Error('the game held the database open'));
    }));
    const report = await h.waitForReport(page, 600000);
    assert.ok(report.save.CoinCount > 0, JSON.stringify(report.save));
    await waitStatus(page, 'ok');
    await page.goto(`${server.url}index.html?scene=HomeScene&max=0.5`, { waitUntil: 'load' });
    const again = await h.waitForReport(page, 60000);
    assert.equal(again.save.CoinCount, report.save.CoinCount);
    assert.equal(again.save.GameLv, report.save.GameLv);
    await page.close();
  });

  test('a tab closed in the middle of a battle: the next visit goes on from the saved wave', async () => {
    const context = await browser.createBrowserContext();
    try {
      const first = await context.newPage();
      await first.goto(`${server.url}index.html?bot=1&battles=1&seed=3&scene=BattleScene&lang=en`, { waitUntil: 'load' });
      await h.waitForScene(first, 'BattleScene', 60000);
      const log = () => first.evaluate(() => { try { return FS.readFile('/data/game.log', { encoding: 'utf8' }); } catch (e) { return ''; } });
      for (const end = Date.now() + 120000; !/battle checkpoint at wave [2-9]/.test(await log()); ) {
        assert.ok(Date.now() < end, 'no second wave was reached');
        await new Promise((r) => setTimeout(r, 100));
      }
      // Held still (as a page in the background), so that the battle cannot end before the tab closes.
      await first.evaluate(() => { Module.gameBlocked = true; });
      await new Promise((r) => setTimeout(r, 300));
      await waitStatus(first, 'ok');
      const wave = (await log()).match(/battle checkpoint at wave (\d+)/g).pop().match(/\d+/)[0];
      await first.close();
      const again = await context.newPage();
      again.gameLines = [];
      again.on('console', (m) => again.gameLines.push(m.text()));
      await again.goto(`${server.url}index.html?bot=1&battles=1&seed=4&lang=en`, { waitUntil: 'load' });
      const report = await h.waitForReport(again, 600000);
      assert.ok(again.gameLines.some((l) => l.includes(`the battle goes on from wave ${wave} of chapter 1`)),
        `went on from wave ${wave}:\n${again.gameLines.filter((l) => /wave/.test(l)).join('\n')}`);
      assert.equal(report.battles[0].result, 'Success', JSON.stringify(report.battles[0]));
      assert.ok(!('BattleCheckpoint' in report.save), 'the finished battle leaves nothing to go on from');
    } finally {
      await context.close();
    }
  });

  // The browser refuses a write when its storage is full, or (seen with a tiny quota) leaves the
  // copy hanging: window.storageBroken switches either on and off from the test.
  const refusals = [
    ['a full storage refuses the copy', 'full', FULL, () => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.storageBroken) throw new DOMException('the quota is used up', 'QuotaExceededError');
        return put.apply(this, args);
      };
    }],
    ['a copy that never finishes', 'retrying', 'could not be saved yet', () => {
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (names, mode) {
        if (window.storageBroken && mode === 'readwrite') {
          return { objectStore: () => ({ put() {}, delete() {}, clear() {} }), abort() {} };
        }
        return transaction.call(this, names, mode);
      };
    }],
  ];
  for (const [name, wanted, line, breakStorage] of refusals) {
    test(`${name}: the player is told, the copy is retried and the save written once it can be`, async () => {
      const page = await openWith(browser, server.url, '?scene=HomeScene&lang=en', breakStorage);
      await h.waitForScene(page, 'HomeScene');
      await waitStatus(page, 'ok');
      await page.evaluate(() => {
        window.storageBroken = true;
        FS.writeFile('/data/probe.bin', new Uint8Array(200000).fill(7));
        Module.gameStorage.persist();
      });
      await waitStatus(page, wanted);
      await waitTold(page, line);
      await page.evaluate(() => { window.storageBroken = false; });
      await waitStatus(page, 'ok', 60000);
      await waitTold(page, SAVED);
      await page.reload({ waitUntil: 'load' });
      await h.waitForScene(page, 'HomeScene');
      assert.equal(await page.evaluate(() => FS.stat('/data/probe.bin').size), 200000, 'the file written meanwhile is kept');
      await page.close();
    });
  }

  test('unreadable records are put aside once; the rest of the save loads and is kept again', async () => {
    const page = await openWith(browser, server.url, '?scene=HomeScene&lang=en');
    await h.waitForScene(page, 'HomeScene');
    await waitStatus(page, 'ok');
    const coins = await page.evaluate(() => Module.gameData.copies);
    assert.ok(coins > 0, 'the first start was kept');
    {
      await page.evaluate(() => new Promise((resolve, reject) => {
        Module.gameStorage.forget();
        const req = indexedDB.open('/data', 21);
        req.onsuccess = () => {
          const tx = req.result.transaction(['FILE_DATA'], 'readwrite');
          tx.objectStore('FILE_DATA').put({ nonsense: 1 }, '/data/junk.bin');
          tx.objectStore('FILE_DATA').put('text', 42);
          tx.oncomplete = () => { req.result.close(); resolve(); };
          tx.onerror = () => reject(tx.error);
        };
        req.onerror = () => reject(req.error);
      }));
    }
    await page.reload({ waitUntil: 'load' });
    await h.waitForScene(page, 'HomeScene');
    assert.equal((await status(page)).setAside, 2);
    await waitTold(page, SET_ASIDE);
    assert.ok(!told(page, 'a new save was started'), 'the save itself still loaded');
    const aside = await page.evaluate(() => new Promise((resolve, reject) => {
      const req = indexedDB.open('/data.broken');
      req.onsuccess = () => {
        const all = req.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').count();
        all.onsuccess = () => { req.result.close(); resolve(all.result); };
      };
      req.onerror = () => reject(req.error);
    }));
    assert.equal(aside, 2, 'both records are kept aside');
    await waitStatus(page, 'ok');
    await page.reload({ waitUntil: 'load' });
    await h.waitForScene(page, 'HomeScene');
    assert.equal((await status(page)).setAside, 0, 'put aside once only');
    await page.close();
  });
});
