// SPDX-License-Identifier: MIT
#include "readingsettings.h"

#include "platform/colour.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "reader/palette.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QScopedValueRollback>

namespace {

// The themes' names as the reader reads them, by the palette's row names.
QString themeCaption(QStringView row) {
    if (row == u"sepia")
        return QStringLiteral("بني فاتح");
    if (row == u"night")
        return QStringLiteral("ليلي");
    // Any other row name gets the paper caption, so a new theme in the palette needs a branch of
    // its own above.
    return QStringLiteral("ورقي");
}

// The box belongs to the parent. The order of the captions is the order of its indexes, which the
// panel turns into settings.
QComboBox *choices(QWidget *parent, const QStringList &captions) {
    auto *box = new QComboBox(parent);
    box->addItems(captions);
    box->setLayoutDirection(Qt::RightToLeft);
    return box;
}

} // namespace

ViewStyle viewStyleOf(const ReadingSettings &settings, LineSpacing unchosen) {
    ViewStyle style;
    const bool amiri = settings.face == ReadingFace::Amiri;
    // Diacritics are hidden by choosing another font family, not by touching the text. With
    // diacritics on and the book's face chosen, style.face stays as ViewStyle sets it.
    if (!settings.diacritics)
        style.face = QString::fromLatin1(amiri ? bareAmiriFontFamily : bareBookFontFamily);
    else if (amiri)
        style.face = QString::fromLatin1(amiriFontFamily);
    style.linePitch = linePitch(settings.spacing.value_or(unchosen));
    return style;
}

void applyReadingSettings(RichEdit &text, const ReadingSettings &settings, LineSpacing unchosen) {
    const palette::Theme &theme = palette::theme(settings.theme);
    text.SetColours({theme.paper, theme.ink, theme.selection, theme.selectedInk});
    text.SetChapterColours(theme.headings);
    text.SetViewStyle(viewStyleOf(settings, unchosen));
}

// The captions of the face, the spacing and the measure must stand in the order of their
// enumerators, as setSettings() and choose() cast between index and enumerator. The theme's box
// starts empty and is filled from the palette below.
ReadingSettingsPanel::ReadingSettingsPanel(LineSpacing unchosen, QWidget *parent)
    : QWidget(parent), m_unchosen(unchosen), m_theme(choices(this, {})),
      m_face(choices(this, {QStringLiteral("خط الكتاب (نسخ)"), QStringLiteral("الأميري")})),
      m_spacing(choices(this, {QStringLiteral("تباعد الكتاب"), QStringLiteral("مريح"),
                               QStringLiteral("متقارب")})),
      m_measure(choices(this, {QStringLiteral("ضيق"), QStringLiteral("متوسط"),
                               QStringLiteral("عريض")})),
      m_pages(choices(this, {QStringLiteral("صفحة واحدة"), QStringLiteral("صفحتان متقابلتان")})),
      m_diacritics(new QCheckBox(QStringLiteral("إظهار التشكيل"), this)) {
    setLayoutDirection(Qt::RightToLeft);
    setAccessibleName(QStringLiteral("إعدادات القراءة"));
    for (const palette::Theme &row : palette::themes)
        m_theme->addItem(themeCaption(row.name), QString::fromUtf16(row.name));
    auto *form = new QFormLayout(this);
    const std::pair<const char16_t *, QComboBox *> rows[] = {
        {u"الألوان", m_theme}, {u"الخط", m_face},        {u"تباعد الأسطر", m_spacing},
        {u"عرض السطر", m_measure}, {u"الصفحات", m_pages},
    };
    for (const auto &[caption, box] : rows) {
        // The label is the box's buddy: its name for a screen reader, and Alt+ its letter.
        auto *label = new QLabel(QString::fromUtf16(caption), this);
        label->setBuddy(box);
        box->setAccessibleName(label->text());
        form->addRow(label, box);
        // Connected after the boxes have their items, so filling them does not count as a choice.
        connectGuarded(box, &QComboBox::currentIndexChanged, this, [this] { choose(); });
    }
    form->addRow(m_diacritics);
    connectGuarded(m_diacritics, &QCheckBox::toggled, this, [this] { choose(); });
    setSettings(m_settings);
}

void ReadingSettingsPanel::setSettings(const ReadingSettings &settings) {
    m_settings = settings;
    // Each control set below signals its change, and choose() would then read a half-filled panel
    // as the reader's choice. The flag holds it off and is put back on every way out.
    const QScopedValueRollback<bool> showing(m_showing, true);
    m_theme->setCurrentIndex(
        int(&palette::theme(settings.theme) - palette::themes.data()));
    m_face->setCurrentIndex(int(settings.face));
    m_spacing->setCurrentIndex(int(settings.spacing.value_or(m_unchosen)));
    m_measure->setCurrentIndex(int(settings.measure));
    m_pages->setCurrentIndex(settings.twoPages ? 1 : 0);
    m_diacritics->setChecked(settings.diacritics);
}

void ReadingSettingsPanel::setUnchosenSpacing(LineSpacing unchosen) {
    m_unchosen = unchosen;
    // Shows the new spacing only where none was chosen; a chosen one stays, and nothing is
    // emitted.
    setSettings(m_settings);
}

// What the controls show, as the reader's choice. The spacing counts as chosen once the
// reader has changed it from what was shown.
void ReadingSettingsPanel::choose() {
    if (m_showing)
        return;
    // Starts from the settings held, so a spacing not yet chosen stays unset unless the test below
    // sets it.
    ReadingSettings chosen = m_settings;
    chosen.theme = m_theme->currentData().toString();
    chosen.face = ReadingFace(m_face->currentIndex());
    const auto spacing = LineSpacing(m_spacing->currentIndex());
    // If only the theme changes, the spacing box still shows the unchosen value and the setting
    // stays empty, free to follow setUnchosenSpacing(). Once set, going back to that value stores
    // it as a choice.
    if (spacing != m_settings.spacing.value_or(m_unchosen))
        chosen.spacing = spacing;
    chosen.measure = Measure(m_measure->currentIndex());
    chosen.twoPages = m_pages->currentIndex() == 1;
    chosen.diacritics = m_diacritics->isChecked();
    if (chosen == m_settings)
        return;
    // Stored before the signal, so a slot that asks settings() gets the new choice.
    m_settings = chosen;
    emit changed(m_settings);
}
