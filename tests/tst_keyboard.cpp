// SPDX-License-Identifier: MIT
// The program's own Arabic keyboard in real edit boxes: physical keys typing the Arabic
// layout's characters, Alt+Shift switching it off and on, the keys that pass unchanged, the
// desktop's own layouts deciding when they include Arabic, and the edit box's text and mark.

#include "platform/desktopkeyboard.h"
#include "platform/edit.h"
#include "platform/keyboard.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <QProcess>
#include <QScopeGuard>
#include <memory>

namespace {

// The text of every key press that reaches a widget, after the keyboard has had its say.
class Received : public QObject {
public:
    explicit Received(QWidget *widget) { widget->installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::KeyPress)
            texts << static_cast<QKeyEvent *>(event)->text();
        return false;
    }
};

// A key pressed and released as the display reports it: with its X11 key code.
void press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers, quint32 keyCode,
           const QString &text) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers, keyCode, 0, 0, text);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, keyCode, 0, 0, text);
    QApplication::sendEvent(widget, &up);
}

// Keys pressed on the display itself, through XTEST: the desktop's own layouts see them.
// Defined at the end, after the X headers, whose macros would clash with Qt's names.
namespace display {
bool open();
void key(unsigned code, bool down);
constexpr unsigned altKey = 64, shiftKey = 50, qKey = 24;

void click(unsigned code) {
    key(code, true);
    key(code, false);
}
void altShift() {
    key(altKey, true);
    key(shiftKey, true);
    key(shiftKey, false);
    key(altKey, false);
}
} // namespace display

// The desktop's layouts and options, set on the display the test runs on.
bool setDesktopLayouts(const QString &layouts, const QString &options) {
    QProcess setxkbmap;
    setxkbmap.start(QStringLiteral("setxkbmap"),
                    {QStringLiteral("-layout"), layouts, QStringLiteral("-option"),
                     QStringLiteral(""), QStringLiteral("-option"), options});
    return setxkbmap.waitForFinished(10000) && setxkbmap.exitStatus() == QProcess::NormalExit &&
           setxkbmap.exitCode() == 0;
}

// The columns where the box's text is drawn in the text colour (the mark is lighter).
std::pair<int, int> inkColumns(QWidget *box) {
    const QImage image = box->grab().toImage();
    int first = image.width();
    int last = -1;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            if (qGray(image.pixel(x, y)) < 60) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void physicalKeys_data();
    void physicalKeys();
    void typingAWord();
    void altShiftSwitches_data();
    void altShiftSwitches();
    void aSwitchCutShortKeepsTheLayout_data();
    void aSwitchCutShortKeepsTheLayout();
    void shortcutsPass_data();
    void shortcutsPass();
    void copyAndPaste();
    void otherWidgetsTypeLatin();
    void theTextStartsWhereItsDirectionPutsIt_data();
    void theTextStartsWhereItsDirectionPutsIt();
    void theMarkShowsWhatTheKeysType();
    void theDesktopsOwnLayouts_data();
    void theDesktopsOwnLayouts();

private:
    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_edit = nullptr;
    QLineEdit *m_other = nullptr;
    QPushButton *m_button = nullptr;
};

void TestKeyboard::init() {
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    m_edit = new QLineEdit;
    m_other = new QLineEdit;
    m_button = new QPushButton(QStringLiteral("button"));
    layout->addWidget(m_edit);
    layout->addWidget(m_other);
    layout->addWidget(m_button);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_edit->setFocus();
    activateArabicKeyboard();
}

void TestKeyboard::cleanup() {
    m_window.reset();
}

