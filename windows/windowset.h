#pragma once

class Application;

// Creates the program's six windows, hidden, in their fixed order: the splash (the main window),
// the work window, the reader (whose creation reads the work store), the information-page
// viewer, the main menu and the search window.
void createWindows(Application &app);
