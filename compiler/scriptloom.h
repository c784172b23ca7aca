#pragma once

// Everything a caller of the ActionScript compiler uses.
#include "compiler/bin_code.h"
#include "compiler/code_type.h"
#include "compiler/infs_mgr.h"
#include "compiler/swf_class_inf.h"
#include "compiler/swf_compiler.h"
