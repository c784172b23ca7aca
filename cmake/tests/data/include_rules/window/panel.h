#pragma once

// A header of a window folder without a wx include of its own.
struct Panel {};
