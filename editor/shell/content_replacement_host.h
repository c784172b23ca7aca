#pragma once

// Connects the content replacement dialog to the windows of the main frame that it uses: the resource
// gallery's categories and its Save as resource.
void InstallContentReplacementHost();
