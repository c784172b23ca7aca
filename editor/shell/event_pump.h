#pragma once

// Lets the windows' own events (painting, sizing, timers) run while the main thread is busy outside the
// event loop, as during start-up; the user's input and the workers' events wait for the loop.
void PumpWindowEvents();
