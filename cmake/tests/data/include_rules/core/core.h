#pragma once

#include "layer/layer.h"
#include "window/panel.h"
