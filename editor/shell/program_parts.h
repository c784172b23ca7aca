#pragma once

// Puts the editor's windows that live above the shell (the stage, the library and gallery panels, the
// replacement dialogs, the tools panel) into its factories. The program does it before it starts, and so
// does every test that starts the whole program, so that both run the same editor.
void InstallProgramParts();
