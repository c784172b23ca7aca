// The script a published page loads before the web player: the player's settings for the page and, for a
// page opened from a local folder (a file: address), the files the player fetches. A browser lets such a
// page run scripts from its folders but read no file there, so each file the player fetches has a script
// copy beside it, "<file>.js", that hands its bytes (base64) to QuarnelLocalFile.
(function () {
    "use strict";
    const ruffle = (window.RufflePlayer = window.RufflePlayer || {});
    // The movie plays at once, as the page's object asks; settings made before this script stay.
    ruffle.config = Object.assign({ autoplay: "on" }, ruffle.config);
    if (window.location.protocol !== "file:") return;

    const copies = new Map();
    window.QuarnelLocalFile = (data) => {
        const script = document.currentScript;
        if (script) copies.set(script.src, data);
    };
    const loads = new Map();
    const copyOf = (address) => {
        const src = address + ".js";
        if (!loads.has(src))
            loads.set(src, new Promise((resolve) => {
                const script = document.createElement("script");
                script.src = src;
                script.onload = () => resolve(copies.get(script.src));
                script.onerror = () => resolve(undefined);
                document.head.appendChild(script);
            }));
        return loads.get(src);
    };
    const types = { wasm: "application/wasm", swf: "application/x-shockwave-flash" };
    const fetchFromBrowser = window.fetch.bind(window);
    window.fetch = async (input, init) => {
        const url = new URL(input instanceof Request ? input.url : String(input), document.baseURI);
        if (url.protocol !== "file:") return fetchFromBrowser(input, init);
        url.search = "";
        url.hash = "";
        const data = await copyOf(url.href);
        // No copy: the browser says why it cannot read the file.
        if (data === undefined) return fetchFromBrowser(input, init);
        const text = atob(data);
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
        const name = url.pathname.slice(url.pathname.lastIndexOf("/") + 1);
        const extension = name.slice(name.lastIndexOf(".") + 1).toLowerCase();
        const response = new Response(bytes, {
            status: 200,
            headers: { "Content-Type": types[extension] || "application/octet-stream", "Content-Length": String(bytes.length) },
        });
        // The player takes the movie's own address from the answer.
        Object.defineProperty(response, "url", { value: url.href });
        return response;
    };
})();
