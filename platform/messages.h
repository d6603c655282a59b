// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The two message boxes of the program. Both are captioned with the application's title, carry
// one OK button, stay above the stay-on-top windows and return once they are dismissed; timers
// keep ticking meanwhile. A box is never narrower than its caption needs, and a screen reader
// announces it as an alert.

// The caption of both boxes from now on; the application sets its title here.
void setBoxCaption(const QString &caption);

// The error box's text: the message with a full stop appended when it is not empty and its last
// character sorts after ".".
QString errorBoxText(const QString &message);

// The box for an error raised in a handler: an error icon and errorBoxText(message).
void showErrorBox(const QString &message);

// The plain message box: the text as it is, no icon.
void showMessage(const QString &text);
