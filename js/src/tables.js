// The refitted corrections' tables, packed (placed before the emscripten glue, inside its
// factory).  They are most of the module's bytes, and gzip packs their rows badly as they lie
// in memory: a segment's end is the next one's start, and its start and time origin are
// decimals of a millionth of a century that differ little from row to row.  js/tools/assemble.mjs
// (astrekonPackTables) therefore writes the module with the tables' bytes zeroed and their rows
// packed field by field into its custom section "astrekon.tables"; the module's instantiation
// below unpacks them (astrekonUnpackTables) into its memory, bit for bit, before anything runs.
//
// The packing, per table: a header of 32-bit numbers (address, rows, the row's size, the
// offsets of from, to, t0, scale and divisor); a byte a row of flags (1 from is a whole
// number of 1e-6, 2 to is the next row's from, 4 t0 is a whole number of 1e-6, 8 divisor is a
// whole number); then the columns, each over all rows: from as the difference of its whole
// number from the last whole one (int32), t0 as the difference of its whole number from the
// row's from's (int32), scale (float32), divisor as its whole number (int32), and each further
// byte of the row (the coefficients) as a column of its own; then the values that are none of
// those as they are (from and to float64, t0 and divisor float32), in the order of the rows.
// Then the tables' indexes (their cells: the number of the segment at each cell's start, which
// grows by a step of 0 or 1 from cell to cell): a 32-bit count of them, and per index its
// address and cells (32-bit) and the differences from cell to cell (the first from 0) as 16-bit
// numbers, their low bytes, then their high bytes.  Then the runs of rows packed elsewhere
// (the years outside those the module holds, js/tools/assemble.mjs): a 32-bit count, and per
// run the table's header as above; their fields are set to not-a-number here, so that a moment
// there gives no value rather than a wrong one until their own packing (tables-far.bin, the same
// form with no indexes and no such runs; a table there is a run of a table's rows) is unpacked
// over them.  Everything little-endian.  Whole numbers
// are taken only where dividing back (rounded to single precision for t0) gives the same bits,
// and the packer unpacks what it wrote and compares it with the tables before it writes
// anything.

/** @const */ var ASTREKON_TABLES_SECTION = 'astrekon.tables';
/** @const */ var ASTREKON_MICRO = 1e6;

/**
 * Unpacks `packed` (a Uint8Array of the custom section) into `heap` (the module's memory).
 * @param {!Uint8Array} packed
 * @param {!Uint8Array} heap
 */
function astrekonUnpackTables(packed, heap) {
  var input = new DataView(packed.buffer, packed.byteOffset, packed.byteLength);
  var memory = new DataView(heap.buffer, heap.byteOffset, heap.byteLength);
  var at = 0;
  var u32 = function () { var v = input.getUint32(at, true); at += 4; return v; };
  var tables = u32();
  for (var k = 0; k < tables; k += 1) {
    var address = u32(), rows = u32(), size = u32();
    var from = u32(), to = u32(), t0 = u32(), scale = u32(), divisor = u32();
    var flags = at;
    at += rows;
    var fromColumn = at, t0Column = at + 4 * rows, scaleColumn = at + 8 * rows;
    var divisorColumn = at + 12 * rows;
    at += 16 * rows;
    var rest = [];
    for (var b = 0; b < size; b += 1) {
      if ((b >= from && b < from + 8) || (b >= to && b < to + 8) || (b >= t0 && b < t0 + 4) ||
          (b >= scale && b < scale + 4) || (b >= divisor && b < divisor + 4)) continue;
      rest.push(b);
    }
    for (var c = 0; c < rest.length; c += 1) {
      for (var r = 0; r < rows; r += 1) heap[address + r * size + rest[c]] = packed[at + r];
      at += rows;
    }
    var whole = 0;
    var starts = [];
    for (r = 0; r < rows; r += 1) {
      var row = address + r * size;
      var f = packed[flags + r];
      var fromWhole = 0;
      if (f & 1) {
        whole += input.getInt32(fromColumn + 4 * r, true);
        fromWhole = whole;
        memory.setFloat64(row + from, whole / ASTREKON_MICRO, true);
      } else {
        memory.setFloat64(row + from, input.getFloat64(at, true), true);
        at += 8;
      }
      starts.push(memory.getFloat64(row + from, true));
      if (f & 4) {
        var t0Whole = fromWhole + input.getInt32(t0Column + 4 * r, true);
        memory.setFloat32(row + t0, Math.fround(t0Whole / ASTREKON_MICRO), true);
      } else {
        memory.setFloat32(row + t0, input.getFloat32(at, true), true);
        at += 4;
      }
      memory.setFloat32(row + scale, input.getFloat32(scaleColumn + 4 * r, true), true);
      if (f & 8) {
        memory.setFloat32(row + divisor, input.getInt32(divisorColumn + 4 * r, true), true);
      } else {
        memory.setFloat32(row + divisor, input.getFloat32(at, true), true);
        at += 4;
      }
    }
    for (r = 0; r < rows; r += 1) {
      row = address + r * size;
      if (packed[flags + r] & 2) {
        memory.setFloat64(row + to, starts[r + 1], true);
      } else {
        memory.setFloat64(row + to, input.getFloat64(at, true), true);
        at += 8;
      }
    }
  }
  var indexes = u32();
  for (k = 0; k < indexes; k += 1) {
    var start = u32(), cells = u32();
    for (var i = 0, cell = 0; i < cells; i += 1) {
      cell = (cell + packed[at + i] + 256 * packed[at + cells + i]) & 0xffff;
      memory.setUint16(start + 2 * i, cell, true);
    }
    at += 2 * cells;
  }
  // The rows held elsewhere (the other years'): their fields not-a-number until they are read.
  var absent = at < packed.length ? u32() : 0;
  for (k = 0; k < absent; k += 1) {
    address = u32(); rows = u32(); size = u32();
    from = u32(); to = u32(); t0 = u32(); scale = u32(); divisor = u32();
    for (r = 0; r < rows; r += 1) {
      row = address + r * size;
      memory.setFloat64(row + from, NaN, true);
      memory.setFloat64(row + to, NaN, true);
      memory.setFloat32(row + t0, NaN, true);
      memory.setFloat32(row + scale, NaN, true);
      memory.setFloat32(row + divisor, NaN, true);
    }
  }
}

