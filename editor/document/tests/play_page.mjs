// Opens a published page in headless Chromium as a visitor would, first from a loopback web server over
// its folder, then from its file: address, and prints for each way ("http", "file") what the movie traced
// ("<way> trace <text>"), any error of the page ("<way> error <text>") and "<way> shot <path>" once a
// screenshot of the player's element is saved as <shots>/<way>.png. The page brings its own player.
//   node play_page.mjs <node_modules> <folder> <page> <shots> [<ways>, by default "http,file"]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';

const [modules, folder, pageName, shots, chosen = 'http,file'] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(modules), 'noop.js'));
const { chromium } = require('playwright-core');
const root = path.resolve(folder);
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

// Files of the page's folder and its sub-folders only.
const server = http.createServer((req, res) => {
    const file = path.resolve(root, '.' + decodeURIComponent(new URL(req.url, 'http://localhost').pathname));
    const inside = file.startsWith(root + path.sep);
    fs.readFile(inside ? file : '/nonexistent', (err, data) => {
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
// No sound is allowed to wait for a click, so the player shows no overlay asking for one.
const browser = await chromium.launch({ executablePath: findChromium(), headless: true,
    args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--autoplay-policy=no-user-gesture-required'] });
try {
    const addresses = { http: `http://127.0.0.1:${server.address().port}/${encodeURIComponent(pageName)}`,
        file: pathToFileURL(path.join(root, pageName)).href };
    for (const way of chosen.split(',')) {
        const address = addresses[way];
        const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
        // The traces come as the player's log lines.
        await context.addInitScript(() => { window.RufflePlayer = { config: { logLevel: 'info' } }; });
        const page = await context.newPage();
        let traced;
        const firstTrace = new Promise((r) => (traced = r));
        page.on('console', async (msg) => {
            const first = await msg.args()[0]?.jsonValue().catch(() => undefined);
            const m = typeof first === 'string' && TRACE.exec(first);
            if (m) {
                console.log(`${way} trace ${first.slice(m[0].length)}`);
                traced();
            }
        });
        page.on('pageerror', (e) => console.log(`${way} error ${e.message}`));
        await page.goto(address);
        let timer;
        await Promise.race([firstTrace, new Promise((r) => (timer = setTimeout(r, 30000)))]);
        clearTimeout(timer);
        await new Promise((r) => setTimeout(r, 1000));
        const shot = path.join(shots, `${way}.png`);
        await page.locator('ruffle-object, ruffle-embed').first().screenshot({ path: shot });
        console.log(`${way} shot ${shot}`);
        await context.close();
    }
} finally {
    await browser.close();
    server.close();
}
