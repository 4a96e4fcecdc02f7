// Puts the web game together in one folder that holds nothing but what the browser loads:
//   node scripts/web-site.mjs --program DIR --page DIR --icons DIR --out DIR [--note TEXT]
// The program (hoopfall.js/.wasm/.data), shell.js, start.js and style.css get their content's hash in
// their names, so they can be cached for good and two builds can never be mixed; the page,
// its manifest, the icons and the service worker keep their names. The service worker gets
// the build's list of files and hashes. Each file that compresses also gets its .gz and .br
// beside it, made once here instead of on every request. The previous build's hashed files
// stay (a page of it still open may ask for them); older ones are removed.
// --note adds a comment to the page: a different build of the same program (for tests).
// --ads FILE: the host's ad configuration, a JSON object naming the HTML5 games Ad Placement
// script ({"script": "https://…/adsbygoogle.js", "attributes": {"data-ad-client": "…"},
// "origins": ["https://…"]}); its tag goes into the page, and its origin and the listed ones
// into the page's Content-Security-Policy (scripts, connections, images, frames). Without it
// the page loads nothing from a third party and its policy stays 'self' only.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

function parseArgs(argv) {
  const o = {};
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i], value = argv[i + 1];
    if (!/^--(program|page|icons|out|note|ads)$/.test(key) || value === undefined) {
      console.error(`web-site: bad argument "${key}"`);
      process.exit(2);
    }
    o[key.slice(2)] = value;
  }
  for (const need of ['program', 'page', 'icons', 'out']) {
    if (!o[need]) {
      console.error(`web-site: --${need} DIR is missing`);
      process.exit(2);
    }
  }
  return o;
}

const opts = parseArgs(process.argv.slice(2));
const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
const read = (dir, name) => {
  try {
    return fs.readFileSync(path.join(dir, name));
  } catch (e) {
    console.error(`web-site: cannot read ${path.join(dir, name)}: ${e.message}`);
    process.exit(1);
  }
};

fs.mkdirSync(opts.out, { recursive: true });
const written = new Map();  // name -> bytes, in writing order

// Written under a temporary name and renamed, so the server never sends half a file.
function put(name, bytes) {
  const file = path.join(opts.out, name);
  fs.writeFileSync(file + '.part', bytes);
  fs.renameSync(file + '.part', file);
  written.set(name, bytes);
}

function hashedName(name, bytes) {
  const ext = path.extname(name);
  return `${name.slice(0, -ext.length)}.${sha256(bytes).slice(0, 10)}${ext}`;
}

