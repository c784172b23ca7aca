#include "editor/document/build/movie_builder.h"
