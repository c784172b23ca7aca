trace("a");
#include "b.as"
