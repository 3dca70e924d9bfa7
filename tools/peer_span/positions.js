#!/usr/bin/env node
// astronomy-engine 2.1.19's apparent geocentric ecliptic longitude and latitude of date and
// declination of date, in degrees, of the bodies named, at the TT Julian days read one a line
// from standard input.  Prints one line a moment: the Julian day, then longitude, latitude and
// declination of each body in turn.
// Used by tools/reference_span.py.
//
//   npm install --prefix tools/peer_span astronomy-engine@2.1.19   (once; not committed)
//   printf '2451545\n' | node tools/peer_span/positions.js sun,moon,pluto
//
// Every body, the Sun and the Moon included, goes through GeoVector with aberration corrected
// (light time too), then Ecliptic (the true ecliptic and equinox of date, nutation included)
// and, for the declination, the rotation to the true equator and equinox of date.
'use strict';
const path = require('path');
const readline = require('readline');
const Astronomy = require(path.join(__dirname, 'node_modules', 'astronomy-engine'));

const bodies = (process.argv[2] || '').split(',').filter((b) => b);
if (bodies.length === 0) {
  console.error('usage: positions.js BODY[,BODY...] < julian-days');
  process.exit(2);
}
const names = bodies.map((b) => b[0].toUpperCase() + b.slice(1));
for (const n of names) {
  if (!(n in Astronomy.Body)) {
    console.error('positions.js: unknown body ' + n);
    process.exit(2);
  }
}
const out = [];
readline.createInterface({ input: process.stdin }).on('line', (line) => {
  if (!line.trim()) return;
  const jd = Number(line);
  const time = Astronomy.AstroTime.FromTerrestrialTime(jd - 2451545.0);
  const fields = [line.trim()];
  for (const n of names) {
    const vector = Astronomy.GeoVector(Astronomy.Body[n], time, true);
    const e = Astronomy.Ecliptic(vector);
    const q = Astronomy.EquatorFromVector(Astronomy.RotateVector(Astronomy.Rotation_EQJ_EQD(time), vector));
    fields.push(e.elon.toFixed(9), e.elat.toFixed(9), q.dec.toFixed(9));
  }
  out.push(fields.join(' '));
}).on('close', () => { process.stdout.write(out.join('\n') + '\n'); });
