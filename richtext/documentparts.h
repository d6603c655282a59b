// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTextFormat>
#include <array>
#include <memory>

class QTextDocument;

// The parts of a document that stand outside its text flow: the page headers and footers a
// file gives, each a document of its own, with the rules that choose one for a page. They hang
// on the body's document as a child object, so the text, its positions and its view are those
// of the body alone.
class DocumentParts : public QObject {
    Q_OBJECT
public:
    enum Part { Header, HeaderLeft, HeaderFirst, Footer, FooterLeft, FooterFirst, PartCount };
    // A character property: the text in it stands for the page's number.
    static constexpr int PageNumberProperty = QTextFormat::UserProperty + 1;

    explicit DocumentParts(QTextDocument &body);
    ~DocumentParts() override;

    static const DocumentParts *of(const QTextDocument &body); // nullptr when it has none
    static DocumentParts &on(QTextDocument &body);             // made when missing

    // A new empty document for the part, in place of any it had.
    QTextDocument &make(Part part);
    void setTitlePage(bool on) { m_titlePage = on; }
    void setFacingPages(bool on) { m_facingPages = on; }

    // The header or footer of page `page` (from 1), or nullptr: a title page has the first
    // page's own (none when the file gives none), even pages of facing pages the left one
    // where there is one, every other page the plain one.
    const QTextDocument *header(int page) const { return choose(Header, page); }
    const QTextDocument *footer(int page) const { return choose(Footer, page); }

    // A copy of a part with its page fields reading `page`.
    static std::unique_ptr<QTextDocument> numbered(const QTextDocument &part, int page);

private:
    const QTextDocument *choose(Part plain, int page) const;

    std::array<std::unique_ptr<QTextDocument>, PartCount> m_parts;
    bool m_titlePage = false;
    bool m_facingPages = false;
};
