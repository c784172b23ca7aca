#pragma once

class wxFrame;

// The main window the program shows until the application shell replaces it.
wxFrame* CreatePlainMainWindow();
