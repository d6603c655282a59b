// SPDX-License-Identifier: MIT
#pragma once

class Application;

// Creates the program's six windows, hidden, in their fixed order: the splash (the main window),
// the work window, the reader (whose creation reads the work store), the information-page
// viewer, the main menu and the search window; then tells the menu of the sequence it belongs
// to and the reader of the search that hands it hits.
void createWindows(Application &app);
