// SPDX-License-Identifier: MIT
#pragma once

// Reading a printed PDF back the way a reader of it would: its pages, their text (pdftotext,
// with Arabic presentation forms folded back to letters) and the boxes of the text on the page
// (pdftotext -bbox), and a page as a picture (pdftoppm).

#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QDebug>
#include <QDir>

namespace pdf {

// The program's standard output; a program that fails or cannot start gives an empty result
// and a warning naming it.
inline QByteArray run(const QString &program, const QStringList &arguments, int timeoutMs = 60000) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(QLatin1Char(' '))
                             << "failed:" << process.readAllStandardError().left(500);
        return {};
    }
    return process.readAllStandardOutput();
}

inline int pageCount(const QString &file) {
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {file}));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

struct Page {
    QSizeF size;         // in points
    QList<QRectF> boxes; // of the words, in points from the page's top-left corner
    QStringList words;   // beside them, each as pdftotext spells it
};

inline QList<Page> pages(const QString &file) {
    QXmlStreamReader xml(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}));
    QList<Page> result;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        auto value = [&a](const char *name) { return a.value(QLatin1String(name)).toDouble(); };
        if (xml.name() == QLatin1String("page"))
            result.push_back({QSizeF(value("width"), value("height")), {}, {}});
        else if (xml.name() == QLatin1String("word") && !result.isEmpty()) {
            result.last().boxes.push_back(QRectF(QPointF(value("xMin"), value("yMin")),
                                                 QPointF(value("xMax"), value("yMax"))));
            result.last().words.push_back(xml.readElementText());
        }
    }
    return result;
}

// The words of a text, presentation forms folded to the letters (NFKC), the directional marks
// pdftotext writes around right-to-left lines dropped.
inline QStringList words(const QString &text) {
    QString folded = text.normalized(QString::NormalizationForm_KC);
    folded.remove(QRegularExpression(QStringLiteral("[\\x{200e}\\x{200f}\\x{202a}-\\x{202e}]")));
    return folded.split(QRegularExpression(QStringLiteral("[\\s\\p{P}]+")), Qt::SkipEmptyParts);
}

// The text layer, or only the part of it within `area` (in points) on every page.
inline QString text(const QString &file, const QRectF &area = {}) {
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (!area.isNull()) {
        const QRect r = area.toAlignedRect(); // at pdftotext's 72 dpi a pixel is a point
        arguments << QStringLiteral("-x") << QString::number(r.x()) << QStringLiteral("-y")
                  << QString::number(r.y()) << QStringLiteral("-W") << QString::number(r.width())
                  << QStringLiteral("-H") << QString::number(r.height());
    }
    return QString::fromUtf8(
        run(QStringLiteral("pdftotext"), arguments << file << QStringLiteral("-")));
}

// The letters a text layer keeps: no lam, no alef, no mark over or under a letter.
inline QString skeleton(QString text) {
    return text.remove(QRegularExpression(QStringLiteral(
        "[\\x{0644}\\x{0627}\\x{0622}\\x{0623}\\x{0625}\\x{064b}-\\x{065f}\\x{0670}]")));
}

// The length of the longest common subsequence of the two strings.
inline qsizetype commonSubsequence(const QString &a, const QString &b) {
    QList<qsizetype> previous(b.size() + 1, 0);
    QList<qsizetype> current(b.size() + 1, 0);
    for (const QChar c : a) {
        for (qsizetype j = 0; j < b.size(); ++j)
            current[j + 1] = c == b[j] ? previous[j] + 1 : qMax(previous[j + 1], current[j]);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// The F1 score of the words got against the words expected, each word counted as often as it
// occurs.
inline double wordF1(const QStringList &expected, const QStringList &got) {
    QHash<QString, int> want;
    for (const QString &w : expected)
        ++want[w];
    int hits = 0;
    for (const QString &w : got) {
        auto it = want.find(w);
        if (it != want.end() && *it > 0) {
            --*it;
            ++hits;
        }
    }
    if (expected.isEmpty() || got.isEmpty())
        return expected.isEmpty() && got.isEmpty() ? 1 : 0;
    const double precision = double(hits) / got.size();
    const double recall = double(hits) / expected.size();
    return hits == 0 ? 0 : 2 * precision * recall / (precision + recall);
}

// Page n (from 1) in grey at the resolution.
inline QImage pageImage(const QString &file, int n, int dpi) {
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
         QString::number(n), QStringLiteral("-l"), QString::number(n),
         QStringLiteral("-singlefile"), file, base});
    return QImage(base + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

// The mean difference of two pictures of a page, 0 (alike) to 255.
inline double difference(const QImage &a, const QImage &b) {
    if (a.size() != b.size() || a.isNull())
        return 255;
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *p = a.constScanLine(y);
        const uchar *q = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            sum += qAbs(int(p[x]) - int(q[x]));
    }
    return double(sum) / (qint64(a.width()) * a.height());
}

// The smallest rectangle holding every dark pixel, empty for a blank page.
inline QRect ink(const QImage &image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *p = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (p[x] < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace pdf