void TestKeyboard::physicalKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<uint>("keyCode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    const auto row = [](const char *name, int key, int modifiers, uint keyCode, const char *text,
                        const char *typed) {
        QTest::newRow(name) << key << modifiers << keyCode << QString::fromUtf8(text)
                            << QString::fromUtf8(typed);
    };
    const int shift = Qt::ShiftModifier;
    row("q", Qt::Key_Q, 0, 24, "q", "ض");
    row("a", Qt::Key_A, 0, 38, "a", "ش");
    row("z", Qt::Key_Z, 0, 52, "z", "ئ");
    row("the key left of 1", Qt::Key_QuoteLeft, 0, 49, "`", "ذ");
    row("[", Qt::Key_BracketLeft, 0, 34, "[", "ج");
    row(";", Qt::Key_Semicolon, 0, 47, ";", "ك");
    row("'", Qt::Key_Apostrophe, 0, 48, "'", "ط");
    row(",", Qt::Key_Comma, 0, 59, ",", "و");
    row("/", Qt::Key_Slash, 0, 61, "/", "ظ");
    row("by its place on another layout", Qt::Key_A, 0, 24, "a", "ض");
    row("a Latin letter past ASCII", Qt::Key_Ugrave, 0, 48, "ù", "ط");
    row("without a key code", Qt::Key_Q, 0, 0, "q", "ض");
    row("without a key code, punctuation", Qt::Key_Period, 0, 0, ".", "ز");
    row("shifted", Qt::Key_H, shift, 43, "H", "أ");
    row("shifted, a diacritic", Qt::Key_Q, shift, 24, "Q", "\u064E");
    row("shifted, a Latin character", Qt::Key_D, shift, 40, "D", "]");
    row("shifted without a key code", Qt::Key_Question, shift, 0, "?", "؟");
    row("lam-alef", Qt::Key_B, 0, 56, "b", "لا");
    row("lam-alef with hamza", Qt::Key_G, shift, 42, "G", "لأ");
    row("an Arabic key", 0x0634, 0, 24, "ش", "ش");
    row("a digit", Qt::Key_1, 0, 10, "1", "1");
    row("space", Qt::Key_Space, 0, 65, " ", " ");
    row("the keypad", Qt::Key_Slash, Qt::KeypadModifier, 106, "/", "/");
    row("a key code off the letter rows", Qt::Key_Q, 0, 200, "q", "q");
}

void TestKeyboard::physicalKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(uint, keyCode);
    QFETCH(QString, text);
    QFETCH(QString, typed);
    press(m_edit, key, Qt::KeyboardModifiers(modifiers), keyCode, text);
    QCOMPARE(m_edit->text(), typed);
}

// The arrangement a reader types by: "hgsghl ugd;l" on a Latin keyboard.
void TestKeyboard::typingAWord() {
    QTest::keyClicks(m_edit, QStringLiteral("hgsghl ugd;l"));
    QCOMPARE(m_edit->text(), QString::fromUtf8("السلام عليكم"));
}

enum class Switch {
    AltThenShift,
    ShiftThenAlt,
    ShiftThenMeta,
    InAButton,
    ThroughTheWindow,
    WithAnotherKey
};

void TestKeyboard::altShiftSwitches_data() {
    QTest::addColumn<Switch>("how");
    QTest::addColumn<QString>("typed");
    const QString switched = QString::fromUtf8("ضqض");
    QTest::newRow("Alt, then Shift") << Switch::AltThenShift << switched;
    QTest::newRow("Shift, then Alt") << Switch::ShiftThenAlt << switched;
    QTest::newRow("Shift, then Alt seen as Meta") << Switch::ShiftThenMeta << switched;
    QTest::newRow("in a button") << Switch::InAButton << switched;
    QTest::newRow("through the window") << Switch::ThroughTheWindow << switched;
    QTest::newRow("Alt+Shift+F1") << Switch::WithAnotherKey << QString::fromUtf8("ضضض");
}

void TestKeyboard::altShiftSwitches() {
    QFETCH(Switch, how);
    QFETCH(QString, typed);
    const auto toggle = [&] {
        switch (how) {
        case Switch::AltThenShift:
            return QTest::keyClick(m_edit, Qt::Key_Shift, Qt::AltModifier);
        case Switch::ShiftThenAlt:
            return QTest::keyClick(m_edit, Qt::Key_Alt, Qt::ShiftModifier);
        case Switch::ShiftThenMeta:
            return QTest::keyClick(m_edit, Qt::Key_Meta, Qt::ShiftModifier);
        case Switch::InAButton:
            return QTest::keyClick(m_button, Qt::Key_Shift, Qt::AltModifier);
        case Switch::ThroughTheWindow:
            return QTest::keyClick(m_window->windowHandle(), Qt::Key_Shift, Qt::AltModifier);
        case Switch::WithAnotherKey:
            return QTest::keyClick(m_edit, Qt::Key_F1, Qt::AltModifier | Qt::ShiftModifier);
        }
    };
    QTest::keyClick(m_edit, Qt::Key_Q);
    toggle();
    QTest::keyClick(m_edit, Qt::Key_Q);
    toggle();
    QTest::keyClick(m_edit, Qt::Key_Q);
    QCOMPARE(m_edit->text(), typed);
}

