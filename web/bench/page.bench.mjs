// The package and the page in Chromium (a benchmark: it prints, it does not judge).
//   NODE_PATH=<a folder holding playwright-core> node web/bench/page.bench.mjs [build/wasm]
// Prints: milliseconds from the page's navigation to its first chart shown (median of 5 loads
// from 127.0.0.1) and the gzipped size of the files it read for it, and microseconds a call of positionValues and chartValues in a page (the
// module on the main thread), as js/bench/bench.mjs measures them in node.
import { createServer } from 'node:http';
import { readFileSync, existsSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';
import { extname, join, relative, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

const build = resolve(process.argv[2] || 'build/wasm');
const { chromium } = createRequire(import.meta.url)('playwright-core');
const browserPath = process.env.ASTREKON_CHROMIUM ||
  spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).stdout.trim();
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.cjs': 'text/javascript' };
const bench = `<!doctype html><script type="module">
  const ak = await import('/npm/index.mjs');
  await ak.loadYears();  // the chart calls below run on to the year 2200 and past it
  const time = (n, f) => { for (let i = 0; i < n / 10; i++) f(i); const t0 = performance.now();
    for (let i = 0; i < n; i++) f(i); return (performance.now() - t0) * 1000 / n; };
  const jd = 2460676.5;
  window.result = { positions: time(20000, (i) => ak.positionValues(jd + i)),
    chart: time(100000, (i) => ak.chartValues(jd + i, jd + i + 0.0008, 52.52, 13.405)) };
</script>`;
const server = createServer((req, res) => {
  const url = new URL(req.url, 'http://x').pathname;
  if (url === '/bench.html') return res.writeHead(200, { 'content-type': 'text/html' }).end(bench);
  let file = join(build, url);
  if (existsSync(file) && statSync(file).isDirectory()) file = join(file, 'index.html');
  if (!existsSync(file)) return res.writeHead(404).end();
  res.writeHead(200, { 'content-type': TYPES[extname(file)] || 'application/octet-stream' });
  res.end(readFileSync(file));
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({ executablePath: browserPath,
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-sync'] });
const loads = [];
const asked = new Set();  // the files the page reads for its first chart
for (let i = 0; i < 5; i += 1) {
  const page = await browser.newPage();
  page.on('request', (r) => asked.add(new URL(r.url()).pathname));
  await page.goto(`${base}/web/`);
  await page.waitForSelector('body[data-state="chart"]');
  loads.push(await page.evaluate(() => performance.getEntriesByName('astrekon-chart')[0].startTime));
  await page.close();
}
loads.sort((a, b) => a - b);
console.log(`first chart shown: ${loads[2].toFixed(0)} ms after navigation (median of 5)`);
const files = [...asked].map((path) => join(build, path.endsWith('/') ? `${path}index.html` : path))
  .filter((file) => existsSync(file)).sort();
const gzipped = files.reduce((sum, file) => sum + gzipSync(readFileSync(file), { level: 9 }).length, 0);
console.log(`what the page reads for it, gzipped: ${(gzipped / 1024).toFixed(1)} KB ` +
  `(${files.map((file) => relative(build, file)).join(', ')})`);
const page = await browser.newPage();
await page.goto(`${base}/bench.html`);
await page.waitForFunction(() => window.result, null, { timeout: 60000 });
const r = await page.evaluate(() => window.result);
console.log(`in Chromium: positionValues ${r.positions.toFixed(2)} us a call, chartValues ${r.chart.toFixed(2)} us a call`);
await browser.close();
server.close();
