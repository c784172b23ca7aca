// Plays SWF files in Ruffle inside headless Chromium and reports what each movie did:
// its trace lines, its FSCommands, a screenshot of the stage and any player errors.
//
//   node play_swf.mjs --modules DIR --request FILE [--output FILE]
//   node play_swf.mjs --modules DIR [--frames N | --seconds S] [--screenshots DIR] FILE.swf...
//
// DIR is the node_modules folder holding @ruffle-rs/ruffle and playwright-core. The request is JSON:
//   { "parallel": 4,
//     "movies": [ { "swf": "/abs/a.swf", "frames": 3, "seconds": 0, "screenshot": "/abs/a.png",
//                   "events": [ { "type": "move"|"down"|"up"|"click", "x": 10, "y": 20,
//                                 "frame": 2 | "ms": 150 } ] } ] }
// A movie's page is /movie/<index>/, the movie /movie/<index>/movie.swf and the files beside it are served
// under their own names there, so that it loads them by relative names as a published movie finds the files
// beside its page.
// Results are lines of tab-separated fields (\\, \t, \n, \r escaped), one block per movie in request order:
//   movie <index> / stage <width> <height> <frameRate> <frameCount> <version> / trace <line> /
//   fscommand <command> <args> / navigate <url> <target> <method> / screenshot <path> / problem <text> /
//   error <text> / end
//
// Navigations. Every page the movie asks the browser to open (getURL and its kin) is recorded in order, with
// the URL as the browser resolved it and the target window as the movie named it, and none is opened, so that
// the movie plays on. The player opens a page through window.open, a form it submits or the page's location;
// the first two are replaced in the page before it starts, the last is caught as the request it makes, whose
// target is the page itself ("_self": the names that mean this page cannot be told apart there).
//
// Timing. Each page runs on Playwright's fake clock, so a movie plays the same frames however busy the machine is.
// The clock runs freely while Ruffle starts; the movie's bytes are held back meanwhile. Then the clock stops and
// makes one long step, after which Ruffle has no time left over from starting, and only then does the movie
// arrive: from there on movie time moves only when we advance it. Ruffle runs frame k once k frame intervals have
// passed, on an animation frame (every 16 ms of clock time), so at N intervals plus half an interval, but at least
// 17 ms, N frames have run and frame N+1 has not: exact up to about 58 frames a second. An event "at frame k"
// happens at that point after frame k.

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { createRequire } from 'node:module';

const CHROMIUM_FLAGS = [
    '--headless',
    '--disable-gpu',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
];
const RUFFLE_CONFIG = {
    autoplay: 'on',
    unmuteOverlay: 'hidden',
    splashScreen: false,
    logLevel: 'info',
    publicPath: '/ruffle/',
    polyfills: false,
    contextMenu: 'off',
    // FSCommands reach the page only when the movie may script it, as in the real player's plug-in.
    allowScriptAccess: true,
};
// Real-time limits: a movie that has not loaded by then counts as failed. A loaded machine starts the
// browser's pages and the player several times slower than an idle one; a wait that is met ends at once.
const LOAD_TIMEOUT_MS = 60000;
// After the last advance, console messages already sent by the page are still on their way to us.
const SETTLE_MS = 50;
// A file that arrived is decoded by the player on its own time, which a busy machine stretches.
const FILE_SETTLE_MS = 500;
const FSCOMMAND_MARK = 'quarnel-fscommand';
const NAVIGATE_MARK = 'quarnel-navigate';
// Ruffle 0.6.0's web log adapter writes each trace from its line 18 and each player warning (an uncaught
// exception, say) from its line 25. The real player prints warnings among the traces as "Warning: <text>".
const LOG_ADAPTER_LINE = /^%cINFO%c web\/src\/log_adapter\.rs:(\d+)%c(?: |$)/;
const TRACE_SOURCE_LINE = '18';
const WARNING_SOURCE_LINE = '25';

