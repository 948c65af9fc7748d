// Shared pieces of the browser tests and the benchmark: the page's folder, a local server for
// it, Debian's chromium through puppeteer-core (WebGL 2 on SwiftShader), and waits on the game.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const pageDir = process.env.GAME_PAGE_DIR || path.join(root, 'build/web/page');
export const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

// Why the browser tests cannot run here, or null when they can.
export function missing() {
  if (!fs.existsSync(chromium)) return `Chromium is not installed (${chromium}; scripts/setup installs it)`;
  for (const f of ['index.html', 'sw.js', 'manifest.webmanifest'])
    if (!fs.existsSync(path.join(pageDir, f)))
      return `the browser build is not there (${path.join(pageDir, f)}; scripts/play-web --build-only makes it)`;
  return null;
}

// The page's big files as the build named them: { js, wasm, data } -> { name, size }.
export function pageFiles(dir = pageDir) {
  const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  const m = html.match(/const PAGE_FILES = (\{.*\});/);
  if (!m) throw new Error(`index.html in ${dir} names no page files`);
  return JSON.parse(m[1]);
}

// Serves the page folder on 127.0.0.1 on a free port; stop() ends the server.
export async function serve(dir = pageDir) {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'game-serve-'));
  const portFile = path.join(tmp, 'port');
  const server = spawn('python3', [path.join(root, 'tools/web/serve.py'), '--port', '0', '--port-file', portFile, dir],
    { stdio: ['ignore', 'inherit', 'inherit'] });
  for (let i = 0; i < 200 && !fs.existsSync(portFile); i++) {
    if (server.exitCode !== null) throw new Error(`the page server stopped (exit ${server.exitCode})`);
    await new Promise((r) => setTimeout(r, 50));
  }
  if (!fs.existsSync(portFile)) throw new Error('the page server did not start within 10 s');
  const port = fs.readFileSync(portFile, 'utf8').trim();
  return {
    url: `http://127.0.0.1:${port}/`,
    stop() { server.kill(); fs.rmSync(tmp, { recursive: true, force: true }); },
  };
}

// Headless chromium with WebGL 2 on SwiftShader; frames are not held to the display's rate,
// so runs that advance 1/60 s per frame go faster than real time.
export async function launch() {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
      '--disable-dev-shm-usage', '--disable-gpu-vsync', '--disable-frame-rate-limit', '--mute-audio',
      '--autoplay-policy=no-user-gesture-required'],
  });
}

export const desktop = { width: 1280, height: 720, deviceScaleFactor: 1 };
// A 20:9 phone held across: 800 x 360 CSS pixels at a device pixel ratio of 3 (2400 x 1080).
export const phone = { width: 800, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Opens the game's page with the query ("?bot=1&battles=1&seed=3") in a tab of its own
// browser context, so that its storage starts empty (a reload in the same tab keeps it);
// console lines are kept in page.gameLines.
export async function open(browser, base, query = '', viewport = desktop) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.once('close', () => context.close().catch(() => {}));
  page.gameLines = [];
  page.on('console', (m) => page.gameLines.push(m.text()));
  page.on('pageerror', (e) => page.gameLines.push(`page error: ${e.message}`));
  await page.setViewport(viewport);
  await page.goto(`${base}index.html${query}`, { waitUntil: 'load' });
  return page;
}

// Waits until the game has loaded the scene (Module.gameScenes), or throws with the log.
export async function waitForScene(page, name, timeoutMs = 30000) {
  try {
    await page.waitForFunction((n) => (window.Module?.gameScenes || []).includes(n), { timeout: timeoutMs, polling: 50 },
      name);
  } catch (e) {
    throw new Error(`scene ${name} was not reached within ${timeoutMs} ms; scenes ${JSON.stringify(
      await page.evaluate(() => window.Module?.gameScenes))}; console:\n${page.gameLines.slice(-30).join('\n')}`);
  }
}

// Waits for the end of the run and returns the report shown in <pre id="report">, parsed.
export async function waitForReport(page, timeoutMs) {
  try {
    await page.waitForFunction(() => window.gameExitCode !== undefined, { timeout: timeoutMs, polling: 200 });
  } catch (e) {
    throw new Error(`the run did not end within ${timeoutMs} ms; scenes ${JSON.stringify(
      await page.evaluate(() => window.Module?.gameScenes))}; console:\n${page.gameLines.slice(-30).join('\n')}`);
  }
  const code = await page.evaluate(() => window.gameExitCode);
  const text = await page.$eval('#report', (e) => e.textContent);
  if (code !== 0) throw new Error(`the run ended with code ${code}; console:\n${page.gameLines.slice(-30).join('\n')}`);
  return JSON.parse(text);
}

// Waits until the save has been copied to IndexedDB (no copy running).
export async function waitForSaved(page) {
  await page.waitForFunction(() => window.Module?.gameData && !window.Module.gameData.busy, { timeout: 10000, polling: 20 });
}

// The world position [x, y, z] of the object with the tag, or null.
export async function taggedPosition(page, tag) {
  const text = await page.evaluate((t) => Module.ccall('game_tagged_position', 'string', ['string'], [t]), tag);
  return text ? text.split(' ').map(Number) : null;
}
