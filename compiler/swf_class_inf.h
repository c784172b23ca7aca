#pragma once

#include "compiler/bin_code.h"
#include "compiler/compiler_messages.h"

#include <string>

// One class of the compiler's class walk (SWFCompiler::GetNextClass fills it).
struct SWFClassInf {
    enum Status { STATUS_OK = 0, STATUS_MESSAGES = 1, STATUS_FAILED = -1 };

    std::string className;  // full name, "com.site.Ball"
    BinCode bin;            // the init-action body of the "__Packages.<name>" sprite
    InfsMgr infs;           // the messages about this class (their location is null, their file the class file)
    int status = STATUS_OK; // 0 no messages, -1 failed (no class sprite), else messages but usable
    bool hasCode = false;   // code was produced
};
