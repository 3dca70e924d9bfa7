// The chart page in a real browser: Debian's Chromium, headless, driven by playwright-core.
// The page is served on 127.0.0.1 (and opened as a file); a birth is entered by keyboard, and
// the page's table and wheel are checked against the native tool's JSON and SVG for the same
// chart; a bad date must show a message, and nothing may reach the console as an error.
//   ASTREKON_NATIVE_TOOL=build/dev/bin/astrekon ASTREKON_WEB=build/wasm/web \
//   NODE_PATH=<a folder holding playwright-core> node --test web/test/
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { readPng } from './png.mjs';

const native = process.env.ASTREKON_NATIVE_TOOL;
const webDir = resolve(process.env.ASTREKON_WEB || 'build/wasm/web');
// The npm package, served under /npm/ beside the page.
const npmDir = resolve(process.env.ASTREKON_PACKAGE || 'build/wasm/npm');
// The browser: ASTREKON_CHROMIUM, else chromium on PATH.
function findChromium() {
  if (process.env.ASTREKON_CHROMIUM) return process.env.ASTREKON_CHROMIUM;
  const r = spawnSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' });
  return r.status === 0 ? r.stdout.trim() : null;
}
function loadPlaywright() {
  try {
    return createRequire(import.meta.url)('playwright-core');
  } catch {
    return null;
  }
}
const chromiumPath = findChromium();
const playwright = loadPlaywright();
const skip = !native || !chromiumPath || !playwright || !existsSync(join(webDir, 'index.html'))
  ? 'needs ASTREKON_NATIVE_TOOL, chromium, playwright-core and the built page' : false;

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml',
  '.mjs': 'text/javascript', '.wasm': 'application/wasm' };
let server;
let base;
let browser;
let work;

before(async () => {
  if (skip) return;
  server = createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const root = name.startsWith('/npm/') ? npmDir : webDir;
    const path = resolve(root, `.${root === npmDir ? name.slice(4) : name}`);
    const file = existsSync(path) && statSync(path).isDirectory() ? join(path, 'index.html') : path;
    if (!file.startsWith(root) || !existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'content-type': TYPES[extname(file)] || 'application/octet-stream' });
    res.end(readFileSync(file));
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await playwright.chromium.launch({
    executablePath: chromiumPath,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  work = mkdtempSync(join(tmpdir(), 'astrekon-web-'));
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

// A page that records every console error and uncaught exception, and the files it asks for.
async function openPage(url) {
  const page = await browser.newPage({ viewport: { width: 1200, height: 1600 } });
  const problems = [];
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(String(e)));
  await page.goto(url);
  await page.waitForSelector('body[data-state="chart"]', { timeout: 15000 });
  await page.waitForFunction(() => document.getElementById('wheel-image').complete);
  return { page, problems, requests };
}

// Enters a birth by keyboard and waits for its chart.
async function enter(page, fields) {
  for (const [id, value] of Object.entries(fields)) {
    await page.fill(`#${id}`, '');
    await page.type(`#${id}`, value);
  }
  await page.focus('#lon');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.body.dataset.state !== 'busy');
}

const BIRTH = { date: '1990-05-17', time: '14:30', zone: '+02:00', lat: '48.137', lon: '11.575' };
const BIRTH_ARGS = ['1990-05-17T14:30+02:00', '--at', '48.137,11.575', '--houses', 'placidus'];

test('a birth entered by keyboard gives the native tool\'s table and wheel', { skip }, async () => {
  const { page, problems } = await openPage(base);
  await enter(page, BIRTH);
  assert.equal(await page.getAttribute('body', 'data-state'), 'chart');

  const expected = JSON.parse(execFileSync(native, [...BIRTH_ARGS, '--format', 'json'], { encoding: 'utf8' }));
  const rows = await page.$$eval('#positions tbody tr', (trs) => trs.map((tr) =>
    [...tr.children].map((c) => c.textContent)));
  const bodies = Object.values(expected.bodies);
  assert.equal(rows.length, bodies.length);
  bodies.forEach((b, i) => {
    assert.deepEqual(rows[i].slice(0, 6), [b.name, b.position, b.longitude.toFixed(4), String(b.house),
      b.speed.toFixed(4), b.retrograde ? 'R' : ''], b.name);
  });

  const file = join(work, 'chart.svg');
  execFileSync(native, ['chart', ...BIRTH_ARGS, '--aspects', 'major', '-o', file]);
  const svg = await page.$eval('#download-svg', async (a) => (await fetch(a.href)).text());
  assert.equal(svg, readFileSync(file, 'utf8'));

  // The wheel on the screen: mostly page background, with the ring's ink and coloured aspects.
  const shot = readPng(await page.locator('#wheel-image').screenshot());
  let ink = 0;
  const colours = new Set();
  for (let i = 0; i < shot.pixels.length; i += shot.channels) {
    const [r, g, b] = [shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2]];
    if (r + g + b < 600) ink += 1;
    colours.add((r >> 4) * 256 + (g >> 4) * 16 + (b >> 4));
  }
  const total = shot.pixels.length / shot.channels;
  assert.ok(shot.width > 300 && shot.height > 300, `${shot.width}x${shot.height}`);
  assert.ok(ink > total * 0.02 && ink < total * 0.6, `ink on ${ink} of ${total} pixels`);
  assert.ok(colours.size > 20, `${colours.size} colours`);

  assert.match(page.url(), /date=1990-05-17/);  // the address holds the chart
  await page.waitForSelector('body[data-events="done"]');
  assert.ok(await page.locator('#events tbody tr').count() > 5);
  assert.deepEqual(problems, []);
  await page.close();
});

