// astrekon for JavaScript: the library compiled to WebAssembly, with the numbers and the text of
// the native astrekon tool.
//
// The module is loaded once, when this file is imported (so every call below is synchronous).
// Positions come from the library's own calls as doubles; charts, aspects, events, transits,
// returns and the wheel are the astrekon tool's own output (its JSON, parsed, and its SVG),
// computed inside the module, so they equal the native tool's byte for byte.  Every moment is
// a Date, an ISO 8601 text as the tool takes it, or {jdUt} / {jdTt} (Julian days in UT or TT).
// Failures throw AstrekonError with the tool's message.

const isNode = typeof process === 'object' && process !== null &&
  typeof process.versions === 'object' && typeof process.versions.node === 'string';

let readFileSync = null;  // node's, in node

async function loadCore() {
  const wasmUrl = new URL('./core.wasm', import.meta.url);
  if (isNode) {
    const { createRequire } = await import('node:module');
    ({ readFileSync } = await import('node:fs'));
    const factory = createRequire(import.meta.url)('./core.cjs');
    return { factory, settings: { wasmBinary: readFileSync(wasmUrl) } };
  }
  const { default: factory } = await import('./core.mjs');
  return { factory, settings: { locateFile: () => wasmUrl.href } };
}

// What the tool writes while it runs: collected by the current call, then taken.
let stdout = [];
let stderr = [];
const { factory, settings } = await loadCore();
const core = await factory({
  ...settings,
  // The tool's exit status is the call's result, never the host process's.
  quit: (status, toThrow) => { throw toThrow; },
  print: (line) => stdout.push(line),
  printErr: (line) => stderr.push(line),
});

/** A failure of a call: a bad argument (status 2) or a value that could not be computed (1). */
export class AstrekonError extends Error {
  constructor(message, status) {
    super(message);
    this.name = 'AstrekonError';
    this.status = status;
  }
}

// The years the module holds from its first download, as Julian days (TT): 1800-01-01 to
// 2200-01-01 (js/tools/assemble.mjs keeps these rows of the corrections in core.wasm).  The
// corrections of the years before and after are in tables-far.bin: node reads it as the package
// is imported; a browser by loadYears(), and until then a call for a moment outside these years
// throws AstrekonError (status 2) that says so.
const HELD_YEARS = [2378496.5, 2524593.5];
let allYears = false;
function installYears(bytes) {
  core.unpackTables(new Uint8Array(bytes));
  allYears = true;
}
if (isNode) installYears(readFileSync(new URL('./tables-far.bin', import.meta.url)));

/**
 * Loads the corrections of the years before 1800 and from 2200 on (296 KB gzipped) into the module,
 * once.  Node does it as the package is imported; in a browser, await it before asking for a
 * moment outside 1800 to 2200.
 */
export async function loadYears() {
  if (allYears) return;
  const r = await fetch(new URL('./tables-far.bin', import.meta.url));
  if (!r.ok) throw new AstrekonError(`cannot load tables-far.bin: ${r.status}`, 1);
  installYears(await r.arrayBuffer());
}

// A moment's Julian day (TT) near enough for heldYears (the module holds two years more either
// side): a text's by its year, so that a local time needs no zone here; NaN where it is not
// read here (the tool then gives its own message).
function roughDay(moment) {
  if (typeof moment === 'string') {
    const year = /^\s*([+-]?\d{4,})/.exec(moment);
    return year ? 2451545.0 + (Number(year[1]) - 1999.5) * 365.25 : NaN;  // its middle
  }
  try {
    return julianDays(moment).jdTt;
  } catch {
    return NaN;
  }
}

// Refuses a moment (Julian day, TT) outside the years held while the others are not loaded.
// (The written tables and the houses need none of these corrections: they are not refused.)
function heldYears(jdTt) {
  if (allYears || !Number.isFinite(jdTt) || (jdTt >= HELD_YEARS[0] && jdTt < HELD_YEARS[1])) return;
  throw new AstrekonError('the years before 1800 and from 2200 on are not loaded: ' +
    'await loadYears() first', 2);
}

