// The chart page: a form, and the astrekon tool running in a Web Worker (the WebAssembly module
// of the npm package), whose JSON and SVG the page shows.  The worker is made from the module's
// glue that lib/astrekon-core.js holds as data, and its bytes (lib/astrekon.wasm, or as text
// for a page opened as a file), so the page works from a server and from a file alike and
// loads nothing from elsewhere.  The page's address holds the chart's fields.
'use strict';

// ---------------------------------------------------------------------------------------------
// The worker: runs the tool's main for each request and answers with what it wrote.

function workerMain() {
  let core = null;
  let out = [];
  let err = [];
  const text = (lines) => (lines.length ? lines.join('\n') + '\n' : '');
  const decode = (base64) => {
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i += 1) bytes[i] = text.charCodeAt(i);
    return bytes;
  };
  self.onmessage = async (event) => {
    const request = event.data;
    if (request.type === 'init') {
      core = await createAstrekonCore({
        // The module comes compiled from the page (see startWorker).
        instantiateWasm: (imports, receive) => {
          WebAssembly.instantiate(request.module, imports).then((i) => receive(i, request.module));
          return {};
        },
        print: (line) => out.push(line),
        printErr: (line) => err.push(line),
        quit: (status, toThrow) => { throw toThrow; },
      });
      self.postMessage({ type: 'ready', version: core.version(),
        houseSystems: core.houseSystems(), ayanamsas: core.ayanamsas() });
      return;
    }
    if (request.type === 'years') {
      core.unpackTables(decode(request.far));
      self.postMessage({ type: 'result', id: request.id, status: 0, stdout: '', stderr: '', file: null });
      return;
    }
    if (request.type === 'atlas') {
      core.installAtlas(decode(request.places), decode(request.zones));
      self.postMessage({ type: 'result', id: request.id, status: 0, stdout: '', stderr: '', file: null });
      return;
    }
    out = [];
    err = [];
    let status;
    try {
      status = core.runTool(request.args);
    } catch (e) {
      status = 1;
      if (!err.length) err.push(`astrekon: ${e}`);
    }
    const file = status === 0 && request.file ? core.takeFile(request.file) : null;
    self.postMessage({ type: 'result', id: request.id, status, stdout: text(out),
      stderr: text(err), file });
  };
}

let worker = null;
let nextId = 1;
const pending = new Map();
let ready = null;

function startWorker() {
  const source = `${self.ASTREKON_CORE.glue}\n(${workerMain.toString()})();\n`;
  worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
  ready = new Promise((resolve) => {
    worker.onmessage = (event) => {
      const m = event.data;
      if (m.type === 'ready') {
        resolve(m);
      } else if (pending.has(m.id)) {
        pending.get(m.id)(m);
        pending.delete(m.id);
      }
    };
  });
  // The module's bytes are compiled here, on the browser's compiling threads, while the worker
  // reads the glue; then handed to it.
  moduleBytes().then((bytes) => WebAssembly.compile(bytes))
    .then((module) => worker.postMessage({ type: 'init', module }));
}

// A script of lib/ read into the page (its data then set on self).
function readScript(name) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = `lib/${name}`;
    script.onload = resolve;
    script.onerror = () => reject(new Error(`lib/${name} could not be loaded`));
    document.head.appendChild(script);
  });
}

// The module's bytes: lib/astrekon.wasm where the page is served (gzipped by the server, about
// 80 KB less than the same bytes as text); for a page opened as a file, which a browser lets
// fetch nothing, lib/astrekon-wasm.js, which holds them as base64.
async function moduleBytes() {
  if (location.protocol !== 'file:') {
    const response = await fetch('lib/astrekon.wasm').catch(() => null);
    if (response && response.ok) return new Uint8Array(await response.arrayBuffer());
  }
  await readScript('astrekon-wasm.js');
  const text = atob(self.ASTREKON_WASM);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i += 1) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// Sends a request to the worker and resolves to its answer.
async function ask(request) {
  await ready;
  const id = nextId++;
  return new Promise((resolve) => {
    pending.set(id, resolve);
    worker.postMessage({ ...request, id });
  });
}