/** @param {!Object} t @return {!Uint8Array} a table's header: address, rows, offsets */
function astrekonTableHead(t) {
  var head = new DataView(new ArrayBuffer(32));
  [t['address'], t['rows'], t['size'], t['from'], t['to'], t['t0'], t['scale'], t['divisor']].forEach(
      function (v, i) { head.setUint32(4 * i, v, true); });
  return new Uint8Array(head.buffer);
}

/**
 * Packs the tables (each {address, rows, size, from, to, t0, scale, divisor}, or a run of a
 * table's rows so described) and their indexes (each {address, count}), as the module's `tables`
 * gives them, out of `heap`, the memory of a module that holds them; `absent` lists the runs of
 * rows packed elsewhere, which unpack as not-a-number until their own packing is unpacked.
 * @param {!Uint8Array} heap
 * @param {!Array<!Object>} tables
 * @param {!Array<!Object>} indexes
 * @param {!Array<!Object>} absent
 * @return {!Uint8Array}
 */
function astrekonPackTables(heap, tables, indexes, absent) {
  var memory = new DataView(heap.buffer, heap.byteOffset, heap.byteLength);
  var parts = [];
  var header = new DataView(new ArrayBuffer(4));
  header.setUint32(0, tables.length, true);
  parts.push(new Uint8Array(header.buffer));
  tables.forEach(function (t) {
    var rows = t['rows'], size = t['size'], address = t['address'];
    var flags = new Uint8Array(rows);
    var columns = new DataView(new ArrayBuffer(16 * rows));
    var raw = [];
    var rawValue = function (bytes, value, single) {
      var d = new DataView(new ArrayBuffer(bytes));
      if (single) d.setFloat32(0, value, true); else d.setFloat64(0, value, true);
      raw.push(new Uint8Array(d.buffer));
    };
    var whole = 0;
    var fields = {};
    [[t['from'], 8], [t['to'], 8], [t['t0'], 4], [t['scale'], 4], [t['divisor'], 4]].forEach(
        function (field) { for (var i = 0; i < field[1]; i += 1) fields[field[0] + i] = true; });
    var restColumns = [];
    for (var b = 0; b < size; b += 1) {
      if (fields[b]) continue;
      var column = new Uint8Array(rows);
      for (var r = 0; r < rows; r += 1) column[r] = heap[address + r * size + b];
      restColumns.push(column);
    }
    var same = function (x, y) { return Object.is(x, y); };
    for (r = 0; r < rows; r += 1) {
      var row = address + r * size;
      var from = memory.getFloat64(row + t['from'], true);
      var t0 = memory.getFloat32(row + t['t0'], true);
      var divisor = memory.getFloat32(row + t['divisor'], true);
      var n = Math.round(from * ASTREKON_MICRO);
      var fromWhole = 0;
      if (Math.abs(n - whole) < 2147483648 && same(n / ASTREKON_MICRO, from)) {
        flags[r] |= 1;
        columns.setInt32(4 * r, n - whole, true);
        whole = n;
        fromWhole = n;
      } else {
        rawValue(8, from, false);
      }
      var m = Math.round(t0 * ASTREKON_MICRO);
      if (Math.abs(m - fromWhole) < 2147483648 && same(Math.fround(m / ASTREKON_MICRO), t0)) {
        flags[r] |= 4;
        columns.setInt32(4 * rows + 4 * r, m - fromWhole, true);
      } else {
        rawValue(4, t0, true);
      }
      columns.setFloat32(8 * rows + 4 * r, memory.getFloat32(row + t['scale'], true), true);
      if (Math.abs(divisor) < 16777216 && Math.round(divisor) === divisor && !same(divisor, -0)) {
        flags[r] |= 8;
        columns.setInt32(12 * rows + 4 * r, divisor, true);
      } else {
        rawValue(4, divisor, true);
      }
    }
    for (r = 0; r < rows; r += 1) {
      row = address + r * size;
      var to = memory.getFloat64(row + t['to'], true);
      if (r + 1 < rows && same(to, memory.getFloat64(row + size + t['from'], true))) {
        flags[r] |= 2;
      } else {
        rawValue(8, to, false);
      }
    }
    parts.push(astrekonTableHead(t), flags, new Uint8Array(columns.buffer));
    parts.push.apply(parts, restColumns);
    parts.push.apply(parts, raw);
  });
  var count = new DataView(new ArrayBuffer(4));
  count.setUint32(0, indexes.length, true);
  parts.push(new Uint8Array(count.buffer));
  indexes.forEach(function (x) {
    var cells = x['count'];
    var head = new DataView(new ArrayBuffer(8));
    head.setUint32(0, x['address'], true);
    head.setUint32(4, cells, true);
    var steps = new Uint8Array(2 * cells);
    for (var i = 0, last = 0; i < cells; i += 1) {
      var cell = memory.getUint16(x['address'] + 2 * i, true);
      var step = (cell - last) & 0xffff;
      steps[i] = step & 0xff;
      steps[cells + i] = step >> 8;
      last = cell;
    }
    parts.push(new Uint8Array(head.buffer), steps);
  });
  var absentCount = new DataView(new ArrayBuffer(4));
  absentCount.setUint32(0, absent.length, true);
  parts.push(new Uint8Array(absentCount.buffer));
  absent.forEach(function (t) { parts.push(astrekonTableHead(t)); });
  var length = parts.reduce(function (sum, p) { return sum + p.length; }, 0);
  var out = new Uint8Array(length);
  var offset = 0;
  parts.forEach(function (p) { out.set(p, offset); offset += p.length; });
  return out;
}

