// The benchmark record: runs every benchmark program of the release build and the web and
// desktop measurements, then writes build/bench/results.json and prints one table of figure,
// value, target and ratio (value ÷ target; above 1 misses the target). Targets live in
// bench/targets.json. Called by scripts/bench, which builds first.
//   node bench/record.mjs [--skip-web] [--skip-desktop] [--only=REGEX]
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const has = (flag) => args.includes(flag);
const only = (args.find((a) => a.startsWith('--only=')) || '').slice(7);
const onlyRe = only ? new RegExp(only) : null;
const targets = JSON.parse(fs.readFileSync(path.join(root, 'bench/targets.json'), 'utf8'));
const figures = [];  // { name, value, unit, allocs?, source }

function note(name, value, unit, source, extra = {}) {
  if (onlyRe && !onlyRe.test(name)) return;
  figures.push({ name, value, unit, source, ...extra });
}

// Every executable below build/release/bench is a Google Benchmark program.
function benchPrograms() {
  const dir = path.join(root, 'build/release/bench');
  const found = [];
  const walk = (d) => {
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const p = path.join(d, e.name);
      if (e.isDirectory()) {
        if (e.name !== 'CMakeFiles') walk(p);
      } else if (e.isFile() && (fs.statSync(p).mode & 0o111) && !e.name.includes('.')) {
        found.push(p);
      }
    }
  };
  if (fs.existsSync(dir)) walk(dir);
  return found.sort();
}

const toMicros = { ns: 1e-3, us: 1, ms: 1e3, s: 1e6 };

function runBenchProgram(program) {
  // Programs that draw need a display; xvfb-run gives one where there is none.
  const cmd = process.env.DISPLAY ? [program] : ['xvfb-run', '-a', '-s', '-screen 0 1280x1920x24', program];
  const r = spawnSync(cmd[0], [...cmd.slice(1), '--benchmark_format=json', '--benchmark_min_time=0.5'],
                      { cwd: root, encoding: 'utf8', maxBuffer: 64 << 20 });
  if (r.status !== 0) {
    console.error(`record: ${path.relative(root, program)} failed (${r.status}): ${r.stderr.slice(-400)}`);
    return;
  }
  const report = JSON.parse(r.stdout);
  // Repeated benchmarks report only aggregates: their median stands for them.
  for (const b of report.benchmarks || []) {
    if (b.run_type === 'aggregate' && b.aggregate_name !== 'median') continue;
    const name = (b.run_name || b.name).replace(/\/(min_time|real_time|repeats)[^/]*/g, '');
    const allocKey = Object.keys(b).find((k) => k.startsWith('allocs_per'));
    const extra = allocKey === undefined ? {} : { allocs: b[allocKey] };
    note(name, b.real_time * toMicros[b.time_unit || 'ns'], 'us', path.relative(root, program), extra);
  }
}

// What a phone downloads: the web build's own files, as gzip (what a server sends) and brotli.
function webDownload() {
  // The site folder holds exactly what the server sends (hashed names, no build files).
  const site = path.join(root, 'build/web/site');
  const dir = fs.existsSync(path.join(site, 'index.html')) ? site : path.join(root, 'build/web');
  if (!fs.existsSync(path.join(dir, 'index.html'))) return false;
  const served = /\.(html|js|mjs|css|wasm|data|json|webmanifest|png|ico|txt)$/;
  const skip = /^(compile_commands\.json|CMakeCache\.txt)$/;
  // The site keeps the previous build's files for pages still running it: count this build's.
  const builds = path.join(dir, '.builds.json');
  const current = fs.existsSync(builds) ? new Set(JSON.parse(fs.readFileSync(builds, 'utf8')).current) : null;
  let gz = 0, br = 0, raw = 0;
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    if (!e.isFile() || !served.test(e.name) || skip.test(e.name)) continue;
    if (current && !current.has(e.name)) continue;
    const body = fs.readFileSync(path.join(dir, e.name));
    const g = zlib.gzipSync(body, { level: 9 }).length;
    const b = zlib.brotliCompressSync(body).length;
    raw += body.length; gz += g; br += b;
    note(`web file ${e.name}`, g / 1024, 'KiB gzip', path.relative(root, dir), { raw: body.length, brotli: b });
  }
  note('web download', gz / 1024, 'KiB gzip', path.relative(root, dir), { raw, brotli: br });
  note('web download brotli', br / 1024, 'KiB brotli', path.relative(root, dir), { raw });
  return true;
}

