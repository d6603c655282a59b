// SPDX-License-Identifier: MIT
#pragma once

class Application;

// How the reader's first showing of the run begins: where the last run left it, or without a
// place, as the program's first run does.
enum class ReaderStart { LastPlace, Fresh };

// Creates the program's six windows, hidden, in their fixed order: the splash (the main window),
// the work window, the reader (whose creation reads the work store), the information-page
// viewer, the main menu and the search window; then tells the menu of the sequence it belongs
// to and the reader of the search that hands it hits, and where it starts.
void createWindows(Application &app, ReaderStart start = ReaderStart::LastPlace);

// The same in two steps, for a start that puts the splash on the screen before the other windows
// are made: the splash alone, then the five others and their wiring.
void createSplash(Application &app);
void createAfterSplash(Application &app, ReaderStart start);
