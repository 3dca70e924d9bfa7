#!/usr/bin/env node
// Assembles the npm package and the chart page from the WebAssembly build.
//
//   node js/tools/assemble.mjs GLUE.js MODULE.wasm OUTDIR ATLAS.bin ZONEINFO_DIR
//
// OUTDIR/npm: js/package's files, the glue as core.cjs (for node) and as core.mjs (an ES
// module, for browsers and bundlers), the module as core.wasm, and the corrections of the
// years it leaves out as tables-far.bin.  OUTDIR/web: web/'s files, lib/astrekon-core.js, which
// holds the glue's text as data, so that the page can start its Web Worker from it, the module
// as lib/astrekon.wasm (fetched where the page is served) and as base64 text in
// lib/astrekon-wasm.js (read by a page opened as a file, which may not fetch), and
// lib/tables-far.js.  The atlas (places.bin) and the zone files (zones.bin: every zone of
// ZONEINFO_DIR, and its summary tzdata.zi, in one file) go into both, for the package to put
// into the module's file system when a place or a zone is first asked for
// (OUTDIR/web/lib/atlas.js holds them for the page).
//
// zones.bin: the line "astrekon zones 1", a line of JSON listing [name, offset, size] of each
// file, then the files' bytes (offsets count from the first byte after that second line).
import { readFileSync, writeFileSync, mkdirSync, cpSync, readdirSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runInNewContext } from 'node:vm';

const [glueFile, wasmFile, outDir, atlasFile, zoneDir] = process.argv.slice(2);
if (!zoneDir) {
  console.error('usage: assemble.mjs GLUE.js MODULE.wasm OUTDIR ATLAS.bin ZONEINFO_DIR');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const glue = readFileSync(glueFile, 'utf8');
// The years whose rows the module holds itself, as Julian days (TT) from 1800-01-01 to
// 2200-01-01: what the package's index.mjs (HELD_YEARS) and the page's app.js check a moment
// against.  A table's rows that touch these years, and two years either side of them, stay in the
// module; the others go to tables-far.bin, read when a moment outside is first asked for.
const HELD_FROM_JD = 2378496.5;
const HELD_TO_JD = 2524593.5;
const MARGIN_DAYS = 2 * 365.25;

let far = null;  // the packing of the other years' rows (tables-far.bin), set by packedTables
const wasm = await packedTables(readFileSync(wasmFile));

// The tables' rows split into those held (one run a table) and the rest (up to two a table),
// each run described as a table of its own ({address, rows, ...}).
function splitRows(heap, list) {
  const view = new DataView(heap.buffer, heap.byteOffset, heap.byteLength);
  const century = (jd) => (jd - 2415020.0) / 36525;  // the tables' t
  const lo = century(HELD_FROM_JD - MARGIN_DAYS);
  const hi = century(HELD_TO_JD + MARGIN_DAYS);
  const held = [];
  const rest = [];
  const run = (t, first, end) => ({ ...t, address: t.address + first * t.size, rows: end - first });
  for (const t of list) {
    let first = t.rows;
    let end = 0;
    for (let r = 0; r < t.rows; r += 1) {
      const row = t.address + r * t.size;
      if (view.getFloat64(row + t.to, true) > lo && view.getFloat64(row + t.from, true) < hi) {
        first = Math.min(first, r);
        end = r + 1;
      }
    }
    if (end === 0) throw new Error('a table with no rows in the years held');
    held.push(run(t, first, end));
    if (first > 0) rest.push(run(t, 0, first));
    if (end < t.rows) rest.push(run(t, end, t.rows));
  }
  return { held, rest };
}

// An unsigned LEB128 number of `bytes` at `at`: [value, the offset after it].
function leb(bytes, at) {
  let value = 0;
  let shift = 0;
  for (;;) {
    const b = bytes[at++];
    value += (b & 0x7f) * 2 ** shift;
    shift += 7;
    if (b < 0x80) return [value, at];
  }
}

// The module with its refitted corrections' tables and their indexes packed (js/src/tables.js): the module is
// instantiated here to find the tables and read them from its memory; their bytes are zeroed
// in its data segments and their packing appended as the custom section the glue unpacks.
// The packing is unpacked again and compared with the tables first: a difference stops here.
async function packedTables(module) {
  const source = readFileSync(join(here, '..', 'src', 'tables.js'), 'utf8');
  const tables = runInNewContext(`${source}\n({ pack: astrekonPackTables, unpack: astrekonUnpackTables,
    section: ASTREKON_TABLES_SECTION })`, { Module: {}, Math, Object, DataView, ArrayBuffer, Uint8Array });
  let memory = null;
  const core = await createRequire(import.meta.url)(glueFile)({
    instantiateWasm: (imports, receive) => {
      WebAssembly.instantiate(module, imports).then(({ instance, module: compiled }) => {
        memory = Object.values(instance.exports).find((v) => v instanceof WebAssembly.Memory);
        receive(instance, compiled);
      });
      return {};
    },
    print: () => {},
    printErr: () => {},
  });
  const heap = new Uint8Array(memory.buffer).slice();
  const list = core.tables();
  const { held, rest } = splitRows(heap, list.tables);
  const packed = tables.pack(heap, held, list.indexes, rest);
  far = tables.pack(heap, rest, [], []);
  const ranges = [...list.tables.map((t) => [t.address, t.address + t.rows * t.size]),
    ...list.indexes.map((x) => [x.address, x.address + 2 * x.count])];
  const check = heap.slice();
  for (const [from, to] of ranges) check.fill(0, from, to);
  tables.unpack(packed, check);
  const view = new DataView(check.buffer);
  for (const t of rest) {
    for (let r = 0; r < t.rows; r += 1) {
      if (!Number.isNaN(view.getFloat32(t.address + r * t.size + t.divisor, true))) {
        throw new Error('a row of the other years is not marked as absent');
      }
    }
  }
  tables.unpack(far, check);
  if (check.some((b, i) => b !== heap[i])) throw new Error('the packed tables do not unpack to the tables');

  // Zero the tables' bytes where the data segments (section 11, active, i32.const offsets) hold them.
  const out = Buffer.from(module);
  let zeroed = 0;
  for (let at = 8; at < out.length;) {
    const id = out[at];
    const [size, body] = leb(out, at + 1);
    if (id === 11) {
      let [count, p] = leb(out, body);
      for (; count > 0; count -= 1) {
        const [flags, q] = leb(out, p);
        if (flags !== 0 || out[q] !== 0x41) throw new Error('a data segment of another form');
        const [offset, r] = leb(out, q + 1);  // i32.const (non-negative here), then end
        const [length, start] = leb(out, r + 1);
        for (const [from, to] of ranges) {
          const a = Math.max(from, offset);
          const b = Math.min(to, offset + length);
          if (a < b) {
            out.fill(0, start + a - offset, start + b - offset);
            zeroed += b - a;
          }
        }
        p = start + length;
      }
    }
    at = body + size;
  }
  // (Runs of zeros the linker left out of the segments are zero in memory already.)
  if (zeroed === 0) throw new Error('no data segment holds the tables');
  const name = Buffer.from(tables.section);
  const payload = Buffer.concat([encodeLeb(name.length), name, Buffer.from(packed)]);
  return Buffer.concat([out, Buffer.from([0]), encodeLeb(payload.length), payload]);
}

function encodeLeb(value) {
  const bytes = [];
  do {
    let b = value & 0x7f;
    value = Math.floor(value / 128);
    if (value > 0) b |= 0x80;
    bytes.push(b);
  } while (value > 0);
  return Buffer.from(bytes);
}

// A file of the output, with its folder made first.
function writeWhole(path, data) {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, data);
}

