#pragma once

#include <string>

// A generated frame script for the compiler benchmarks: a mix of the statements and expressions real
// scripts use, ten lines per block.
namespace bench {

inline std::string GeneratedScript(int lines) {
    std::string s;
    for (int i = 0; s.size() == 0 || i * 10 < lines; ++i) {
        std::string n = std::to_string(i);
        s += "function step" + n + "(clip:MovieClip, dx:Number):Void {\n";
        s += "    var speed = clip._x * 0.5 + dx / 2 - (dx % 3);\n";
        s += "    if (speed > 10 && clip._visible || !clip.enabled) { clip.gotoAndStop(\"frame" + n + "\"); }\n";
        s += "    for (var i = 0; i < 10; i++) { clip[\"item\" + i]._alpha = i * 10; }\n";
        s += "    switch (clip.state) { case 1: trace(\"one\"); break; default: clip.state = 0; }\n";
        s += "    var o = {name: \"clip" + n + "\", list: [1, 2, 3], f: function (x) { return x ? x : null; }};\n";
        s += "    try { o.f(speed); } catch (e:Error) { trace(e.message); }\n";
        s += "    return;\n";
        s += "}\n";
        s += "step" + n + "(_root.ball, " + n + ");\n";
    }
    return s;
}

} // namespace bench
