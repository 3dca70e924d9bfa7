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