function parseArgs(argv) {
    const opts = { files: [] };
    for (let i = 0; i < argv.length; ++i) {
        const a = argv[i];
        const value = () => {
            if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
            return argv[++i];
        };
        if (a === '--modules') opts.modules = value();
        else if (a === '--request') opts.request = value();
        else if (a === '--output') opts.output = value();
        else if (a === '--frames') opts.frames = Number(value());
        else if (a === '--seconds') opts.seconds = Number(value());
        else if (a === '--screenshots') opts.screenshots = value();
        else if (a === '--parallel') opts.parallel = Number(value());
        else if (a.startsWith('--')) throw new Error(`unknown option ${a}`);
        else opts.files.push(a);
    }
    if (!opts.modules) throw new Error('--modules DIR is required');
    return opts;
}

function findChromium() {
    const setting = process.env.QUARNEL_CHROMIUM;
    if (setting) return setting;
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            const candidate = path.join(dir, name);
            try {
                fs.accessSync(candidate, fs.constants.X_OK);
                return candidate;
            } catch {
                // not here
            }
        }
    }
    throw new Error('chromium was not found on PATH (or set QUARNEL_CHROMIUM to its full path)');
}

function escapeField(text) {
    return String(text).replace(/[\\\t\n\r]/g, (c) => ({ '\\': '\\\\', '\t': '\\t', '\n': '\\n', '\r': '\\r' })[c]);
}

function record(...fields) {
    return fields.map(escapeField).join('\t') + '\n';
}

// The real player writes each line of a multi-line trace on its own; CR and LF each end a line.
function traceLines(message) {
    return message.split(/\r|\n/);
}

// Ruffle shows an error screen for a file it cannot read; say so at once instead of waiting for a movie.
function checkSwf(file) {
    let fd;
    try {
        fd = fs.openSync(file, 'r');
    } catch (err) {
        throw new Error(`cannot open ${file}: ${err.code || err.message}`);
    }
    try {
        const head = Buffer.alloc(8);
        const n = fs.readSync(fd, head, 0, 8, 0);
        if (n < 8 || !['FWS', 'CWS', 'ZWS'].includes(head.subarray(0, 3).toString('latin1')))
            throw new Error(`${file} is not a SWF file`);
    } finally {
        fs.closeSync(fd);
    }
}

// Runs in each page before the player: counts the files beside the movie that the page asks for, when it asks;
// the request reaches our server, and the browser reports it, only some time later.
function fileCounter() {
    window.quarnelFilesAsked = 0;
    const fetch = window.fetch;
    window.fetch = function countedFetch(input, init) {
        try {
            const url = new URL(input instanceof Request ? input.url : String(input), document.baseURI);
            const name = url.pathname.startsWith(location.pathname) ? url.pathname.slice(location.pathname.length) : '';
            if (url.origin === location.origin && /^[^/]+$/.test(name) && name !== 'movie.swf') window.quarnelFilesAsked += 1;
        } catch {
            // not a URL: the browser's fetch says so
        }
        return fetch.call(this, input, init);
    };
}

// Runs in each page before the player: window.open and form submission report the page asked for instead of
// opening it. A GET form's fields make its URL's query, as the browser sends them; a POST keeps its URL.
function navigationRecorder(mark) {
    const report = (url, target, method) =>
        console.debug(mark, JSON.stringify([new URL(String(url), document.baseURI).href, String(target || ''), method]));
    window.open = (url, target) => {
        report(url === undefined ? 'about:blank' : url, target === undefined ? '_blank' : target, 'GET');
        return null;
    };
    HTMLFormElement.prototype.submit = function submit() {
        const method = (this.getAttribute('method') || 'GET').toUpperCase();
        const url = new URL(this.getAttribute('action') || '', document.baseURI);
        if (method === 'GET') url.search = new URLSearchParams(new FormData(this)).toString();
        report(url.href, this.getAttribute('target'), method);
    };
    // A page opened through the location: the browser's navigate event comes at the call, and cancelling
    // it keeps this page.
    window.navigation.addEventListener('navigate', (event) => {
        if (event.navigationType === 'traverse' || event.hashChange || !event.cancelable) return;
        report(event.destination.url, '', event.formData ? 'POST' : 'GET');
        event.preventDefault();
    });
}

