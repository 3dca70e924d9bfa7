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