// The program and the page's script and style, under hashed names.
const renamed = {};
for (const [dir, name] of [[opts.program, 'hoopfall.js'], [opts.program, 'hoopfall.wasm'],
                           [opts.program, 'hoopfall.data'], [opts.page, 'shell.js'], [opts.page, 'start.js'],
                           [opts.page, 'style.css']]) {
  const bytes = read(dir, name);
  renamed[name] = hashedName(name, bytes);
  put(renamed[name], bytes);
}
// The painter's deflate is quick rather than small: the icons' image data is packed again at
// zlib's best level (about a third smaller), every other chunk kept as it is.
function crc32(bytes) {
  let crc = 0xffffffff;
  for (const b of bytes) {
    crc ^= b;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (crc ^ 0xffffffff) >>> 0;
}
function repackPng(bytes) {
  const chunks = [];
  const idat = [];
  for (let at = 8; at + 12 <= bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    if (at + 12 + length > bytes.length) return bytes;  // not a PNG we made: leave it
    if (type === 'IDAT') idat.push(bytes.subarray(at + 8, at + 8 + length));
    if (type !== 'IDAT' || idat.length === 1) chunks.push({ type, body: bytes.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  let packed;
  try {
    packed = zlib.deflateSync(zlib.inflateSync(Buffer.concat(idat)), { level: 9, memLevel: 9 });
  } catch {
    return bytes;
  }
  const parts = [bytes.subarray(0, 8)];
  for (const { type, body } of chunks) {
    const data = type === 'IDAT' ? packed : body;
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    parts.push(head, data, crc);
  }
  const out = Buffer.concat(parts);
  return out.length < bytes.length ? out : bytes;
}
for (const name of ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'apple-touch-icon.png', 'favicon.ico']) {
  const bytes = read(opts.icons, name);
  put(name, name.endsWith('.png') ? repackPng(bytes) : bytes);
}
put('manifest.webmanifest', read(opts.page, 'manifest.webmanifest'));

// The host's ad configuration, checked: https addresses only, plain data- attributes.
function readAds(file) {
  let c;
  try {
    c = JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (e) {
    console.error(`web-site: the ad configuration ${file} is not JSON: ${e.message}`);
    process.exit(1);
  }
  const bad = (what) => {
    console.error(`web-site: the ad configuration ${file}: ${what}`);
    process.exit(1);
  };
  const origin = (text, what) => {
    let u;
    try {
      u = new URL(text);
    } catch {
      bad(`${what} "${text}" is not an address`);
    }
    if (u.protocol !== 'https:') bad(`${what} "${text}" is not https`);
    return u.origin;
  };
  if (!c || typeof c.script !== 'string') bad('"script" (the Ad Placement script\'s address) is missing');
  const origins = [origin(c.script, 'script')];
  for (const o of c.origins || []) origins.push(origin(String(o), 'origin'));
  const attributes = Object.entries(c.attributes || {});
  for (const [k, v] of attributes) {
    if (!/^data-[a-z0-9-]+$/.test(k) || !/^[A-Za-z0-9_.:-]*$/.test(String(v))) bad(`attribute ${k}="${v}" is not a plain data- attribute`);
  }
  return { script: new URL(c.script).href, origins: [...new Set(origins)], attributes };
}

function withAds(page, ads, shellTag) {
  const extra = ads.origins.join(' ');
  const csp = /(<meta http-equiv="Content-Security-Policy" content=")([^"]*)(")/;
  if (!csp.test(page)) {
    console.error('web-site: index.html has no Content-Security-Policy to open for the ad script');
    process.exit(1);
  }
  page = page.replace(csp, (m, head, policy, tail) => head + policy.split('; ').map((d) => {
    const name = d.split(' ')[0];
    if (name === 'script-src' || name === 'connect-src' || name === 'img-src') return `${d} ${extra}`;
    if (name === 'frame-src' || name === 'child-src') return `${name} ${extra}`;
    return d;
  }).join('; ') + tail);
  const attrs = ads.attributes.map(([k, v]) => ` ${k}="${v}"`).join('');
  const adTag = `<script async src="${ads.script.replace(/"/g, '%22')}" data-ad-placement crossorigin="anonymous"${attrs}></script>\n`;
  return page.replace(shellTag, adTag + shellTag);
}

// The page names the hashed files; shell.js learns the program's names from its own tag.
let html = read(opts.page, 'index.html').toString('utf8');
for (const [name, hashed] of Object.entries(renamed)) html = html.split(`"${name}"`).join(`"${hashed}"`);
const program = { 'hoopfall.js': renamed['hoopfall.js'], 'hoopfall.wasm': renamed['hoopfall.wasm'],
                  'hoopfall.data': renamed['hoopfall.data'] };
const tag = `<script src="${renamed['shell.js']}"`;
if (!html.includes(tag + '>')) {
  console.error('web-site: index.html does not load shell.js');
  process.exit(1);
}
if (opts.ads) html = withAds(html, readAds(opts.ads), tag + '>');
if (opts.note) html = html.replace('</body>', `<!-- ${opts.note.replace(/--/g, '')} -->\n</body>`);
// The build: every file above and the page, by their hashes.
const pageFiles = [...written.keys()];
const build = sha256([...pageFiles.map((n) => `${n} ${sha256(written.get(n))}`), sha256(html)].join('\n')).slice(0, 12);
html = html.replace(tag + '>', `${tag} data-build="${build}" data-program='${JSON.stringify(program)}'>`);
put('index.html', Buffer.from(html));

const files = {};
for (const [name, bytes] of written) files[name] = sha256(bytes);
const worker = read(opts.page, 'sw.js').toString('utf8')
  .replace("'__HF_BUILD__'", JSON.stringify(build))
  .replace('__HF_FILES__', JSON.stringify(files, null, 1));
put('sw.js', Buffer.from(worker));

// Precompressed bodies for the server to pick by Accept-Encoding.
const compressible = /\.(html|js|css|wasm|data|webmanifest|ico)$/;
for (const [name, bytes] of written) {
  if (!compressible.test(name)) continue;
  const gz = zlib.gzipSync(bytes, { level: 9 });
  const br = zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  });
  for (const [ext, body] of [['.gz', gz], ['.br', br]]) {
    const file = path.join(opts.out, name + ext);
    if (body.length < bytes.length) {
      fs.writeFileSync(file + '.part', body);
      fs.renameSync(file + '.part', file);
    } else {
      fs.rmSync(file, { force: true });
    }
  }
}

// Keep this build's and the previous build's files; remove the rest.
const record = path.join(opts.out, '.builds.json');
let previous = [];
try {
  const old = JSON.parse(fs.readFileSync(record, 'utf8'));
  if (Array.isArray(old.current)) previous = old.current.filter((n) => typeof n === 'string');
} catch {
  // first build into this folder
}
const current = [...written.keys()];
const keep = new Set([...current, ...previous]);
for (const entry of fs.readdirSync(opts.out)) {
  if (entry.startsWith('.')) continue;
  const base = entry.replace(/\.(gz|br)$/, '');
  if (!keep.has(base)) fs.rmSync(path.join(opts.out, entry), { force: true, recursive: true });
}
fs.writeFileSync(record, JSON.stringify({ build, current, previous }) + '\n');
console.log(`web-site: build ${build} in ${opts.out}`);