function pageHtml(index) {
    return `<!doctype html>
<html><head><meta charset="utf-8"><link rel="icon" href="data:,">
<style>html, body { margin: 0; padding: 0; overflow: hidden; background: #000; }
ruffle-player { display: block; }</style>
<script>window.RufflePlayer = { config: ${JSON.stringify(RUFFLE_CONFIG)} };</script>
<script src="/ruffle/ruffle.js"></script>
</head><body><script>
const player = window.RufflePlayer.newest().createPlayer();
player.id = "player";
player.style.width = "1px";
player.style.height = "1px";
document.body.appendChild(player);
// With the GPU off (as here), Ruffle lays a notice about hardware acceleration over the movie at the first pointer
// move, which would take the pointer events meant for the movie.
const quiet = document.createElement("style");
quiet.textContent = "#hardware-acceleration-modal { display: none !important; }";
player.shadowRoot.appendChild(quiet);
window.quarnel = { meta: null };
player.ruffle().addFSCommandHandler((command, args) => {
    console.debug(${JSON.stringify(FSCOMMAND_MARK)}, JSON.stringify([String(command), String(args)]));
});
player.addEventListener("loadedmetadata", () => {
    const m = player.ruffle().metadata;
    player.style.width = m.width + "px";
    player.style.height = m.height + "px";
    window.quarnel.meta = m;
});
player.ruffle().load(${JSON.stringify(`/movie/${index}/movie.swf`)});
</script></body></html>`;
}

const CONTENT_TYPES = {
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.map': 'application/json',
    '.jpg': 'image/jpeg',
    '.jpeg': 'image/jpeg',
    '.png': 'image/png',
    '.gif': 'image/gif',
    '.swf': 'application/x-shockwave-flash',
};

// One loopback server for the whole run: the page, Ruffle's files and the movies. A movie's bytes are held back
// until its page's clock has been stopped.
function startServer(ruffleDir, movies) {
    const ruffleFiles = new Set(fs.readdirSync(ruffleDir));
    const server = http.createServer((req, res) => {
        const url = new URL(req.url, 'http://localhost');
        const send = (status, type, body) => {
            res.writeHead(status, { 'content-type': type, 'cache-control': 'no-store' });
            res.end(body);
        };
        let m;
        if ((m = /^\/movie\/(\d+)\/$/.exec(url.pathname)) && movies[+m[1]]) {
            send(200, 'text/html; charset=utf-8', pageHtml(+m[1]));
        } else if ((m = /^\/movie\/(\d+)\/movie\.swf$/.exec(url.pathname)) && movies[+m[1]]) {
            const movie = movies[+m[1]];
            movie.requested();
            movie.release.then(() => {
                fs.readFile(movie.swf, (err, data) => {
                    if (err) send(404, 'text/plain', String(err));
                    else send(200, 'application/x-shockwave-flash', data);
                });
            });
        } else if ((m = /^\/movie\/(\d+)\/([^/\\]+)$/.exec(url.pathname)) && movies[+m[1]] && !/^\.\.?$/.test(m[2])) {
            // A file the movie loads by a relative name, as a published movie finds the files beside it:
            // only plain names inside the movie's own folder.
            const movie = movies[+m[1]];
            movie.filesRequested += 1;
            let name = '';
            try {
                name = decodeURIComponent(m[2]);
            } catch {
                // a malformed escape names no file
            }
            const file = path.join(path.dirname(movie.swf), name);
            if (!name || path.dirname(file) !== path.dirname(movie.swf)) {
                send(404, 'text/plain', 'not found');
            } else {
                movie.filesPending += 1;
                res.on('close', () => (movie.filesPending -= 1));
                fs.readFile(file, (err, data) => {
                    if (err) send(404, 'text/plain', 'not found');
                    else send(200, CONTENT_TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream', data);
                });
            }
        } else if (url.pathname.startsWith('/ruffle/') && ruffleFiles.has(url.pathname.slice(8))) {
            const file = path.join(ruffleDir, url.pathname.slice(8));
            send(200, CONTENT_TYPES[path.extname(file)] || 'application/octet-stream', fs.readFileSync(file));
        } else {
            send(404, 'text/plain', 'not found');
        }
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => resolve(server));
    });
}