test('a chart before 1800 loads the other years\' tables, and equals the native tool\'s', { skip }, async () => {
  const { page, problems, requests } = await openPage(base);
  const far = () => requests.filter((url) => url.endsWith('/lib/tables-far.js')).length;
  assert.equal(far(), 0, 'the first chart (1987) needs only the module\'s own tables');
  assert.ok(requests.some((url) => url.endsWith('/lib/astrekon.wasm')), 'served, the page fetches the module');
  assert.ok(!requests.some((url) => url.endsWith('/lib/astrekon-wasm.js')), 'and not its text');
  await enter(page, { ...BIRTH, date: '1750-02-03', zone: '+00:00' });
  assert.equal(await page.getAttribute('body', 'data-state'), 'chart', await page.textContent('#message'));
  assert.equal(far(), 1);
  const expected = JSON.parse(execFileSync(native, ['1750-02-03T14:30+00:00', '--at', '48.137,11.575',
    '--format', 'json'], { encoding: 'utf8' }));
  const rows = await page.$$eval('#positions tbody tr', (trs) => trs.map((tr) =>
    [tr.children[1].textContent, tr.children[2].textContent]));
  // (The page shows a dash where the tool has no value: the asteroids before 1800.)
  assert.deepEqual(rows, Object.values(expected.bodies).map((b) => [b.position ?? '–',
    b.longitude === null ? '–' : b.longitude.toFixed(4)]));
  assert.deepEqual(problems, []);
  await page.close();
});

test('the package in a browser: a moment outside 1800-2200 waits for loadYears()', { skip }, async () => {
  const { page, problems } = await openPage(base);
  const r = await page.evaluate(async () => {
    const ak = await import('/npm/index.mjs');
    const caught = (f) => { try { f(); return null; } catch (e) { return { name: e.name, status: e.status, message: e.message }; } };
    const out = { today: [...ak.positionValues(2460676.5)],
      // The written tables and the houses need none of the other years' corrections.
      asWritten: [...ak.positionValues(2341972.5, true)],
      houses: [...ak.chartValues(2341972.5, 2341972.5, 52.52, 13.405)],
      before: caught(() => ak.positionValues(2341972.5)),
      chartBefore: caught(() => ak.chart('1700-01-01T12:00Z')) };
    await ak.loadYears();
    out.after = [...ak.positionValues(2341972.5)];
    out.chartAfter = ak.chart('1700-01-01T12:00Z').bodies.mercury.longitude;
    return out;
  });
  // The same calls in node, where the package loads every year as it is imported (and equals
  // the native library bit for bit: js/test/bits.test.mjs).
  const ak = await import(`${npmDir}/index.mjs`);
  const message = 'the years before 1800 and from 2200 on are not loaded: await loadYears() first';
  assert.deepEqual(r.before, { name: 'AstrekonError', status: 2, message });
  assert.deepEqual(r.chartBefore, { name: 'AstrekonError', status: 2, message });
  assert.deepEqual(r.today, [...ak.positionValues(2460676.5)]);
  assert.deepEqual(r.asWritten, [...ak.positionValues(2341972.5, true)]);
  assert.deepEqual(r.houses, [...ak.chartValues(2341972.5, 2341972.5, 52.52, 13.405)]);
  assert.deepEqual(r.after, [...ak.positionValues(2341972.5)]);
  assert.equal(r.chartAfter, ak.chart('1700-01-01T12:00Z').bodies.mercury.longitude);
  assert.deepEqual(problems, []);
  await page.close();
});

test('a bad date shows the tool\'s message, and no error reaches the console', { skip }, async () => {
  const { page, problems } = await openPage(base);
  await enter(page, { ...BIRTH, date: '2024-13-45' });
  assert.equal(await page.getAttribute('body', 'data-state'), 'error');
  assert.ok(await page.isVisible('#message'));
  assert.match(await page.textContent('#message'), /month 13 does not exist/);
  assert.deepEqual(problems, []);
  await page.close();
});

test('a place by name brings its coordinates and its zone, as in the native tool', { skip }, async () => {
  const { page, problems } = await openPage(base);
  await enter(page, { date: '1990-05-17', time: '14:30', zone: '', place: 'Berlin', lat: '', lon: '' });
  assert.equal(await page.getAttribute('body', 'data-state'), 'chart', await page.textContent('#message'));
  const expected = JSON.parse(execFileSync(native, ['--at', 'Berlin', '1990-05-17T14:30', '--format', 'json'],
    { encoding: 'utf8' }));
  const rows = await page.$$eval('#positions tbody tr', (trs) => trs.map((tr) => tr.children[1].textContent));
  assert.deepEqual(rows, Object.values(expected.bodies).map((b) => b.position));
  assert.match(await page.textContent('#result-title'), /Europe\/Berlin \(UTC\+02:00\)/);

  await enter(page, { place: 'Springfield' });
  assert.equal(await page.getAttribute('body', 'data-state'), 'error');
  assert.match(await page.textContent('#message'), /names \d+ places[^]*Springfield, US-IL/);
  assert.deepEqual(problems, []);
  await page.close();
});

test('a linked chart opens from the address, from a server and from a file', { skip }, async () => {
  const query = '?date=1987-06-14&time=14:30&zone=Europe%2FBerlin&lat=52.52&lon=13.405&houses=koch';
  for (const url of [`${base}${query}`, `${pathToFileURL(join(webDir, 'index.html')).href}${query}`]) {
    const { page, problems } = await openPage(url);
    const expected = JSON.parse(execFileSync(native, ['1987-06-14T14:30+02:00', '--at', '52.52,13.405',
      '--houses', 'koch', '--format', 'json'], { encoding: 'utf8' }));
    assert.equal(await page.textContent('#positions tbody tr:first-child td:nth-child(2)'),
      expected.bodies.sun.position, url);
    assert.deepEqual(problems, [], url);
    await page.close();
  }
});
