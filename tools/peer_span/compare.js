#!/usr/bin/env node
// The engine's apparent longitudes against astronomy-engine's over many millennia: the largest
// difference of each body per millennium, from which the span of years the tool stands behind
// is chosen (docs/epoch-span.md).
//
//   npm install --prefix tools/peer_span astronomy-engine@2.1.19   (once; not committed)
//   node tools/peer_span/compare.js build/dev/bin/astrekon > docs/epoch-span.tsv
//
// Both sides are given the same moments in TT (the tool with --tt and --any-epoch, in its
// default ephemeris; astronomy-engine through
// AstroTime.FromTerrestrialTime), so Delta T plays no part.  The engine's longitudes are the
// apparent geocentric ecliptic longitudes of date, as astronomy-engine gives them with
// SunPosition, EclipticGeoMoon, and Ecliptic(GeoVector(body, t, true)) (light time and
// aberration corrected, nutation included).  The moments run every 1000.37 days (so that
// they fall at every phase of every orbit) from the first to the last year given (Pluto's
// every 50,018.5 days).
'use strict';
const { execFileSync } = require('child_process');
const path = require('path');
const Astronomy = require(path.join(__dirname, 'node_modules', 'astronomy-engine'));

const tool = process.argv[2];
const firstYear = Number(process.argv[3] || -10000);
const lastYear = Number(process.argv[4] || 14000);
if (!tool) {
  console.error('usage: compare.js ASTREKON [FIRST_YEAR LAST_YEAR]');
  process.exit(2);
}
const bodies = ['sun', 'moon', 'mercury', 'venus', 'mars', 'jupiter', 'saturn', 'uranus',
  'neptune', 'pluto'];
const peerName = { sun: 'Sun', moon: 'Moon', mercury: 'Mercury', venus: 'Venus', mars: 'Mars',
  jupiter: 'Jupiter', saturn: 'Saturn', uranus: 'Uranus', neptune: 'Neptune', pluto: 'Pluto' };

const isoYear = (y) => (y < 0 ? '-' : '') + String(Math.abs(y)).padStart(4, '0') + '-01-01';
const csv = execFileSync(tool, ['--tt', '--any-epoch', '--from', isoYear(firstYear), '--to',
  isoYear(lastYear), '--step', '1000.37d', '--format', 'csv', '--bodies', bodies.join(',')],
{ maxBuffer: 1 << 30 }).toString();
const lines = csv.trim().split('\n');
const header = lines[0].split(',');
const column = (name) => header.indexOf(name);

function peerLongitude(body, time) {
  if (body === 'sun') return Astronomy.SunPosition(time).elon;
  if (body === 'moon') return Astronomy.EclipticGeoMoon(time).lon;
  return Astronomy.Ecliptic(Astronomy.GeoVector(Astronomy.Body[peerName[body]], time, true)).elon;
}
const wrapped = (d) => ((d % 360) + 540) % 360 - 180;

// The largest |difference| per body, in degrees, for each millennium (by the year of the TT
// moment, from its ISO text).
const worst = new Map();
for (const [index, line] of lines.slice(1).entries()) {
  const f = line.split(',');
  const year = Number(f[0].match(/^([+-]?\d+)-/)[1]);
  const millennium = Math.floor(year / 1000) * 1000;
  const time = Astronomy.AstroTime.FromTerrestrialTime(Number(f[column('jd_tt')]) - 2451545.0);
  if (!worst.has(millennium)) worst.set(millennium, Object.fromEntries(bodies.map((b) => [b, 0])));
  const row = worst.get(millennium);
  for (const body of bodies) {
    // astronomy-engine integrates Pluto's motion from its nearest tabulated state, which takes
    // up to seconds a moment far from the present: Pluto is compared at every 50th moment.
    if (body === 'pluto' && index % 50 !== 0) continue;
    const ours = Number(f[column(body + '_longitude')]);
    const d = Math.abs(wrapped(ours - peerLongitude(body, time)));
    row[body] = Math.max(row[body], Number.isFinite(d) ? d : Infinity);
  }
}
console.log('# The largest difference, in degrees, of the engine\'s apparent longitude from');
console.log('# astronomy-engine 2.1.19\'s, per millennium of TT years, at moments every 1000.37 days');
console.log('# (Pluto every 50018.5 days).');
console.log('# Made by tools/peer_span/compare.js ' + firstYear + ' ' + lastYear + '.');
console.log(['from_year', 'to_year', ...bodies].join('\t'));
for (const [m, row] of [...worst.entries()].sort((a, b) => a[0] - b[0])) {
  console.log([m, m + 999, ...bodies.map((b) => row[b].toFixed(4))].join('\t'));
}
