#pragma once

// The base of the process-wide objects that the named object registry owns. The registry and this base
// belong to the platform library; until they are there, the font library carries a stand-in of its own
// (see font_objects.cpp), and this header supplies the base.
#if __has_include("platform/object_registry.h")
#include "platform/object_registry.h"
#else
#define QUARNEL_FONTS_OWN_REGISTRY 1
class CSingleton {
public:
    virtual ~CSingleton() = default;
};
#endif
