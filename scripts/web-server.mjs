// Serves the web game's site folder (build/web/site: only what the browser loads) on
// 127.0.0.1, as a careful host would:
//   node scripts/web-server.mjs <folder> [port]     port 0 picks a free one
// Prints "serving http://<host>:<port>/" once listening; tests wait for that line.
// HF_WEB_HOST=0.0.0.0 serves the local network too (to try the game on a phone).
// - only the folder's own files, by name: no sub-folders, no dot-files, no listing;
// - the page's Content-Security-Policy (and the parts a <meta> cannot carry), nosniff, a
//   referrer policy, the content types browsers insist on (application/wasm for streaming
//   compilation);
// - names carrying their content's hash are cached for a year, the rest revalidated each time;
// - the .br or .gz made beside a file at build time, by the client's Accept-Encoding.
// No npm dependencies: Node's own http.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.css': 'text/css; charset=utf-8',
};

// The page's own policy (which a site built with an ad configuration opens to the ad
// network's origins) plus what only a header can say; this one for a page without a policy.
export const CSP = [
  "default-src 'none'", "script-src 'self' 'wasm-unsafe-eval'", "style-src 'self'", "img-src 'self'",
  "connect-src 'self'", "manifest-src 'self'", "worker-src 'self'", "media-src 'self'", "font-src 'self'",
  "object-src 'none'", "frame-src 'none'", "child-src 'none'", "frame-ancestors 'none'", "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const HASHED = /\.[0-9a-f]{10}\.[a-z]+$/;
const NAME = /^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/;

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

function pagePolicy() {
  const m = /<meta http-equiv="Content-Security-Policy" content="([^"]*)"/.exec(fs.readFileSync(path.join(root, 'index.html'), 'utf8'));
  return m ? `${m[1]}; frame-ancestors 'none'` : CSP;
}

const common = {
  'Content-Security-Policy': pagePolicy(),
  'X-Content-Type-Options': 'nosniff',
  'Referrer-Policy': 'no-referrer',
  'Cross-Origin-Opener-Policy': 'same-origin',
  'X-Frame-Options': 'DENY',
};

function send(res, status, text, extra = {}) {
  res.writeHead(status, { ...common, 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store', ...extra });
  res.end(text + '\n');
}

// The encodings the client takes, best first, as far as we have them.
function encodings(header) {
  const accepted = new Map();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => /^\s*q=([0-9.]+)\s*$/.exec(p)).find(Boolean);
    accepted.set(name, q ? Number(q[1]) : 1);
  }
  return [['br', '.br'], ['gzip', '.gz']].filter(([name]) => (accepted.get(name) ?? 0) > 0);
}

function readIfFile(file) {
  try {
    const stat = fs.statSync(file);
    return stat.isFile() ? fs.readFileSync(file) : null;
  } catch {
    return null;
  }
}

const server = http.createServer((req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') return send(res, 405, 'method not allowed', { Allow: 'GET, HEAD' });
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch {
    return send(res, 400, 'bad address');
  }
  name = name.replace(/^\//, '') || 'index.html';
  // No game server here: said without an error, so the page plays offline quietly.
  if (name === 'api/health') return send(res, 204, '');
  const type = TYPES[path.extname(name).toLowerCase()];
  // The game's files only: a plain name in the folder with a type we serve; the build's
  // precompressed copies are chosen below, never asked for by name.
  if (!NAME.test(name) || !type) return send(res, 404, 'not found');
  const file = path.join(root, name);
  const headers = {
    ...common,
    'Content-Type': type,
    'Cache-Control': HASHED.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache',
    'Vary': 'Accept-Encoding',
  };
  let body = null;
  for (const [coding, ext] of encodings(req.headers['accept-encoding'])) {
    body = readIfFile(file + ext);
    if (body) {
      headers['Content-Encoding'] = coding;
      break;
    }
  }
  if (!body) body = readIfFile(file);
  if (!body) return send(res, 404, 'not found');
  headers['Content-Length'] = body.length;
  res.writeHead(200, headers);  // Node adds the Date header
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
// A browser keeps its connections open: waiting for them to end could take forever.
for (const sig of ['SIGINT', 'SIGTERM']) {
  process.on(sig, () => {
    server.closeAllConnections();
    server.close(() => process.exit(0));
    setTimeout(() => process.exit(0), 500).unref();
  });
}
