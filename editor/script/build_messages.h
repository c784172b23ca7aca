#pragma once

#include "compiler/compiler_messages.h"
#include "editor/script/script_compile_unit.h"

#include <memory>
#include <string>

// The messages of one compiled script of a build, as the build job hands them on: the list, the compile
// unit that every message's location points at, and the place of the script as its names read during
// the build ("Scene = Scene 1, Layer = Layer 1, Frame = 3, "). The build compiles from memory, so the
// unit has no temporary file; its movie pointer is cleared: the movie was the build's private copy. A
// class's messages have no unit and no place; their messages carry the class file instead.
class CBuildMessages : public InfsMgr {
public:
    CBuildMessages() = default;
    explicit CBuildMessages(const InfsMgr& messages) : InfsMgr(messages) {}

    std::unique_ptr<CScriptCompileUnit> m_unit;
    std::string m_placeText;
};
