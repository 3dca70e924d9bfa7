// The package's speed and size, beside the native library's (a benchmark: it prints, it does not
// judge).  Run after `cmake --workflow --preset wasm` and the dev build:
//   node js/bench/bench.mjs [build/dev/bench/calc_bench]
// Prints: the gzipped size of the module and its glue, and of the other years' tables that a
// browser loads only when asked (loadYears()); microseconds per call of positionValues
// (15 bodies with their speeds) and of chartValues (angles and Placidus cusps), on consecutive
// days; and microseconds per chart through the tool's JSON (chart()).
import { gzipSync } from 'node:zlib';
import { readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { packageDir } from '../test/package_dir.mjs';

const ak = await import(`${packageDir}/index.mjs`);
const size = (f) => gzipSync(readFileSync(`${packageDir}/${f}`), { level: 9 }).length;
console.log(`module + glue, gzipped: ${((size('core.wasm') + size('core.cjs')) / 1024).toFixed(1)} KB` +
  ` (core.wasm ${(size('core.wasm') / 1024).toFixed(1)} KB, core.cjs ${(size('core.cjs') / 1024).toFixed(1)} KB):` +
  ' the first download, which a chart of 1800 to 2200 needs');
console.log(`the years before 1800 and from 2200 on (tables-far.bin, read by loadYears()), gzipped: ` +
  `${(size('tables-far.bin') / 1024).toFixed(1)} KB`);

// The native library's time for the same calls, when its program is given.
const native = {};
if (process.argv[2]) {
  for (const line of execFileSync(process.argv[2], ['--bench', '20000'], { encoding: 'utf8' }).split('\n')) {
    const [name, us] = line.split(' ');
    if (us) native[name] = Number(us);
  }
}

function perCall(name, n, f, nativeName) {
  for (let i = 0; i < n / 10; i += 1) f(i);  // warm up
  const t0 = performance.now();
  for (let i = 0; i < n; i += 1) f(i);
  const us = ((performance.now() - t0) * 1000) / n;
  const beside = native[nativeName] ? ` (native ${native[nativeName].toFixed(2)} us, ${(us / native[nativeName]).toFixed(2)}x)` : '';
  console.log(`${name}: ${us.toFixed(2)} us a call${beside}`);
}
const jd = 2460676.5;
perCall('positionValues (15 bodies and speeds)', 20000, (i) => ak.positionValues(jd + i), 'positions');
perCall('chartValues (Placidus)', 200000, (i) => ak.chartValues(jd + i, jd + i + 0.0008, 52.52, 13.405), 'chart');
perCall('chart() through the tool\'s JSON', 500, (i) => ak.chart({ jdUt: jd + i }, { lat: 52.52, lon: 13.405 }));
