// SPDX-License-Identifier: MIT
#pragma once

// The reading settings on the screen: drawn into a text view, and chosen in a small panel.

#include "richtext/control/richedit.h"
#include "reader/readingsettings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;

// Draws the text view in the settings: the theme's colours, the face, the spacing (`unchosen`
// where the reader has chosen none) and the diacritics. On the screen only: the document, and
// so printing and copying, stay the book's. The measure and the pages are the window's to lay.
void applyReadingSettings(RichEdit &text, const ReadingSettings &settings, LineSpacing unchosen);

// The view's style the settings ask for (`unchosen` as above).
ViewStyle viewStyleOf(const ReadingSettings &settings, LineSpacing unchosen);

// The reader's choices in Arabic, one labelled control each, reached by Tab and named for a
// screen reader: the theme, the face, the spacing, the measure, the pages and the diacritics.
// A choice the reader makes is told at once by `changed`; setSettings tells nothing.
class ReadingSettingsPanel : public QWidget {
    Q_OBJECT
public:
    // `unchosen` is the spacing shown while the reader has chosen none.
    explicit ReadingSettingsPanel(LineSpacing unchosen, QWidget *parent = nullptr);

    void setSettings(const ReadingSettings &settings);
    // The spacing shown while the reader has chosen none, from now on.
    void setUnchosenSpacing(LineSpacing unchosen);
    const ReadingSettings &settings() const { return m_settings; }

signals:
    void changed(const ReadingSettings &settings);

private:
    void choose();

    LineSpacing m_unchosen;
    ReadingSettings m_settings;
    bool m_showing = false; // setSettings is filling the controls
    QComboBox *const m_theme;
    QComboBox *const m_face;
    QComboBox *const m_spacing;
    QComboBox *const m_measure;
    QComboBox *const m_pages;
    QCheckBox *const m_diacritics;
};