/** The library's version, "major.minor.patch". */
export function version() {
  return core.version();
}

/** The names of the house systems and of the ayanamsas, as the options take them. */
export function houseSystems() {
  return core.houseSystems();
}
export function ayanamsas() {
  return core.ayanamsas();
}

// The atlas (places.bin) and the zone files (zones.bin) written into the module's file system.
let atlasLoaded = false;
function installAtlas(places, zones) {
  if (!core.installAtlas(places, zones)) throw new AstrekonError('the zone files are not readable', 1);
  atlasLoaded = true;
}

/**
 * Loads the atlas of places and the zone files (about 5 MB) into the module, once: places by
 * name (chart(moment, 'Berlin'), place()) and zone names (--tz) need them.  In node every call
 * loads them by itself when first needed; in a browser, await this first.
 */
export async function loadAtlas() {
  if (atlasLoaded) return;
  if (isNode) {
    installAtlas(readFileSync(new URL('./places.bin', import.meta.url)),
      readFileSync(new URL('./zones.bin', import.meta.url)));
    return;
  }
  const bytes = await Promise.all(['places.bin', 'zones.bin'].map(async (name) => {
    const r = await fetch(new URL(`./${name}`, import.meta.url));
    if (!r.ok) throw new AstrekonError(`cannot load the atlas's ${name}`, 1);
    return new Uint8Array(await r.arrayBuffer());
  }));
  installAtlas(...bytes);
}

/**
 * The place a name means, as the tool reads --at NAME ("Berlin", "Paris, FR",
 * "Springfield, US-IL"): {name, latitude, longitude, zone}.  An ambiguous or unknown name
 * throws AstrekonError with the tool's message (and, for an ambiguous one, its candidates).
 */
export async function place(name) {
  if (typeof name !== 'string') throw new TypeError('a place name is a string');
  await loadAtlas();
  const r = json(['--at', name, '--bodies', 'sun', '2000-01-01T00:00Z']);
  return { name: r.place.name, latitude: r.place.latitude, longitude: r.place.longitude,
    zone: r.zone };
}

/**
 * Runs the astrekon tool inside the module with the given arguments (as on its command line,
 * without the program's name) and returns its exit status and what it wrote.  Files it writes
 * (-o) live in the module's memory only.  The module's tool leaves out --batch (it has no
 * standard input) and graph, which exit with status 2 and a message.
 */
export function tool(args) {
  if (!Array.isArray(args) || args.some((a) => typeof a !== 'string')) {
    throw new TypeError('tool takes an array of strings');
  }
  if (isNode && !atlasLoaded) installAtlas(readFileSync(new URL('./places.bin', import.meta.url)),
    readFileSync(new URL('./zones.bin', import.meta.url)));
  stdout = [];
  stderr = [];
  const status = core.runTool(args);
  // A moment outside the years held, before loadYears(): the module's series have no value there.
  if (status !== 0 && !allYears && stderr.some((l) => l.includes('beyond what the series give'))) {
    stderr.push('astrekon: the years before 1800 and from 2200 on are not loaded: await loadYears() first');
  }
  const text = (lines) => (lines.length ? lines.join('\n') + '\n' : '');
  return { status, stdout: text(stdout), stderr: text(stderr) };
}

// The tool's output of a call that must succeed: stdout, or AstrekonError with its message.
function run(args) {
  const r = tool(args);
  if (r.status !== 0) {
    const lines = r.stderr.split('\n').filter((l) => l.length > 0);
    const first = lines[0] || `astrekon exited with ${r.status}`;
    // The first line is the message; lines after it list candidates (an ambiguous place).
    const message = [first.replace(/^astrekon: /, '').replace(/ \(see astrekon --help\)$/, ''),
      ...lines.slice(1)].join('\n');
    throw new AstrekonError(message, r.status);
  }
  return r.stdout;
}