// The atlas and the zone files, loaded into the worker the first time a place is named: the
// page reads lib/atlas.js (about 6 MB) only then.
let atlas = null;
function loadAtlas() {
  if (!atlas) {
    atlas = readScript('atlas.js').then(
      () => ask({ type: 'atlas', places: self.ASTREKON_ATLAS.places, zones: self.ASTREKON_ATLAS.zones }),
      () => { atlas = null; throw new Error('the atlas of places could not be loaded'); });
  }
  return atlas;
}

// The corrections of the years before 1800 and from 2200 on, which the module leaves out of its
// first download: loaded into the worker the first time a chart's year is outside 1801 to
// 2198 (the module holds two years beyond 1800 to 2200, so a zone's offset and the month of
// events after a chart stay inside).
let years = null;
function loadYears(date) {
  const year = Number(/^\s*([+-]?\d+)/.exec(date)?.[1]);
  if (!(year < 1801 || year > 2198)) return null;
  if (!years) {
    years = readScript('tables-far.js').then(() => ask({ type: 'years', far: self.ASTREKON_FAR }),
      () => { years = null; throw new Error('the tables of that year could not be loaded'); });
  }
  return years;
}

// Runs the tool with `args` in the worker; resolves to its output, or rejects with its message
// (and the lines after it, such as the candidates of an ambiguous place).
async function tool(args, file = null) {
  const result = await ask({ type: 'run', args, file });
  if (result.status !== 0) {
    const lines = result.stderr.split('\n').filter((l) => l);
    const first = lines[0] || 'the chart could not be computed';
    throw new Error([first.replace(/^astrekon: /, '').replace(/ \(see astrekon --help\)$/, ''),
      ...lines.slice(1)].join('\n'));
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Times: a local time in a zone as the tool's date-time with its offset from UTC.

const ZONE_OFFSET = /^[+-]\d{2}:\d{2}$/;

// The offset of `zone` from UTC at the instant `ms` (milliseconds since 1970), in minutes.
function zoneOffsetMinutes(zone, ms) {
  const parts = new Intl.DateTimeFormat('en-US', { timeZone: zone, timeZoneName: 'longOffset' })
    .formatToParts(new Date(ms));
  const name = parts.find((p) => p.type === 'timeZoneName').value;  // "GMT+02:00" or "GMT"
  const m = /^GMT([+-])(\d{2}):(\d{2})(?::(\d{2}))?$/.exec(name);
  if (!m) return 0;
  const minutes = Number(m[2]) * 60 + Number(m[3]) + Number(m[4] || 0) / 60;
  return m[1] === '-' ? -minutes : minutes;
}

function offsetText(minutes) {
  const sign = minutes < 0 ? '-' : '+';
  const whole = Math.round(Math.abs(minutes));
  return `${sign}${String(Math.floor(whole / 60)).padStart(2, '0')}:${String(whole % 60).padStart(2, '0')}`;
}

// The tool's moment for a date, a time and a zone (a name, an offset or empty for UTC; empty
// with a named place: the place's local time, which the tool reads in the place's zone).
function momentText(date, time, zone, namedPlace) {
  const when = `${date}T${time || '00:00'}`;
  if (!zone && namedPlace) return when;
  if (!zone || zone.toUpperCase() === 'UTC' || zone === 'Z') return `${when}Z`;
  if (ZONE_OFFSET.test(zone)) return `${when}${zone}`;
  const m = /^(-?\d+)-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2}))?$/.exec(when);
  if (!m) return when;  // the tool names what is wrong with it
  try {
    new Intl.DateTimeFormat('en-US', { timeZone: zone });
  } catch (e) {
    throw new Error(`unknown time zone '${zone}'`);
  }
  const date0 = new Date(0);
  date0.setUTCFullYear(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
  date0.setUTCHours(Number(m[4]), Number(m[5]), Number(m[6] || 0));
  const local = date0.getTime();
  // The UTC instant whose local time is the one given: the offset there, corrected once.
  let offset = zoneOffsetMinutes(zone, local);
  const second = zoneOffsetMinutes(zone, local - offset * 60000);
  if (second !== offset) offset = second;
  return `${when}${offsetText(offset)}`;
}