// The module's instantiation, with the tables unpacked into its memory before the module is
// handed on: around the caller's own instantiateWasm (the page's, which compiles the module
// itself), else from the bytes given (wasmBinary, node) or fetched where locateFile says.
(function () {
  var given = Module['instantiateWasm'];
  Module['instantiateWasm'] = function (imports, receive) {
    var unpacked = function (instance, module) {
      var sections = WebAssembly['Module']['customSections'](module, ASTREKON_TABLES_SECTION);
      if (sections.length) {
        var exports = instance['exports'];
        for (var name in exports) {
          if (exports[name] instanceof WebAssembly['Memory']) {
            astrekonUnpackTables(new Uint8Array(sections[0]), new Uint8Array(exports[name]['buffer']));
          }
        }
      }
      receive(instance, module);
    };
    if (given) return given(imports, unpacked);
    var bytes = Module['wasmBinary'] ? Promise.resolve(Module['wasmBinary']) :
      fetch(Module['locateFile'] ? Module['locateFile']('astrekon.wasm', '') : 'astrekon.wasm',
        { credentials: 'same-origin' }).then(function (response) {
        if (!response['ok']) throw new Error('cannot fetch the module: ' + response['status']);
        return response['arrayBuffer']();
      });
    bytes.then(function (b) { return WebAssembly['instantiate'](b, imports); })
      .then(function (r) { unpacked(r['instance'], r['module']); })
      .catch(function (e) { readyPromiseReject(e); });
    return {};
  };
})();
