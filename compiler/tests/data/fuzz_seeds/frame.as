/:score = 5;
if (a eq b and not c) { s = a add b; }
ifFrameLoaded ("S", 5) { set("/:v", eval("x" + i)); }
for (var k in o) { switch (k) { case "a": break; default: continue; } }
try { throw new Error("e"); } catch (e) { } finally { }
x = a ? [1, {b: 2}] : function (q) { return typeof q; };
#include "lib.as"