// The date a month after a date (the day kept where the month has it, else the 28th).
function monthAfter(date) {
  const m = /^(-?\d+)-(\d{2})-(\d{2})$/.exec(date);
  if (!m) return date;
  let year = Number(m[1]);
  let month = Number(m[2]) + 1;
  if (month > 12) { month = 1; year += 1; }
  const day = Math.min(Number(m[3]), 28);
  const y = year < 0 ? `-${String(-year).padStart(4, '0')}` : String(year).padStart(4, '0');
  return `${y}-${String(month).padStart(2, '0')}-${String(day).padStart(2, '0')}`;
}

// ---------------------------------------------------------------------------------------------
// The form, the address and the results.

const $ = (id) => document.getElementById(id);
const FIELDS = ['date', 'time', 'zone', 'place', 'lat', 'lon', 'houses', 'zodiac'];

function formValues() {
  const v = {};
  for (const f of FIELDS) v[f] = $(f).value.trim();
  return v;
}

// The tool's arguments for a chart of the form's fields (the aspects take no house system).
function chartArgs(v, when, houses = true) {
  const args = [when];
  if (v.place) {
    args.push('--at', v.place);
  } else if (v.lat !== '' || v.lon !== '') {
    args.push('--at', `${v.lat},${v.lon}`);
  }
  if (houses && v.houses) args.push('--houses', v.houses);
  if (v.zodiac && v.zodiac !== 'tropical') args.push('--sidereal', v.zodiac);
  return args;
}

function showMessage(text) {
  $('message').textContent = text;
  $('message').hidden = !text;
}

function cell(row, text, header = false) {
  const c = document.createElement(header ? 'th' : 'td');
  if (header) c.scope = 'row';
  c.textContent = text;
  row.appendChild(c);
  return c;
}

// The body of a table, emptied.
function emptyBody(table) {
  const body = table.tBodies[0] || table.createTBody();
  body.replaceChildren();
  return body;
}

function fixed(x, digits) {
  return typeof x === 'number' ? x.toFixed(digits) : '–';
}

function showPositions(chart) {
  const body = emptyBody($('positions'));
  for (const b of Object.values(chart.bodies)) {
    const row = body.insertRow();
    cell(row, b.name, true);
    cell(row, b.position ?? '–');
    cell(row, fixed(b.longitude, 4));
    cell(row, b.house ? String(b.house) : '–');
    cell(row, fixed(b.speed, 4));
    cell(row, b.retrograde ? 'R' : '');
    cell(row, fixed(b.declination, 2));
  }
  const angles = emptyBody($('angles'));
  if (chart.angles) {
    const row = angles.insertRow();
    for (const [name, key] of [['Asc', 'ascendant'], ['MC', 'midheaven'], ['Desc', 'descendant'], ['IC', 'imum_coeli']]) {
      cell(row, name, true);
      cell(row, fixed(chart.angles[key], 4));
    }
  }
  if (chart.houses && chart.houses.cusps) {
    const row = angles.insertRow();
    chart.houses.cusps.forEach((c, i) => {
      cell(row, String(i + 1), true);
      cell(row, fixed(c, 4));
    });
  }
}

const ASPECT_MARK = { conjunction: '☌', opposition: '☍', trine: '△', square: '□', sextile: '⚹',
  quincunx: 'Qx', semisextile: '⚺', semisquare: '∠', sesquiquadrate: '⚼', quintile: 'Q', biquintile: 'bQ' };

function showAspects(aspects) {
  const names = [];
  for (const a of aspects) {
    for (const n of [a.first, a.second]) if (!names.includes(n)) names.push(n);
  }
  const grid = $('aspect-grid');
  grid.querySelectorAll('thead, tbody').forEach((part) => part.remove());
  const found = new Map(aspects.map((a) => [`${a.first}|${a.second}`, a]));
  const head = grid.createTHead().insertRow();
  cell(head, '');
  for (const n of names) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = n;
    head.appendChild(th);
  }
  const body = grid.createTBody();
  names.forEach((first, i) => {
    const row = body.insertRow();
    cell(row, first, true);
    names.forEach((second, j) => {
      const a = j < i ? (found.get(`${second}|${first}`) || found.get(`${first}|${second}`)) : null;
      const c = cell(row, a ? `${ASPECT_MARK[a.aspect] || a.aspect} ${a.orb.toFixed(1)}°` : '');
      if (a) c.title = `${first} ${a.aspect} ${second}, orb ${a.orb.toFixed(2)}° ${a.applying ? 'applying' : 'separating'}`;
    });
  });
}

