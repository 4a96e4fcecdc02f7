// Serves a folder (the web build) on 127.0.0.1 with the content types browsers insist on
// (application/wasm for streaming compilation) and gzip when the client accepts it.
//   node scripts/web-server.mjs <folder> [port]     port 0 picks a free one
// Prints "serving http://<host>:<port>/" once listening; tests wait for that line.
// HF_WEB_HOST=0.0.0.0 serves the local network too (to try the game on a phone).
// No npm dependencies: Node's own http and zlib.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

const root = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] ?? 8080);
if (!fs.existsSync(path.join(root, 'index.html'))) {
  console.error(`web-server: no index.html in ${root}`);
  process.exit(1);
}
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`web-server: bad port "${process.argv[3]}"`);
  process.exit(1);
}

// Compressed bodies, kept while the file is unchanged.
const gzipCache = new Map();
function gzipped(file, stat) {
  const hit = gzipCache.get(file);
  if (hit && hit.mtimeMs === stat.mtimeMs && hit.size === stat.size) return hit.body;
  const body = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
  gzipCache.set(file, { mtimeMs: stat.mtimeMs, size: stat.size, body });
  return body;
}

function send(res, status, text) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
  res.end(text + '\n');
}

const server = http.createServer((req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') return send(res, 405, 'method not allowed');
  let rel;
  try {
    rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch {
    return send(res, 400, 'bad address');
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.join(root, path.normalize(rel));
  if (file !== root && !file.startsWith(root + path.sep)) return send(res, 403, 'forbidden');

  let stat;
  try {
    stat = fs.statSync(file);
  } catch {
    return send(res, 404, 'not found');
  }
  if (!stat.isFile()) return send(res, 404, 'not found');

  const headers = {
    'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    'Vary': 'Accept-Encoding',
  };
  const acceptsGzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
  let body;
  try {
    body = acceptsGzip ? gzipped(file, stat) : fs.readFileSync(file);
  } catch {
    return send(res, 500, 'cannot read file');
  }
  if (acceptsGzip) headers['Content-Encoding'] = 'gzip';
  headers['Content-Length'] = body.length;
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : body);
});

server.on('error', (e) => {
  console.error(`web-server: ${e.message}`);
  process.exit(1);
});
const host = process.env.HF_WEB_HOST || '127.0.0.1';
server.listen(port, host, () => {
  console.log(`serving http://${host}:${server.address().port}/`);
});
for (const sig of ['SIGINT', 'SIGTERM']) process.on(sig, () => server.close(() => process.exit(0)));