// A measurement script's figures, read off its "median N ms" lines.
function medians(cmd, cmdArgs, names) {
  const r = spawnSync(cmd, cmdArgs, { cwd: root, encoding: 'utf8', maxBuffer: 16 << 20 });
  const out = (r.stdout || '') + (r.stderr || '');
  if (r.status !== 0) {
    console.error(`record: ${cmdArgs.join(' ')} failed: ${out.slice(-400)}`);
    return;
  }
  const found = [...out.matchAll(/median (\d+(?:\.\d+)?) ms/g)].map((m) => Number(m[1]));
  names.forEach((name, i) => { if (found[i] !== undefined) note(name, found[i], 'ms', cmdArgs[0]); });
}

for (const p of benchPrograms()) runBenchProgram(p);
if (!has('--skip-web') && webDownload()) {
  medians('node', ['bench/web/launch.mjs'], ['web first menu frame', 'web first play frame']);
  // The page's own menu takes the press; the game's own menu's figure beside it, for the record.
  medians('node', ['bench/web/phone-start.mjs'], ['web menu takes a press, slow 4G', "web game's menu takes a press, slow 4G",
                                                  'web menu takes a press, fast 4G', "web game's menu takes a press, fast 4G"]);
  // Software WebGL here: a relative figure, for comparing builds on one machine.
  medians('node', ['bench/web/measure.mjs', '--frames-only'], ['web run frame, main thread']);
  const heap = spawnSync('node', ['bench/web/heap.mjs', '30'], { cwd: root, encoding: 'utf8' });
  const line = (heap.stdout || '').trim().split('\n').pop();
  try {
    const h = JSON.parse(line);
    note('web wasm heap peak', h.peakWasmHeapMiB, 'MiB', 'bench/web/heap.mjs');
  } catch {
    console.error('record: bench/web/heap.mjs gave no figure');
  }
}
if (!has('--skip-desktop')) medians('bench/desktop/launch.sh', [], ['desktop launch']);
if (!has('--skip-server') && (!onlyRe || onlyRe.test('server'))) serverFigures();

// hoopfall-server under wrk on the loopback (bench/server/measure.mjs prints one JSON object).
function serverFigures() {
  const r = spawnSync('node', ['bench/server/measure.mjs'], { cwd: root, encoding: 'utf8', maxBuffer: 16 << 20 });
  process.stderr.write(r.stderr || '');
  try {
    const got = JSON.parse((r.stdout || '').trim().split('\n').pop());
    for (const [name, f] of Object.entries(got)) {
      const { value, unit, ...extra } = f;
      if (name !== 'load') note(name, value, unit, 'bench/server/measure.mjs', extra);
    }
  } catch {
    console.error(`record: bench/server/measure.mjs gave no figures (${r.status})`);
  }
}

// The table: figure, value, target, ratio; allocation targets checked beside the time.
const rows = figures.map((f) => {
  const t = targets[f.name];
  // A "max" target is a ceiling (times, sizes); a "min" target a floor (rates).
  const ratio = t && t.max ? f.value / t.max : t && t.min ? t.min / f.value : null;
  const allocOk = !t || t.allocs === undefined || f.allocs === undefined || f.allocs <= t.allocs;
  return { ...f, target: t ? t.max ?? t.min ?? null : null, ratio, allocTarget: t ? t.allocs : undefined,
           met: ratio === null ? null : ratio <= 1 && allocOk };
});
const missing = Object.keys(targets).filter((k) => !figures.some((f) => f.name === k) &&
                                                   (!onlyRe || onlyRe.test(k)));
fs.mkdirSync(path.join(root, 'build/bench'), { recursive: true });
const record = {
  when: new Date().toISOString(),
  commit: (() => { try { return execFileSync('git', ['rev-parse', 'HEAD'], { cwd: root }).toString().trim(); } catch { return null; } })(),
  cores: (await import('node:os')).cpus().length,
  figures: rows,
  missing,
};
fs.writeFileSync(path.join(root, 'build/bench/results.json'), JSON.stringify(record, null, 2) + '\n');

const fmt = (v) => (v === null || v === undefined ? '-' : Math.abs(v) >= 100 ? v.toFixed(0) : v.toFixed(2));
console.log(`${'figure'.padEnd(44)} ${'value'.padStart(10)} ${'unit'.padEnd(9)} ${'target'.padStart(8)} ${'ratio'.padStart(6)}  allocs`);
for (const r of rows) {
  const allocs = r.allocs === undefined ? '' : `${fmt(r.allocs)}${r.allocTarget !== undefined ? ` (≤ ${r.allocTarget})` : ''}`;
  const flag = r.met === false ? '  MISSED' : '';
  console.log(`${r.name.padEnd(44)} ${fmt(r.value).padStart(10)} ${r.unit.padEnd(9)} ${fmt(r.target).padStart(8)} ` +
              `${fmt(r.ratio).padStart(6)}  ${allocs}${flag}`);
}
for (const m of missing) console.log(`${m.padEnd(44)} ${'(not measured)'.padStart(10)}`);
console.log(`record written to build/bench/results.json (${rows.length} figures)`);