function deferred() {
    let resolve;
    const promise = new Promise((r) => (resolve = r));
    return { promise, resolve };
}

function withTimeout(promise, ms, what) {
    let timer;
    const timeout = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(what)), ms);
    });
    return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

// Clock time after which frame k has run and frame k+1 has not (see the timing note at the top).
function afterFrame(k, frameRate) {
    const interval = 1000 / frameRate;
    return k * interval + Math.max(interval / 2, 17);
}

// Stage coordinates to page coordinates: Ruffle shows the whole stage centred in the element, scaled to fit.
function stageToPage(box, meta, x, y) {
    const scale = Math.min(box.width / meta.width, box.height / meta.height);
    return {
        x: box.x + (box.width - meta.width * scale) / 2 + x * scale,
        y: box.y + (box.height - meta.height * scale) / 2 + y * scale,
    };
}

// Stops the page's clock a little ahead of its current time (it must be in the future when the call lands).
async function stopClock(page, context) {
    for (let ahead = 100; ; ahead *= 4) {
        const now = await page.evaluate(() => Date.now());
        try {
            await context.clock.pauseAt(now + ahead);
            return;
        } catch (err) {
            if (!/past/.test(err.message) || ahead > 60000) throw err;
        }
    }
}

async function playMovie(browser, port, movie, index) {
    const result = { index, traces: [], fscommands: [], navigations: [], problems: [], meta: null, screenshot: '', error: '' };
    try {
        checkSwf(movie.swf);
    } catch (err) {
        result.error = err.message;
        return result;
    }
    const context = await browser.newContext({ viewport: { width: 64, height: 64 }, deviceScaleFactor: 1 });
    try {
        await context.clock.install();
        const page = await context.newPage();
        const messages = [];
        page.on('console', (msg) => {
            messages.push(
                Promise.all(msg.args().slice(0, 2).map((a) => a.jsonValue().catch(() => undefined))).then((args) => ({
                    type: msg.type(),
                    args,
                    text: msg.text(),
                })),
            );
        });
        page.on('pageerror', (err) => result.problems.push(`page error: ${err.message}`));
        // The server has sent a file some time before the page has it all; a busy machine stretches that.
        let filesInFlight = 0;
        const isMovieFile = (req) => /^\/movie\/\d+\/[^/]+$/.test(new URL(req.url()).pathname);
        page.on('request', (req) => {
            if (isMovieFile(req)) filesInFlight += 1;
        });
        const fileDone = (req) => {
            if (isMovieFile(req)) filesInFlight -= 1;
        };
        page.on('requestfinished', fileDone);
        page.on('requestfailed', fileDone);
        await page.addInitScript(fileCounter);
        await page.addInitScript(navigationRecorder, NAVIGATE_MARK);
        const pageUrl = `http://127.0.0.1:${port}/movie/${index}/`;
        await page.goto(pageUrl);
        await withTimeout(movie.wasRequested, LOAD_TIMEOUT_MS, 'the player did not start');
        // Ruffle's animation loop is running once it asks for the movie; let it take a frame or two on the free clock.
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        await stopClock(page, context);
        // One long step: Ruffle runs at most five frames per step and then drops the time left over, so the
        // time it gathered while starting (with no movie yet) is gone and the movie starts from zero.
        await context.clock.fastForward(10000);
        movie.doRelease();
        await withTimeout(
            page.waitForFunction(() => window.quarnel.meta !== null, null, { polling: 20, timeout: 0 }),
            LOAD_TIMEOUT_MS,
            'the player did not load the movie',
        );
        const meta = await page.evaluate(() => window.quarnel.meta);
        result.meta = meta;
        await page.setViewportSize({ width: Math.max(1, Math.ceil(meta.width)), height: Math.max(1, Math.ceil(meta.height)) });

        const frameRate = meta.frameRate > 0 ? meta.frameRate : 1;
        const end = movie.frames > 0 ? afterFrame(movie.frames, frameRate) : movie.seconds * 1000;
        const events = (movie.events || [])
            .map((e) => ({ ...e, at: e.frame !== undefined ? afterFrame(e.frame, frameRate) : e.ms }))
            .filter((e) => {
                if (e.at <= end) return true;
                result.problems.push(`a ${e.type} event at ${Math.round(e.at)} ms comes after the run's end and was not sent`);
                return false;
            })
            .sort((a, b) => a.at - b.at);
        let clock = 0;
        const advanceTo = async (t) => {
            if (t > clock) {
                await context.clock.runFor(t - clock);
                clock = t;
            }
        };
        const box = await page.locator('#player').boundingBox();
        // Files the movie loads arrive in real time while its clock stands still: before each event and at the
        // end, wait for them and let the player take them in.
        const settleLoads = async () => {
            // A load the movie has just asked for may not have reached the server yet: the page's count says
            // whether there is one.
            const asked = await page.evaluate(() => window.quarnelFilesAsked);
            if (asked === 0 && movie.filesRequested === 0) return false;
            await new Promise((r) => setTimeout(r, FILE_SETTLE_MS));
            await withTimeout(
                (async () => {
                    while (movie.filesRequested < asked || movie.filesPending > 0 || filesInFlight > 0)
                        await new Promise((r) => setTimeout(r, 10));
                })(),
                LOAD_TIMEOUT_MS,
                'a file the movie loads did not arrive',
            );
            await page.evaluate(() => 0);
            await new Promise((r) => setTimeout(r, FILE_SETTLE_MS));
            return true;
        };
        for (const e of events) {
            // A file that arrives only while the clock waits before an event is taken in during the animation
            // frames just before it (up to two), not after it: a click on a loaded picture must find it there.
            // Splitting the advance runs the same animation frames.
            await advanceTo(e.at - Math.min(34, Math.max(0, (e.at - clock) / 2)));
            await settleLoads();
            await advanceTo(e.at);
            await settleLoads();
            const p = stageToPage(box, meta, e.x, e.y);
            if (e.type === 'move') await page.mouse.move(p.x, p.y);
            else if (e.type === 'down') await page.mouse.move(p.x, p.y).then(() => page.mouse.down());
            else if (e.type === 'up') await page.mouse.move(p.x, p.y).then(() => page.mouse.up());
            else if (e.type === 'click') await page.mouse.click(p.x, p.y);
            else throw new Error(`unknown event type ${e.type}`);
        }
        await advanceTo(end);
        // A movie that loaded files gets four more animation frames (68 ms) to take in and show what arrived
        // last; above about 15 frames a second that may run one more movie frame. A busy machine may deliver a
        // request the movie made near the end only during those frames: four more follow the last such request.
        if (await settleLoads()) {
            let quietSteps = 0;
            for (let step = 0; quietSteps < 4 && step < 40; ++step) {
                const requested = movie.filesRequested;
                await context.clock.runFor(17);
                await settleLoads();
                quietSteps = movie.filesRequested === requested ? quietSteps + 1 : 0;
            }
        }
        await page.evaluate(() => 0);
        await new Promise((r) => setTimeout(r, SETTLE_MS));

        if (movie.screenshot) {
            await page.locator('#player').screenshot({ path: movie.screenshot, animations: 'allow', caret: 'initial' });
            result.screenshot = movie.screenshot;
        }
        for (const m of await Promise.all(messages)) {
            const first = typeof m.args[0] === 'string' ? m.args[0] : '';
            const log = LOG_ADAPTER_LINE.exec(first);
            const text = log ? first.slice(log[0].length) : '';
            if (log && log[1] === TRACE_SOURCE_LINE) {
                result.traces.push(...traceLines(text));
            } else if (log && log[1] === WARNING_SOURCE_LINE) {
                result.traces.push(...traceLines(`Warning: ${text}`));
            } else if (log) {
                result.problems.push(`unknown player log line: ${first}`);
            } else if (first === FSCOMMAND_MARK) {
                const [command, args] = JSON.parse(m.args[1]);
                result.fscommands.push({ command, args });
            } else if (first === NAVIGATE_MARK) {
                const [url, target, method] = JSON.parse(m.args[1]);
                result.navigations.push({ url, target, method });
            } else if (first.startsWith('%cERROR') || first.startsWith('%cWARN') || m.type === 'error') {
                result.problems.push(m.text.replace(/%c/g, '').replace(/ color: .*$/, ''));
            }
        }
    } catch (err) {
        result.error = err.message.split('\n')[0];
    } finally {
        movie.doRelease();
        await context.close().catch(() => {});
    }
    return result;
}

