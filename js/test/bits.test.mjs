// The package's numbers against the native library's, bit for bit: the moments and places of
// js_native_dump (built with the native library), every value of positionValues() (positions
// and speeds of the fifteen bodies) and chartValues() (angles and Placidus cusps).
//   ASTREKON_NATIVE_DUMP=build/dev/js/js_native_dump [ASTREKON_BIT_COUNT=100000] \
//     node --test js/test/
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { packageDir } from './package_dir.mjs';

const ak = await import(`${packageDir}/index.mjs`);
const dump = process.env.ASTREKON_NATIVE_DUMP;
const count = Number(process.env.ASTREKON_BIT_COUNT || 100000);

// A double's bits as the native dump writes them.
const scratch = new DataView(new ArrayBuffer(8));
function bits(x) {
  if (Number.isNaN(x)) return 'nan';
  scratch.setFloat64(0, x);
  return scratch.getBigUint64(0).toString(16).padStart(16, '0');
}
function value(hex) {
  scratch.setBigUint64(0, BigInt(`0x${hex}`));
  return scratch.getFloat64(0);
}

test('positions, speeds and houses equal the native library bit for bit', { skip: !dump }, () => {
  const lines = execFileSync(dump, [String(count)], { maxBuffer: 1 << 30 }).toString().split('\n');
  let compared = 0;
  const differing = [];
  for (const line of lines) {
    if (!line.trim()) continue;
    const fields = line.trim().split(' ');
    const [jdTt, jdUt, lat, lon] = fields.slice(0, 4).map(value);
    const ours = [...ak.positionValues(jdTt), ...ak.chartValues(jdUt, jdTt, lat, lon)].map(bits);
    const theirs = fields.slice(4);
    assert.equal(ours.length, theirs.length, 'the same number of values a moment');
    ours.forEach((b, i) => {
      if (b !== theirs[i] && differing.length < 10) differing.push(`moment ${jdTt}: value ${i}: ${b} native ${theirs[i]}`);
    });
    compared += 1;
  }
  assert.equal(compared, count);
  assert.deepEqual(differing, []);
});

// The module as a browser first gets it, without tables-far.bin: the years it holds (1800 to
// 2200, index.mjs's HELD_YEARS) give the native bits; a moment ten years outside them (past
// the two years' margin and Mercury's longest segment of longitude, 4.4 years, in
// data/refitted-planet-segments.tsv) gives not-a-number for Mercury's longitude, whose
// correction is elsewhere, never a value that looks right; once the file is unpacked every
// moment gives the native bits again.
test('the module\'s own years equal native before the other years are loaded', { skip: !dump }, async () => {
  const { readFileSync } = await import('node:fs');
  const { createRequire } = await import('node:module');
  const core = await createRequire(import.meta.url)(`${packageDir}/core.cjs`)({
    wasmBinary: readFileSync(`${packageDir}/core.wasm`), print() {}, printErr() {} });
  const lines = execFileSync(dump, ['20000'], { maxBuffer: 1 << 28 }).toString().trim().split('\n');
  const moments = lines.map((line) => line.trim().split(' ')).map((f) => ({ jdTt: value(f[0]), native: f.slice(4, 94) }));
  const [heldFrom, heldTo] = [2378496.5, 2524593.5];  // 1800-01-01 and 2200-01-01
  let held = 0;
  let outside = 0;
  for (const m of moments) {
    const ours = [...core.positions(m.jdTt, false)].map(bits);
    if (m.jdTt >= heldFrom && m.jdTt < heldTo) {
      assert.deepEqual(ours, m.native, `moment ${m.jdTt}`);
      held += 1;
    } else if (m.jdTt < heldFrom - 3652.5 || m.jdTt >= heldTo + 3652.5) {
      assert.equal(ours[12], 'nan', `Mercury's longitude at ${m.jdTt} before the file`);
      outside += 1;
    }
  }
  assert.ok(held > 100 && outside > 100, `${held} moments held, ${outside} outside`);
  core.unpackTables(readFileSync(`${packageDir}/tables-far.bin`));
  for (const m of moments) assert.deepEqual([...core.positions(m.jdTt, false)].map(bits), m.native, `moment ${m.jdTt}`);
});