// The zone files, in the order of their names (so that the file is the same from run to run).
function zoneFiles(dir) {
  const out = [];
  const walk = (d) => {
    for (const name of readdirSync(d).sort()) {
      const path = join(d, name);
      const rel = relative(dir, path);
      if (rel === 'posix' || rel === 'right' || rel === 'localtime') continue;
      const st = statSync(path);
      if (st.isDirectory()) walk(path);
      else if (rel === 'tzdata.zi' || readFileSync(path).subarray(0, 4).toString('latin1') === 'TZif') {
        out.push([rel, readFileSync(path)]);
      }
    }
  };
  walk(dir);
  return out;
}
const files = zoneFiles(zoneDir);
let offset = 0;
const index = files.map(([name, bytes]) => {
  const entry = [name, offset, bytes.length];
  offset += bytes.length;
  return entry;
});
const zones = Buffer.concat([Buffer.from(`astrekon zones 1\n${JSON.stringify(index)}\n`),
  ...files.map(([, bytes]) => bytes)]);
const atlas = readFileSync(atlasFile);

const npm = join(outDir, 'npm');
cpSync(join(here, '..', 'package'), npm, { recursive: true });
writeWhole(join(npm, 'core.cjs'), glue);
writeWhole(join(npm, 'core.mjs'), `${glue}\nexport default createAstrekonCore;\n`);
writeWhole(join(npm, 'core.wasm'), wasm);
writeWhole(join(npm, 'tables-far.bin'), far);
writeWhole(join(npm, 'places.bin'), atlas);
writeWhole(join(npm, 'zones.bin'), zones);

const web = join(outDir, 'web');
cpSync(join(here, '..', '..', 'web'), web, {
  recursive: true,
  filter: (src) => !src.includes(`${join('web', 'test')}`) && !src.includes('node_modules'),
});
writeWhole(join(web, 'lib', 'astrekon-core.js'),
  '// Generated by js/tools/assemble.mjs from the WebAssembly build: the module\'s glue.\n' +
  `self.ASTREKON_CORE = {glue: ${JSON.stringify(glue)}};\n`);
writeWhole(join(web, 'lib', 'astrekon.wasm'), wasm);
writeWhole(join(web, 'lib', 'astrekon-wasm.js'),
  '// Generated by js/tools/assemble.mjs: the module\'s bytes, for a page opened as a file.\n' +
  `self.ASTREKON_WASM = "${wasm.toString('base64')}";\n`);
writeWhole(join(web, 'lib', 'tables-far.js'),
  '// Generated by js/tools/assemble.mjs: the corrections of the years before 1800 and from 2200.\n' +
  `self.ASTREKON_FAR = "${Buffer.from(far).toString('base64')}";\n`);
writeWhole(join(web, 'lib', 'atlas.js'),
  '// Generated by js/tools/assemble.mjs: the atlas of places and the zone files, read on demand.\n' +
  `self.ASTREKON_ATLAS = {places: "${atlas.toString('base64')}",\nzones: "${zones.toString('base64')}"};\n`);
