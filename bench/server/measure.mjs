// hoopfall-server under load on the loopback, measured with wrk (bounded: fixed durations and
// connections). Prints one JSON object of figures; bench/record.mjs files them.
//   node bench/server/measure.mjs [--seconds=S] [--skip-postgresql]
// Figures: leaderboard reads a second and their p99 on SQLite and on PostgreSQL (a throwaway
// cluster made here), verifications a second of 3-minute runs with every worker busy and per
// worker (one core each), and submissions accepted a second while verification queues.
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const seconds = Number((args.find((a) => a.startsWith('--seconds=')) || '--seconds=10').slice(10));
const serverPath = path.join(root, 'build/release/src/server/hoopfall-server');
const simPath = path.join(root, 'build/release/src/app/hoopfall-sim');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'hoopfall-server-bench-'));
const workers = Math.max(1, os.cpus().length);
const figures = {};
const log = (m) => process.stderr.write(`server bench: ${m}\n`);

function record(skill, seed) {
  const file = path.join(work, `run-${skill}-${seed}.rec`);
  const out = execFileSync(simPath, [`--autoplay=${skill}`, '--seed', String(seed), '--runs', '1', '--record', file,
                                     '--json'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const run = JSON.parse(out).runs[0];
  return { bytes: fs.readFileSync(file), file, score: run.score, frames: run.frames };
}

async function startServer(name, db) {
  const data = path.join(work, name);
  fs.mkdirSync(data, { recursive: true });
  const config = path.join(work, `${name}.json`);
  fs.writeFileSync(config, JSON.stringify({ limits: { perAddress: 1e9, perToken: 1e9 } }));
  const flags = ['--data', data, '--config', config, '--listen', '127.0.0.1:0', '--workers', String(workers),
                 '--threads', '128'];
  if (db) flags.push('--db', db);
  const child = spawn(serverPath, flags, { stdio: ['ignore', 'pipe', fs.openSync(path.join(work, `${name}.log`), 'w')] });
  const port = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (c) => {
      out += c;
      const m = /serving http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve(Number(m[1]));
    });
    child.once('exit', (code) => reject(new Error(`the server exited with ${code}`)));
  });
  const base = `http://127.0.0.1:${port}`;
  return { base, stop: () => new Promise((done) => { child.once('exit', done); child.kill('SIGTERM'); }) };
}

async function api(base, method, route, { token, body, type } = {}) {
  const headers = {};
  if (token) headers.Authorization = `Bearer ${token}`;
  if (type) headers['Content-Type'] = type;
  const r = await fetch(base + route, { method, headers, body });
  return { status: r.status, json: await r.json().catch(() => null) };
}

async function newPlayer(base) {
  return (await api(base, 'POST', '/api/players')).json.token;
}

async function submit(base, token, run) {
  return (await api(base, 'POST', `/api/runs?score=${run.score}`, { token, body: run.bytes,
                                                                     type: 'application/octet-stream' })).json.id;
}

async function awaitAll(base, ids, timeoutMs) {
  const until = Date.now() + timeoutMs;
  const left = new Set(ids);
  while (left.size && Date.now() < until) {
    for (const id of [...left]) {
      const s = (await api(base, 'GET', `/api/runs/${id}`)).json;
      if (s && s.status !== 'queued') left.delete(id);
    }
    if (left.size) await new Promise((r) => setTimeout(r, 50));
  }
  return left.size === 0;
}

function wrk(url, extra = [], env = {}) {
  const r = spawnSync('wrk', ['-t4', '-c64', `-d${seconds}s`, '--latency', ...extra, url],
                      { encoding: 'utf8', env: { ...process.env, ...env } });
  const out = r.stdout || '';
  const rps = Number((/Requests\/sec:\s+([0-9.]+)/.exec(out) || [])[1]);
  const p99 = /\s99%\s+([0-9.]+)(us|ms|s)/.exec(out);
  const p99ms = p99 ? Number(p99[1]) * { us: 1e-3, ms: 1, s: 1e3 }[p99[2]] : NaN;
  const non2xx = Number((/Non-2xx or 3xx responses:\s+(\d+)/.exec(out) || [0, 0])[1]);
  return { rps, p99ms, non2xx, out };
}

// A board of `players` players, each with one verified short run.
async function fillBoard(base, players) {
  const short = record(0.5, 3);
  const ids = [];
  for (let i = 0; i < players; i++) ids.push(await submit(base, await newPlayer(base), short));
  if (!await awaitAll(base, ids, 120000)) throw new Error('the board runs were not verified in time');
}

