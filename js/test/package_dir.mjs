// Where the tests find the package: ASTREKON_PACKAGE (an unpacked or installed package), else
// the build's copy (build/wasm/npm).
import { fileURLToPath } from 'node:url';
import { resolve } from 'node:path';

export const packageDir = resolve(process.env.ASTREKON_PACKAGE ||
  fileURLToPath(new URL('../../build/wasm/npm', import.meta.url)));
