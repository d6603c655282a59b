#pragma once

#include "platform/keypreview.h"
#include "skin.h"

class Edit;
class ListBox;
class QAction;
class QMenu;
class RichEdit;

// The reader: the chapter list across the top, the chapter on show below it, and between them
// the find box with its find button. A right-click in the text offers copy.
class Tbookf : public SkinnedForm {
    Q_OBJECT
public:
    Tbookf();

    // Marks the chapter of the search hit opened last in the list, selects the hit from the
    // selection start on and scrolls it into view; before any hit, no row is marked and the
    // selection is emptied at its start.
    void applyHandOff();

    ListBox *const ListBox1;   // the chapter list: row r stands for chapter r + 1
    RichEdit *const RichEdit1; // the text view
    Edit *const Edit1;         // the find box
    QMenu *const PopupMenu1;   // the text view's pop-up menu
    QAction *const N1;         // its one item, copy

private:
    void FormCreate();
    void FormShow();
    void FormKeyDown(int key);
    void ListBox1Click();
    void Button2Click();
    void N1Click();
    void RichEdit1ContextPopup(QPoint at);
    void fillChapterList();
    void Label5Click();
    void keepAboveOtherPrograms();

    KeyPreview m_keyPreview;
};

extern Tbookf *bookf;