function json(args) {
  return JSON.parse(run([...args, '--format', 'json']));
}

// A moment as the tool's arguments (refused outside the years held until all are loaded).
function momentArgs(moment) {
  if (!allYears) heldYears(roughDay(moment));
  if (moment instanceof Date) {
    if (Number.isNaN(moment.getTime())) throw new AstrekonError('invalid Date', 2);
    const iso = moment.toISOString();  // 2024-03-20T03:06:00.000Z
    return [iso.endsWith('.000Z') ? iso.slice(0, -5) + 'Z' : iso];
  }
  if (typeof moment === 'string') return [moment];
  if (moment && typeof moment === 'object') {
    if (typeof moment.jdUt === 'number') return ['--jd', String(moment.jdUt)];
    if (typeof moment.jdTt === 'number') return ['--tt', '--jd', String(moment.jdTt)];
  }
  throw new TypeError('a moment is a Date, an ISO 8601 text, {jdUt} or {jdTt}');
}

// The same moment, kept as a separate argument list for the options that take a moment.
function momentText(moment, option) {
  const args = momentArgs(moment);
  if (args.length !== 1) {
    throw new TypeError(`${option} takes a Date or an ISO 8601 text`);
  }
  return args[0];
}

// A place as the tool's --at.
function placeArgs(place) {
  if (place === undefined || place === null) return [];
  if (typeof place === 'string') return ['--at', place];
  if (typeof place === 'object' && typeof place.lat === 'number' && typeof place.lon === 'number') {
    return ['--at', `${place.lat},${place.lon}`];
  }
  throw new TypeError('a place is {lat, lon} (degrees, north and east positive) or a name');
}

// The options every call shares: the zodiac, the bodies, the ephemeris.
function commonArgs(options = {}) {
  const args = [];
  if (options.bodies) args.push('--bodies', [].concat(options.bodies).join(','));
  if (options.zodiac && options.zodiac !== 'tropical') args.push('--sidereal', options.zodiac);
  if (options.houses) args.push('--houses', options.houses);
  if (options.aspects) args.push('--aspects', [].concat(options.aspects).join(','));
  if (options.orb !== undefined) args.push('--orb', String(options.orb));
  if (options.asWritten) args.push('--as-written');
  return args;
}

const BODY_NAMES = ['sun', 'moon', 'mercury', 'venus', 'mars', 'jupiter', 'saturn', 'uranus',
  'neptune', 'pluto', 'chiron', 'ceres', 'pallas', 'juno', 'vesta'];
const SIGNS = ['Ari', 'Tau', 'Gem', 'Can', 'Leo', 'Vir', 'Lib', 'Sco', 'Sag', 'Cap', 'Aqu', 'Pis'];

// Julian days (UT and TT) of a moment.
function julianDays(moment) {
  if (moment instanceof Date) {
    const jdUt = moment.getTime() / 86400000 + 2440587.5;
    if (!Number.isFinite(jdUt)) throw new AstrekonError('invalid Date', 2);
    return { jdUt, jdTt: core.ttOfUt(jdUt) };
  }
  if (moment && typeof moment === 'object') {
    if (typeof moment.jdTt === 'number') return { jdUt: null, jdTt: moment.jdTt };
    if (typeof moment.jdUt === 'number') return { jdUt: moment.jdUt, jdTt: core.ttOfUt(moment.jdUt) };
  }
  if (typeof moment === 'string') {
    const r = json([moment, '--bodies', 'sun']);
    return { jdUt: r.jd_ut, jdTt: r.jd_tt };
  }
  throw new TypeError('a moment is a Date, an ISO 8601 text, {jdUt} or {jdTt}');
}

/**
 * The positions of the fifteen bodies at a moment, from the library's calls: for each body its
 * apparent geocentric ecliptic longitude (degrees 0..360), latitude (degrees), distance (AU),
 * right ascension and declination (degrees), speed in longitude (degrees a day), sign and
 * retrograde flag.  options.asWritten takes the written tables (the C functions' values).
 */