// Alt and Shift went down, but the desktop took what followed (Alt+Shift+Tab to another
// window): their releases, arriving later or never, do not flip the layout.
void TestKeyboard::aSwitchCutShortKeepsTheLayout_data() {
    QTest::addColumn<bool>("deactivated");
    QTest::newRow("the releases lost, then Shift alone") << false;
    QTest::newRow("the program deactivated") << true;
}

void TestKeyboard::aSwitchCutShortKeepsTheLayout() {
    QFETCH(bool, deactivated);
    QTest::keyPress(m_edit, Qt::Key_Alt);
    QTest::keyPress(m_edit, Qt::Key_Shift, Qt::AltModifier);
    if (deactivated) {
        QEvent deactivate(QEvent::ApplicationDeactivate);
        QApplication::sendEvent(qApp, &deactivate);
        QTest::keyRelease(m_edit, Qt::Key_Shift, Qt::AltModifier);
        QTest::keyRelease(m_edit, Qt::Key_Alt);
    } else {
        QTest::keyClick(m_edit, Qt::Key_Shift);
    }
    QTest::keyClick(m_edit, Qt::Key_Q);
    QCOMPARE(m_edit->text(), QString::fromUtf8("ض"));
}

// Keys held with Ctrl, Alt or Meta reach the edit box as they were pressed.
void TestKeyboard::shortcutsPass_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<uint>("keyCode");
    QTest::addColumn<QString>("text");
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << 54u << "c";
    QTest::newRow("Ctrl+Shift+V") << int(Qt::Key_V) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << 55u << "V";
    QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << 41u << "f";
    QTest::newRow("Meta+Q") << int(Qt::Key_Q) << int(Qt::MetaModifier) << 24u << "q";
}

void TestKeyboard::shortcutsPass() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(uint, keyCode);
    QFETCH(QString, text);
    Received received(m_edit);
    press(m_edit, key, Qt::KeyboardModifiers(modifiers), keyCode, text);
    QCOMPARE(received.texts, QStringList{text});
}

void TestKeyboard::copyAndPaste() {
    QTest::keyClicks(m_edit, QStringLiteral("hgsghl"));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(m_edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8("السلام"));
    m_other->setFocus();
    QTest::keyClick(m_other, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_other->text(), QString::fromUtf8("السلام"));
}

// Only the edit boxes type Arabic: a text editor of the desktop's kind keeps its layout.
void TestKeyboard::otherWidgetsTypeLatin() {
    QTextEdit editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTest::keyClicks(&editor, QStringLiteral("hgs"));
    QCOMPARE(editor.toPlainText(), QStringLiteral("hgs"));
}

// Arabic from the box's right edge, Latin from its left, the mark at the other end.
void TestKeyboard::theTextStartsWhereItsDirectionPutsIt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fromTheRight");
    QTest::newRow("Arabic") << QString::fromUtf8("الملح") << true;
    QTest::newRow("Arabic, then Latin") << QString::fromUtf8("ملح salt") << true;
    QTest::newRow("Latin") << QStringLiteral("salt") << false;
    QTest::newRow("Latin, then Arabic") << QString::fromUtf8("salt ملح") << false;
    QTest::newRow("digits, then Arabic") << QString::fromUtf8("12 ملح") << true;
}

void TestKeyboard::theTextStartsWhereItsDirectionPutsIt() {
    QFETCH(QString, text);
    QFETCH(bool, fromTheRight);
    Edit box(m_window.get());
    box.setGeometry(0, 0, 300, 30);
    box.show();
    box.SetText(text);
    const auto [first, last] = inkColumns(&box);
    QVERIFY2(last > first, "no text drawn");
    const int edge = 12; // the frame and the text's margin
    if (fromTheRight) {
        QVERIFY2(last >= box.width() - edge, qPrintable(QString::number(last)));
        QVERIFY2(first > box.width() / 3, qPrintable(QString::number(first)));
    } else {
        QVERIFY2(first <= edge, qPrintable(QString::number(first)));
        QVERIFY2(last < box.width() * 2 / 3, qPrintable(QString::number(last)));
    }
    // The cursor before the first character stands at the edge the text starts from.
    box.setFocus();
    box.setCursorPosition(0);
    const int cursor = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    QVERIFY2(fromTheRight ? cursor >= box.width() - 2 * edge : cursor <= 2 * edge,
             qPrintable(QString::number(cursor)));
}