async function boardReads(engine, db) {
  const s = await startServer(engine, db);
  try {
    await fillBoard(s.base, 300);
    const r = wrk(`${s.base}/api/leaderboard?period=all&limit=10`);
    if (r.non2xx) log(`${engine}: ${r.non2xx} answers were not 200`);
    figures[`server board reads ${engine}`] = { value: r.rps, unit: 'req/s' };
    figures[`server board p99 ${engine}`] = { value: r.p99ms, unit: 'ms' };
    log(`${engine}: ${r.rps} reads/s, p99 ${r.p99ms} ms`);
  } finally {
    await s.stop();
  }
}

async function verification() {
  const s = await startServer('verify');
  try {
    const long = record(0.9, 4);  // about 3 minutes of play
    log(`a ${long.frames}-frame run (${(long.frames / 3600).toFixed(2)} min), ${workers} workers`);
    const count = workers * 4;
    const tokens = [];
    for (let i = 0; i < count; i++) tokens.push(await newPlayer(s.base));
    const t0 = Date.now();
    const ids = [];
    for (const t of tokens) ids.push(await submit(s.base, t, long));
    if (!await awaitAll(s.base, ids, 600000)) throw new Error('the runs were not verified in time');
    const rate = count / ((Date.now() - t0) / 1000);
    figures['server verifications of 3-minute runs'] = { value: rate, unit: 'runs/s', frames: long.frames, workers };
    figures['server verifications per core'] = { value: rate / workers, unit: 'runs/s' };
    log(`${rate.toFixed(1)} verifications/s, ${(rate / workers).toFixed(2)} per core`);

    // Submissions while the queue is full of long runs.
    for (const t of tokens) await submit(s.base, t, { ...long, bytes: Buffer.concat([long.bytes, Buffer.from('x')]) });
    const body = path.join(work, 'body.bin');
    fs.writeFileSync(body, long.bytes);
    const r = wrk(`${s.base}/api/runs`, ['-s', path.join(root, 'bench/server/submit.lua')],
                  { HF_BENCH_TOKEN: tokens[0], HF_BENCH_BODY: body });
    if (r.non2xx) log(`submissions: ${r.non2xx} answers were not 202`);
    figures['server submissions accepted'] = { value: r.rps, unit: 'req/s', p99ms: r.p99ms };
    log(`${r.rps} submissions accepted/s while verifying, p99 ${r.p99ms} ms`);
  } finally {
    await s.stop();
  }
}

// A throwaway PostgreSQL cluster on a free port, as the tests make one.
function startPostgres() {
  const bins = fs.existsSync('/usr/lib/postgresql') ? fs.readdirSync('/usr/lib/postgresql').sort() : [];
  if (!bins.length) return null;
  const bin = `/usr/lib/postgresql/${bins[bins.length - 1]}/bin`;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hoopfall-pg-bench-'));
  const asPg = process.getuid() === 0 ? ['runuser', '-u', 'postgres', '--'] : [];
  if (asPg.length) execFileSync('chown', ['postgres', dir]);
  const port = 20000 + Math.floor(Math.random() * 20000);
  const run = (cmd) => execFileSync(asPg[0] || cmd[0], [...asPg.slice(1), ...(asPg.length ? cmd : cmd.slice(1))],
                                    { stdio: 'ignore' });
  run([`${bin}/initdb`, '-D', `${dir}/data`, '-A', 'trust', '-U', 'postgres', '--no-sync', '-E', 'UTF8']);
  run([`${bin}/pg_ctl`, '-D', `${dir}/data`, '-l', `${dir}/log`, '-w', '-o',
       `-k ${dir} -c listen_addresses=127.0.0.1 -p ${port} -c max_connections=300`, 'start']);
  return { url: `postgresql://postgres@127.0.0.1:${port}/postgres`,
           stop: () => { run([`${bin}/pg_ctl`, '-D', `${dir}/data`, '-m', 'fast', '-w', 'stop']);
                         fs.rmSync(dir, { recursive: true, force: true }); } };
}

try {
  log(`load before: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
  await boardReads('sqlite');
  if (!args.includes('--skip-postgresql')) {
    const pg = startPostgres();
    if (!pg) log('no PostgreSQL server programs: its figures are left out');
    else {
      try {
        await boardReads('postgresql', pg.url);
      } finally {
        pg.stop();
      }
    }
  }
  await verification();
  figures.load = { value: os.loadavg()[0], unit: 'load' };
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(JSON.stringify(figures));