export function positions(moment, options = {}) {
  const { jdUt, jdTt } = julianDays(moment);
  if (!options.asWritten) heldYears(jdTt);
  const v = core.positions(jdTt, Boolean(options.asWritten));
  const bodies = {};
  BODY_NAMES.forEach((name, i) => {
    const k = i * 6;
    const longitude = v[k];
    bodies[name] = {
      longitude,
      latitude: v[k + 1],
      distance: v[k + 2],
      rightAscension: v[k + 3],
      declination: v[k + 4],
      speed: v[k + 5],
      sign: Number.isFinite(longitude) ? SIGNS[(((Math.floor(longitude / 30) % 12) + 12) % 12)] : null,
      retrograde: v[k + 5] < 0,
    };
  });
  return { jdUt, jdTt, bodies };
}

/** The raw values of positions(): a Float64Array of 15 x 6 numbers (see positions). */
export function positionValues(jdTt, asWritten = false) {
  if (!asWritten) heldYears(jdTt);
  return core.positions(jdTt, asWritten);
}

/**
 * The raw values of a chart's houses: a Float64Array of status (0 ok, 1 no houses, 2 pole,
 * 3 invalid), ARMC, obliquity, ascendant, midheaven, vertex, east point (degrees), then the
 * twelve cusps (NaN where the chart has no value).
 */
export function chartValues(jdUt, jdTt, lat, lon, houses = 'placidus') {
  return core.chart(jdUt, jdTt, lat, lon, houses);
}

/**
 * The chart of a moment at a place: the tool's JSON record (bodies with signs, houses, speeds
 * and retrograde flags; the angles, the cusps, sidereal time).  options: houses (a system's
 * name, default placidus), zodiac ('tropical' or an ayanamsa's name), bodies.
 */
export function chart(moment, place, options = {}) {
  return json([...momentArgs(moment), ...placeArgs(place), ...commonArgs(options)]);
}

/** The aspects among the bodies at a moment (with a place, the angles too): the tool's JSON. */
export function aspects(moment, options = {}) {
  const { houses, ...rest } = options;  // aspects take no house system
  return json(['aspects', ...momentArgs(moment), ...placeArgs(options.place), ...commonArgs(rest)]);
}

// A span of time's options.
function spanArgs(options) {
  if (options.from === undefined || options.to === undefined) {
    throw new TypeError('from and to are required');
  }
  return ['--from', momentText(options.from, 'from'), '--to', momentText(options.to, 'to')];
}

/** The ingresses, stations, nodes and phases between options.from and options.to. */
export function events(options) {
  return json(['events', ...spanArgs(options), ...commonArgs(options)]);
}

/** The transits of options.bodies to the natal chart of options.natal (with options.place). */
export function transits(options) {
  return json(['transits', '--natal', momentText(options.natal, 'natal'), ...spanArgs(options),
    ...placeArgs(options.place), ...commonArgs(options)]);
}

/** The returns of options.body to its natal longitude between options.from and options.to. */
export function returns(options) {
  if (!options.body) throw new TypeError('body is required');
  return json(['return', '--natal', momentText(options.natal, 'natal'), '--body', options.body,
    ...spanArgs(options), ...placeArgs(options.place), ...commonArgs(options)]);
}

/**
 * The chart wheel as an SVG document, exactly as `astrekon chart` draws it.  options: place,
 * houses, zodiac, aspects, orb, transits (a second moment in a ring outside).
 */
export function wheelSvg(moment, options = {}) {
  const file = '/tmp/astrekon-wheel.svg';
  const args = ['chart', ...momentArgs(moment), ...placeArgs(options.place), ...commonArgs(options)];
  if (options.transits !== undefined) args.push('--transits', momentText(options.transits, 'transits'));
  run([...args, '-o', file]);
  return core.takeFile(file);
}
