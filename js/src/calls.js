// The module's direct calls (appended to the emscripten glue, inside its factory): the C
// functions of bindings.cpp, with their arguments and results carried over the module's memory.
// Each returns what the package and the page call on the module: Float64Arrays of their own
// (copied out of the module's buffer, which the next call overwrites), strings and arrays of
// strings.  Names are quoted so that the glue's minifier keeps them.

/** @param {number} list @param {number} index @return {?string} */
function astrekonName(list, index) {
  const p = _astrekon_js_name(list, index);
  return p ? UTF8ToString(p) : null;
}

/** @param {number} list @return {!Array<string>} */
function astrekonNames(list) {
  const out = [];
  for (let i = 0, name; (name = astrekonName(list, i)) !== null; i += 1) out.push(name);
  return out;
}

Module['positions'] = function (jdTt, asWritten) {
  const p = _astrekon_js_positions(jdTt, asWritten ? 1 : 0) >> 3;
  return HEAPF64.slice(p, p + 90);
};

Module['chart'] = function (jdUt, jdTt, latitude, longitude, system) {
  const text = String(system);
  const size = lengthBytesUTF8(text) + 1;
  const top = stackSave();
  const at = stackAlloc(size);
  stringToUTF8(text, at, size);
  const p = _astrekon_js_chart(jdUt, jdTt, latitude, longitude, at, size - 1) >> 3;
  stackRestore(top);
  return HEAPF64.slice(p, p + 19);
};

Module['deltaTAt'] = function (jdUt) { return _astrekon_js_delta_t_at(jdUt); };
Module['ttOfUt'] = function (jdUt) { return _astrekon_js_tt_of_ut(jdUt); };
Module['houseSystems'] = function () { return astrekonNames(0); };
Module['ayanamsas'] = function () { return astrekonNames(1); };
Module['version'] = function () { return astrekonName(2, 0); };

// The atlas of places and the zone files, in the module's file system where the tool finds
// them: `places` is places.bin, `zones` zones.bin (js/tools/assemble.mjs: the line "astrekon
// zones 1", a line of JSON listing [name, offset, size] of each file, then the files' bytes).
// Both Uint8Arrays.  Returns false, writing nothing, when zones is not such a file.
ENV['ASTREKON_ATLAS'] = '/astrekon/places.bin';
ENV['TZDIR'] = '/astrekon/zoneinfo';
Module['installAtlas'] = function (places, zones) {
  const first = zones.indexOf(10);
  const second = zones.indexOf(10, first + 1);
  const decoder = new TextDecoder();
  if (first < 0 || second < 0 || decoder.decode(zones.subarray(0, first)) !== 'astrekon zones 1') {
    return false;
  }
  const index = JSON.parse(decoder.decode(zones.subarray(first + 1, second)));
  FS.mkdirTree('/astrekon/zoneinfo');
  FS.writeFile('/astrekon/places.bin', places);
  const start = second + 1;
  // (No destructuring here: emscripten's minifier of this version drops it.)
  for (const entry of index) {
    const path = '/astrekon/zoneinfo/' + entry[0];
    FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    FS.writeFile(path, zones.subarray(start + entry[1], start + entry[1] + entry[2]));
  }
  return true;
};

// Runs the tool's main with `args` (an array of strings, without the program's name) and
// returns its exit status, whether main returned it or called exit().
Module['runTool'] = function (args) {
  try {
    return callMain(args.slice());
  } catch (e) {
    if (e instanceof ExitStatus) return e.status;
    throw e;
  }
};

// The text of a file the tool wrote (-o), taken out of the module's file system (the file is
// removed); null when there is none.
Module['takeFile'] = function (path) {
  if (!FS.analyzePath(path).exists) return null;
  FS.chmod(path, 0o600);  // the tool leaves the mode to a umask that the module's files lack
  const text = FS.readFile(path, { encoding: 'utf8' });
  FS.unlink(path);
  return text;
};

// The refitted corrections' tables and their indexes (bindings.cpp, astrekon_js_table and
// astrekon_js_index), for the packing of js/src/tables.js: {tables: [{address, rows, size,
// from, to, t0, scale, divisor}, ...], indexes: [{address, count}, ...]}.
Module['tables'] = function () {
  const tables = [];
  for (let k = 0, p; (p = _astrekon_js_table(k)) !== 0; k += 1) {
    const v = HEAPU32.subarray(p >> 2, (p >> 2) + 8);
    tables.push({ 'address': v[0], 'rows': v[1], 'size': v[2], 'from': v[3], 'to': v[4],
      't0': v[5], 'scale': v[6], 'divisor': v[7] });
  }
  const indexes = [];
  for (let k = 0, p; (p = _astrekon_js_index(k)) !== 0; k += 1) {
    indexes.push({ 'address': HEAPU32[p >> 2], 'count': HEAPU32[(p >> 2) + 1] });
  }
  return { 'tables': tables, 'indexes': indexes };
};

// The rows of the years the module leaves to a file of their own (tables-far.bin, as
// js/tools/assemble.mjs packs them), given as a Uint8Array: unpacked into the module's tables.
Module['unpackTables'] = function (packed) {
  astrekonUnpackTables(packed, HEAPU8);
};
