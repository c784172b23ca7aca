#pragma once

// Connects the content replacement dialog to the windows it uses that others own: the Edit Shape dialog
// (with the main frame's stroke and fill pane), the Edit Text dialog, and the resource gallery's categories
// and its Save as resource.
void InstallContentReplacementHost();
