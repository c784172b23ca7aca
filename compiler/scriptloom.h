#pragma once

// Everything a caller of the ActionScript compiler uses.
#include "compiler/bin_code.h"
#include "compiler/code_type.h"
#include "compiler/compiler_messages.h"
#include "compiler/swf_class_inf.h"
#include "compiler/swf_compiler.h"
