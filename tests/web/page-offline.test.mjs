// The page as an installable app: cache headers from its server, a web app manifest with drawn
// icons, a loading bar that counts every file, and a service worker that lets it start and play
// a battle with no server at all once it has been visited.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as h from './harness.mjs';

const why = h.missing();
if (why) console.log(`# browser tests skipped: ${why}`);

// Width and height of a PNG file, from its header.
function pngSize(file) {
  const b = fs.readFileSync(file);
  assert.equal(b.toString('latin1', 1, 4), 'PNG', `${file} is a PNG`);
  return [b.readUInt32BE(16), b.readUInt32BE(20)];
}

describe('installable page', { skip: why || false }, () => {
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

  test('hashed files may be kept for a year; the rest are checked again by ETag and answered 304', async () => {
    const files = h.pageFiles();
    for (const f of Object.values(files)) {
      assert.match(f.name, /^game\.[0-9a-f]{12}\.(js|wasm|data)$/);
      const r = await fetch(server.url + f.name, { method: 'GET' });
      assert.equal(r.status, 200);
      assert.match(r.headers.get('cache-control'), /max-age=31536000/);
      assert.match(r.headers.get('cache-control'), /immutable/);
      await r.arrayBuffer();
    }
    for (const name of ['index.html', 'sw.js', 'manifest.webmanifest', 'icons/icon-192.png']) {
      const first = await fetch(server.url + name);
      assert.equal(first.status, 200, name);
      assert.equal(first.headers.get('cache-control'), 'no-cache', name);
      const etag = first.headers.get('etag');
      const modified = first.headers.get('last-modified');
      assert.ok(etag && modified, `${name} carries an ETag and a Last-Modified`);
      await first.arrayBuffer();
      const again = await fetch(server.url + name, { headers: { 'If-None-Match': etag } });
      assert.equal(again.status, 304, `${name} asked again with its ETag`);
      const since = await fetch(server.url + name, { headers: { 'If-Modified-Since': modified } });
      assert.equal(since.status, 304, `${name} asked again with its date`);
      const changed = await fetch(server.url + name, { headers: { 'If-None-Match': '"another"' } });
      assert.equal(changed.status, 200, `${name} with a stale ETag comes whole`);
      await changed.arrayBuffer();
    }
  });

  test('the manifest installs a landscape, full-screen app with drawn icons of the sizes it names', async () => {
    const page = await h.open(browser, server.url, '?scene=HomeScene');
    await h.waitForScene(page, 'HomeScene');
    const href = await page.$eval('link[rel="manifest"]', (l) => l.getAttribute('href'));
    const manifest = JSON.parse(fs.readFileSync(path.join(h.pageDir, href), 'utf8'));
    assert.equal(manifest.name, 'Swarmfire');
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'landscape');
    assert.ok(manifest.start_url);
    const purposes = new Set();
    for (const icon of manifest.icons) {
      const [w, hgt] = pngSize(path.join(h.pageDir, icon.src));
      assert.equal(`${w}x${hgt}`, icon.sizes, icon.src);
      purposes.add(icon.purpose);
    }
    assert.ok(manifest.icons.some((i) => i.sizes === '192x192') && manifest.icons.some((i) => i.sizes === '512x512'));
    assert.ok(purposes.has('maskable'), 'a maskable icon for phones that crop icons');
    await page.close();
  });

  test('the loading bar counts every file of the page and is full only when the game starts', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    page.gameLines = [];
    page.on('console', (m) => page.gameLines.push(m.text()));
    await page.emulateNetworkConditions({ download: 1.5 * 1024 * 1024, upload: 1024 * 1024, latency: 40 });
    await page.evaluateOnNewDocument(() => {
      window.barSamples = [];
      document.addEventListener('DOMContentLoaded', () => {
        const fill = document.querySelector('#loading .fill');
        new MutationObserver(() => window.barSamples.push([performance.now(), parseFloat(fill.style.width) || 0]))
          .observe(fill, { attributes: true, attributeFilter: ['style'] });
      });
    });
    await page.goto(`${server.url}index.html?scene=HomeScene`, { waitUntil: 'load' });
    await h.waitForScene(page, 'HomeScene', 60000);
    const files = h.pageFiles();
    const seen = await page.evaluate((names) => ({
      samples: window.barSamples,
      ends: performance.getEntriesByType('resource').filter((e) => names.some((n) => e.name.endsWith(n)))
        .map((e) => e.responseEnd),
    }), Object.values(files).map((f) => f.name));
    assert.equal(seen.ends.length, 3, 'the three big files were fetched');
    const lastEnd = Math.max(...seen.ends);
    const before = seen.samples.filter(([t]) => t < lastEnd - 50);
    assert.ok(before.length >= 5, `the bar moved while the files came (${before.length} steps)`);
    for (const [t, w] of before) assert.ok(w < 90, `the bar stood at ${w} % at ${t.toFixed(0)} ms, before the last file at ${lastEnd.toFixed(0)} ms`);
    assert.equal(seen.samples.at(-1)[1], 100, 'full once the game runs');
    await context.close();
  });

  test('once visited, the page starts and plays a battle with its server gone', async () => {
    const own = await h.serve();
    const page = await h.open(browser, own.url, '?scene=HomeScene', h.phone);
    await h.waitForScene(page, 'HomeScene');
    await page.waitForFunction(async () => {
      await navigator.serviceWorker.ready;
      return !!navigator.serviceWorker.controller && (await caches.keys()).length === 1;
    }, { timeout: 30000 });
    const kept = await page.evaluate(async () => {
      const cache = await caches.open((await caches.keys())[0]);
      return (await cache.keys()).map((r) => new URL(r.url).pathname.replace(/^\//, ''));
    });
    for (const f of Object.values(h.pageFiles())) assert.ok(kept.includes(f.name), `${f.name} is kept: ${kept}`);
    own.stop();
    await page.goto(`${own.url}index.html?bot=1&scene=BattleScene&seed=3&max=20&lang=en`, { waitUntil: 'load' });
    const report = await h.waitForReport(page, 180000);
    assert.ok(report.scenes.includes('BattleScene'), JSON.stringify(report.scenes));
    assert.ok(report.battles[0].kills > 0, JSON.stringify(report.battles[0]));
    await page.close();
  });
});
