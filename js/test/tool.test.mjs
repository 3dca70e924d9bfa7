// The package's text against the native tool's, byte for byte: the JSON (and CSV) of charts,
// positions, ranges, events, aspects, transits and returns, the wheel's SVG, and the messages
// and exit statuses of bad input, for the same arguments.
//   ASTREKON_NATIVE_TOOL=build/dev/bin/astrekon node --test js/test/
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { packageDir } from './package_dir.mjs';

const ak = await import(`${packageDir}/index.mjs`);
const native = process.env.ASTREKON_NATIVE_TOOL;

function nativeRun(args) {
  const r = spawnSync(native, args, { encoding: 'utf8', maxBuffer: 1 << 28 });
  return { status: r.status, stdout: r.stdout, stderr: r.stderr };
}

// Each case: what it guards, and the arguments.  The module reads the zone files it carries,
// copies of the system's that the native tool reads.
const cases = [
  ['a birth chart at a place, local time by its offset',
    ['1987-06-14T14:30+02:00', '--at', '52.52,13.405', '--format', 'json']],
  ['the Sun at the equinox, longitudes near 0',
    ['2024-03-20T03:06Z', '--format', 'json']],
  ['Koch houses in the south, a sidereal zodiac',
    ['2000-01-01T12:00Z', '--at', '-33.87,151.21', '--houses', 'koch', '--sidereal', 'lahiri',
      '--format', 'json']],
  ['an eighteenth-century chart in whole signs, seconds',
    ['1769-08-15T10:55Z', '--at', '41.92,8.74', '--houses', 'whole-sign', '--precision',
      'seconds', '--format', 'json']],
  ['the written tables', ['1950-06-01T00:00Z', '--as-written', '--format', 'json']],
  ['a daily range as CSV', ['--from', '2024-01-01', '--to', '2024-02-15', '--step', '1d',
    '--format', 'csv']],
  ['a year of every event', ['events', '--from', '2024-01-01', '--to', '2024-12-31',
    '--format', 'json']],
  ['the inner planets\' events of 1900', ['events', '--from', '1900-01-01', '--to', '1901-01-01',
    '--bodies', 'mercury,venus,mars', '--format', 'json']],
  ['the aspects of a chart with its angles', ['aspects', '2024-03-20T03:06Z', '--at',
    '52.52,13.405', '--aspects', 'all', '--format', 'json']],
  ['a year of transits', ['transits', '--natal', '1990-05-17T14:30Z', '--from', '2024-01-01',
    '--to', '2025-01-01', '--bodies', 'jupiter,saturn,mars', '--format', 'json']],
  ['solar returns with their charts', ['return', '--natal', '1990-05-17T14:30Z', '--body', 'sun',
    '--from', '2024-01-01', '--to', '2026-01-01', '--at', '52.52,13.405', '--format', 'json']],
  ['the table as a person reads it', ['1987-06-14T14:30+02:00', '--at', '52.52,13.405']],
  ['a place by name, its local time in its zone', ['--at', 'Berlin', '1987-06-14T14:30', '--format',
    'json']],
  ['a zone\'s summer time after 2037', ['--tz', 'America/New_York', '2100-07-01T12:00']],
  ['the places of a name', ['places', 'springfield', '--format', 'json']],
  ['an ambiguous place, its candidates listed', ['--at', 'Springfield', '2024-01-01']],
  ['a month that does not exist', ['2024-13-01']],
  ['an unknown body', ['--bodies', 'mrs', '2024-01-01']],
  ['events without an end', ['events', '--from', '2024-01-01']],
  ['a latitude beyond the pole', ['--at', '91,0', '2024-01-01']],
];

for (const [what, args] of cases) {
  test(`the tool's text: ${what}`, { skip: !native }, () => {
    assert.deepEqual(ak.tool(args), nativeRun(args));
  });
}

test('the wheel equals the native tool\'s SVG', { skip: !native }, () => {
  const dir = mkdtempSync(join(tmpdir(), 'astrekon-js-'));
  try {
    const file = join(dir, 'chart.svg');
    const args = ['1987-06-14T14:30+02:00', '--at', '52.52,13.405', '--aspects', 'major'];
    const r = nativeRun(['chart', ...args, '-o', file]);
    assert.equal(r.status, 0, r.stderr);
    const svg = ak.wheelSvg('1987-06-14T14:30+02:00', { place: { lat: 52.52, lon: 13.405 },
      aspects: 'major' });
    assert.equal(svg, readFileSync(file, 'utf8'));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('failures throw the tool\'s message with its status', () => {
  assert.throws(() => ak.chart('2024-13-01', { lat: 0, lon: 0 }), (e) => e instanceof ak.AstrekonError &&
    e.status === 2 && /month 13 does not exist/.test(e.message) && !e.message.startsWith('astrekon:'));
  assert.throws(() => ak.events({ from: '2024-01-01' }), TypeError);
  assert.throws(() => ak.positions({}), TypeError);
});

test('positions hold the fields a chart shows', () => {
  // 2024-03-20T03:06Z is a minute after the March equinox of 2024 (03:06 UT, the almanacs'
  // moment): the Sun's longitude is within a thousandth of a degree of 0 or 360.
  const p = ak.positions(new Date('2024-03-20T03:06:00Z'));
  const sun = p.bodies.sun;
  assert.ok(Math.min(sun.longitude, 360 - sun.longitude) < 0.02, String(sun.longitude));
  assert.ok(['Ari', 'Pis'].includes(sun.sign));
  assert.equal(Object.keys(p.bodies).length, 15);
  for (const b of Object.values(p.bodies)) assert.equal(b.retrograde, b.speed < 0);
});

test('what the module\'s tool leaves out is refused on one line, without waiting for input', () => {
  // js/src/tool_subset.cpp: --batch (also as "-") would read the host's standard input.
  for (const args of [['--batch'], ['-'],
    ['graph', '--from', '2024-01-01', '--to', '2024-02-01', '-o', '/tmp/graph.svg']]) {
    const r = ak.tool(args);
    assert.equal(r.status, 2, args.join(' '));
    assert.equal(r.stdout, '');
    assert.match(r.stderr, /^astrekon: [^\n]* is not in the WebAssembly build[^\n]*\n$/);
  }
});