function formatResult(r) {
    let out = record('movie', r.index);
    if (r.meta) {
        const m = r.meta;
        out += record('stage', m.width, m.height, m.frameRate, m.numFrames, m.swfVersion);
    }
    for (const t of r.traces) out += record('trace', t);
    for (const f of r.fscommands) out += record('fscommand', f.command, f.args);
    for (const n of r.navigations) out += record('navigate', n.url, n.target, n.method);
    if (r.screenshot) out += record('screenshot', r.screenshot);
    for (const p of r.problems) out += record('problem', p);
    if (r.error) out += record('error', r.error);
    return out + record('end');
}

async function main() {
    const opts = parseArgs(process.argv.slice(2));
    let request;
    if (opts.request) {
        request = JSON.parse(fs.readFileSync(opts.request, 'utf8'));
    } else {
        request = {
            parallel: opts.parallel,
            movies: opts.files.map((f) => ({
                swf: path.resolve(f),
                frames: opts.seconds ? 0 : opts.frames || 1,
                seconds: opts.seconds || 0,
                screenshot: opts.screenshots
                    ? path.join(opts.screenshots, path.basename(path.dirname(path.resolve(f))) + '-' + path.basename(f, '.swf') + '.png')
                    : '',
            })),
        };
    }
    const movies = request.movies.map((m) => {
        const requested = deferred();
        const release = deferred();
        return {
            ...m,
            wasRequested: requested.promise,
            requested: requested.resolve,
            release: release.promise,
            doRelease: release.resolve,
            filesRequested: 0,
            filesPending: 0,
        };
    });

    const require = createRequire(path.join(path.resolve(opts.modules), 'noop.js'));
    const { chromium } = require('playwright-core');
    const ruffleDir = path.join(path.resolve(opts.modules), '@ruffle-rs', 'ruffle');
    const server = await startServer(ruffleDir, movies);
    let browser;
    try {
        // launch() gives the browser a new empty profile in a temporary folder and removes it on close.
        browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: CHROMIUM_FLAGS });
        const results = new Array(movies.length);
        let next = 0;
        const parallel = Math.max(1, Math.min(request.parallel || 4, movies.length));
        const workers = Array.from({ length: parallel }, async () => {
            while (next < movies.length) {
                const i = next++;
                results[i] = await playMovie(browser, server.address().port, movies[i], i);
            }
        });
        await Promise.all(workers);
        const text = results.map(formatResult).join('');
        if (opts.output) fs.writeFileSync(opts.output, text);
        else process.stdout.write(text);
    } finally {
        if (browser) await browser.close().catch(() => {});
        server.close();
    }
}

main().catch((err) => {
    process.stderr.write(`play_swf: ${err.message}\n`);
    process.exit(1);
});