// The mark follows the program's switch, and the box draws it anew; a face sized in pixels
// gives a mark sized in pixels.
void TestKeyboard::theMarkShowsWhatTheKeysType() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral("size")));
    Edit box(m_window.get());
    QFont face = box.font();
    face.setPixelSize(16);
    box.setFont(face);
    box.setGeometry(0, 0, 300, 30);
    box.show();
    QCOMPARE(Edit::modeMark(), QString::fromUtf8("ع"));
    const QImage arabic = box.grab().toImage();
    QTest::keyClick(m_edit, Qt::Key_Shift, Qt::AltModifier);
    QCOMPARE(Edit::modeMark(), QStringLiteral("EN"));
    const QImage latin = box.grab().toImage();
    QVERIFY(latin != arabic);
    QTest::keyClick(m_edit, Qt::Key_Shift, Qt::AltModifier);
    QCOMPARE(Edit::modeMark(), QString::fromUtf8("ع"));
    QCOMPARE(box.grab().toImage(), arabic);
}

// Real keys on the display: with one desktop layout the program's own switches; with an Arabic
// group beside the Latin one the desktop's Alt+Shift alone decides; with Arabic alone the
// program's layout switched off types Latin. Latin is typed in every case.
void TestKeyboard::theDesktopsOwnLayouts_data() {
    QTest::addColumn<QString>("layouts");
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("switches"); // the desktop's own switch reaches Arabic
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("marks");
    const QString arabic = QString::fromUtf8("ع");
    const QString latin = QStringLiteral("EN");
    QTest::newRow("one layout") << "us" << "" << false << QString::fromUtf8("ضqض")
                                << QStringList{arabic, latin, arabic};
    QTest::newRow("two groups, Alt+Shift") << "us,ara" << "grp:alt_shift_toggle" << true
                                           << QString::fromUtf8("qضq")
                                           << QStringList{latin, arabic, latin};
    QTest::newRow("Arabic alone") << "ara" << "" << false << QString::fromUtf8("ضqض")
                                  << QStringList{arabic, latin, arabic};
}

void TestKeyboard::theDesktopsOwnLayouts() {
    QFETCH(QString, layouts);
    QFETCH(QString, options);
    QFETCH(bool, switches);
    QFETCH(QString, typed);
    QFETCH(QStringList, marks);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display");
    QVERIFY(display::open());
    const auto restore = qScopeGuard([] { setDesktopLayouts(QStringLiteral("us"), {}); });
    QVERIFY(setDesktopLayouts(layouts, options));
    const DesktopKeyboard desktop;
    QCOMPARE(desktop.switchesToArabic(), switches);
    QCOMPARE(desktop.typesArabicNow(), layouts == QLatin1String("ara"));
    Edit box(m_window.get());
    m_window->layout()->addWidget(&box);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    box.setFocus(); // the edit box taking the focus reads the desktop's layouts
    QTRY_VERIFY(box.hasFocus());
    QString expected;
    for (int i = 0; i < typed.size(); ++i) {
        if (i > 0)
            display::altShift();
        QTRY_COMPARE(Edit::modeMark(), marks[i]);
        display::click(display::qKey);
        expected += typed[i];
        QTRY_COMPARE(box.Text(), expected);
    }
    QVERIFY(box.Text().contains(QLatin1Char('q')));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {
namespace display {

::Display *connection() {
    static ::Display *const opened = XOpenDisplay(nullptr);
    return opened;
}

bool open() {
    int event = 0, error = 0, major = 0, minor = 0;
    return connection() && XTestQueryExtension(connection(), &event, &error, &major, &minor);
}

void key(unsigned code, bool down) {
    XTestFakeKeyEvent(connection(), code, down, CurrentTime);
    XSync(connection(), False);
}

} // namespace display
} // namespace
