trace("b");
#include "a.as"
