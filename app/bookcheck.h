// SPDX-License-Identifier: MIT
#pragma once

// Checks a book appended to the program's file before any window is made: every entry the
// program will ask for is there (the table of contents, a chapter for each of its titles, the
// information pages, each window's picture at both sizes), each chapter inflates to its end
// and each picture is a JPEG. The first fault throws an Error naming the entry. The linked-in
// book, checked by the builder that made it, is not read again.
void checkOwnBook();
