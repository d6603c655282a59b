// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The message boxes of the program. Each is captioned with the application's title, stays above
// the stay-on-top windows and returns once it is dismissed; timers keep ticking meanwhile. A box
// is never narrower than its caption needs, and a screen reader announces it as an alert. The
// two plain ones carry one OK button.

// The caption of both boxes from now on; the application sets its title here.
void setBoxCaption(const QString &caption);

// The error box's text: the message with a full stop appended when it is not empty and its last
// character sorts after ".".
QString errorBoxText(const QString &message);

// The box for an error raised in a handler: an error icon and errorBoxText(message).
void showErrorBox(const QString &message);

// The plain message box: the text as it is, no icon.
void showMessage(const QString &text);

// The question box: the text with a question icon and the buttons yes and no, yes the default
// (Enter) and no the answer of Escape; true for yes.
bool askQuestion(const QString &text);
