// Opens a published page in headless Chromium from a loopback server over its folder, with the web
// player's files under /ruffle/, and prints what the movie traced ("trace <text>" lines) and "shot <path>"
// once a screenshot of the player's element is saved.
//   node play_page.mjs <node_modules> <folder> <page> <screenshot.png>
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { createRequire } from 'node:module';

const [modules, folder, pageName, shotPath] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(modules), 'noop.js'));
const { chromium } = require('playwright-core');
const ruffleDir = path.join(modules, '@ruffle-rs', 'ruffle');
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.swf': 'application/x-shockwave-flash' };
// Ruffle 0.6.0's web log adapter writes each trace from its line 18.
const TRACE = /^%cINFO%c web\/src\/log_adapter\.rs:18%c(?: |$)/;

function findChromium() {
    if (process.env.QUARNEL_CHROMIUM) return process.env.QUARNEL_CHROMIUM;
    for (const dir of (process.env.PATH || '').split(path.delimiter))
        for (const name of ['chromium', 'chromium-browser']) {
            const candidate = path.join(dir, name);
            if (fs.existsSync(candidate)) return candidate;
        }
    throw new Error('chromium was not found on PATH');
}

// Plain names only, in the page's folder or the player's.
function fileOf(urlPath) {
    const m = /^\/(ruffle\/)?([^/\\]+)$/.exec(urlPath);
    if (!m || m[2] === '..' || m[2] === '.') return null;
    return path.join(m[1] ? ruffleDir : folder, decodeURIComponent(m[2]));
}

const server = http.createServer((req, res) => {
    const file = fileOf(new URL(req.url, 'http://localhost').pathname);
    fs.readFile(file || '/nonexistent', (err, data) => {
        if (err) {
            res.writeHead(404);
            res.end();
            return;
        }
        res.writeHead(200, { 'content-type': TYPES[path.extname(file)] || 'application/octet-stream' });
        res.end(data);
    });
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const browser = await chromium.launch({ executablePath: findChromium(), headless: true,
    args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking'] });
try {
    const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
    let traced;
    const firstTrace = new Promise((r) => (traced = r));
    page.on('console', async (msg) => {
        const first = await msg.args()[0]?.jsonValue().catch(() => undefined);
        const m = typeof first === 'string' && TRACE.exec(first);
        if (m) {
            console.log('trace ' + first.slice(m[0].length));
            traced();
        }
    });
    await page.goto(`http://127.0.0.1:${server.address().port}/${encodeURIComponent(pageName)}`);
    await Promise.race([firstTrace, new Promise((r) => setTimeout(r, 30000))]);
    await new Promise((r) => setTimeout(r, 500));
    await page.locator('ruffle-object, ruffle-embed').first().screenshot({ path: shotPath });
    console.log('shot ' + shotPath);
} finally {
    await browser.close();
    server.close();
}
