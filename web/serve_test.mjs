// The static server maps request paths into its folder and never outside it.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { resolveInside } from './serve.mjs';

const ROOT = path.resolve('/srv/page');

test('request paths map to files inside the folder', () => {
  const cases = [
    ['/', ROOT],
    ['/index.html', path.join(ROOT, 'index.html')],
    ['/mirre_vantle.wasm?v=2#x', path.join(ROOT, 'mirre_vantle.wasm')],
    ['/assets/fonts/Barlow%20Medium.ttf', path.join(ROOT, 'assets/fonts/Barlow Medium.ttf')],
    ['/a/../b.js', path.join(ROOT, 'b.js')],
  ];
  for (const [url, file] of cases) assert.equal(resolveInside(ROOT, url), file, url);
});

test('paths that would leave the folder or are malformed are refused or kept inside', () => {
  for (const url of ['/../etc/passwd', '/%2e%2e/%2e%2e/etc/passwd', '/..%2f..%2fetc/passwd',
                     '/a/../../../etc/passwd', '//etc/passwd', '/%5c..%5cetc']) {
    const file = resolveInside(ROOT, url);
    assert.ok(file === null || file === ROOT || file.startsWith(ROOT + path.sep), `${url} -> ${file}`);
  }
  assert.equal(resolveInside(ROOT, '/%E0%A4%A'), null, 'bad percent-encoding');
  assert.equal(resolveInside(ROOT, '/index.html%00.png'), null, 'NUL byte');
});