function showEvents(events) {
  const body = emptyBody($('events'));
  for (const e of events) {
    const row = body.insertRow();
    cell(row, e.time);
    cell(row, e.body, true);
    cell(row, e.event);
    cell(row, e.position ?? '');
  }
  $('events').hidden = false;
  $('events-status').textContent = `${events.length} events.`;
}

async function draw(v) {
  showMessage('');
  document.body.dataset.state = 'busy';
  let when;
  let utcStart;  // the chart's moment in UT, where the month's events start
  try {
    when = momentText(v.date, v.time, v.zone, Boolean(v.place));
    if (v.place) await loadAtlas();
    await loadYears(v.date);
    const args = chartArgs(v, when);
    const [chartOut, aspectsOut, wheelOut] = await Promise.all([
      tool([...args, '--format', 'json']),
      tool(['aspects', ...chartArgs(v, when, false), '--format', 'json']),
      tool(['chart', ...args, '--aspects', 'major', '-o', '/tmp/wheel.svg'], '/tmp/wheel.svg'),
    ]);
    const chart = JSON.parse(chartOut.stdout);
    const zone = v.zone || (chart.zone ? `${chart.zone} (UTC${chart.utc_offset})` : 'UTC');
    $('result-title').textContent = `Chart of ${v.date} ${v.time || '00:00'} ${zone}`;
    $('result-moment').textContent = `${chart.time} UT, JD ${chart.jd_ut} (Delta T ${chart.delta_t} s)` +
      (chart.place ? `, at ${chart.place.name ? `${chart.place.name}, ` : ''}` +
        `${chart.place.latitude}, ${chart.place.longitude}` : '');
    utcStart = `${chart.time}Z`;
    // The wheel as an image of its own document (its ids and styles stay apart from the page's).
    const link = $('download-svg');
    if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([wheelOut.file], { type: 'image/svg+xml' }));
    $('wheel-image').src = link.href;
    $('wheel-image').alt = `The chart wheel of ${v.date} ${v.time || '00:00'}: the bodies in the signs` +
      (chart.angles ? ', the houses and the angles' : '');
    showPositions(chart);
    showAspects(JSON.parse(aspectsOut.stdout));
    $('result').hidden = false;
    document.body.dataset.state = 'chart';
    performance.mark('astrekon-chart');  // for the page's benchmark
    const params = new URLSearchParams();
    for (const f of FIELDS) if (v[f]) params.set(f, v[f]);
    history.replaceState(null, '', `${location.pathname}?${params}`);
  } catch (e) {
    $('result').hidden = true;
    showMessage(e.message);
    document.body.dataset.state = 'error';
    return;
  }
  // The month's events, searched while the chart is already shown.
  $('events').hidden = true;
  $('events-status').textContent = 'Searching…';
  document.body.dataset.events = 'busy';
  try {
    const out = await tool(['events', '--from', utcStart, '--to', monthAfter(v.date), '--format', 'json']);
    showEvents(JSON.parse(out.stdout));
  } catch (e) {
    $('events-status').textContent = e.message;
  }
  document.body.dataset.events = 'done';
}

async function start() {
  startWorker();
  const info = await ready;
  $('version').textContent = info.version;
  for (const name of info.houseSystems) $('houses').add(new Option(name, name));
  for (const name of info.ayanamsas) $('zodiac').add(new Option(name, name));
  if (typeof Intl.supportedValuesOf === 'function') {
    for (const z of Intl.supportedValuesOf('timeZone')) $('zones').append(new Option(z));
  }
  const params = new URLSearchParams(location.search);
  const given = params.has('date');
  const defaults = { date: '1987-06-14', time: '14:30', zone: 'Europe/Berlin', place: '',
    lat: '52.52', lon: '13.405', houses: 'placidus', zodiac: 'tropical' };
  for (const f of FIELDS) $(f).value = given ? (params.get(f) ?? '') : defaults[f];
  $('chart-form').addEventListener('submit', (event) => {
    event.preventDefault();
    draw(formValues());
  });
  document.body.dataset.state = 'ready';
  await draw(formValues());
}

start();
