// SPDX-License-Identifier: MIT
#include "wordprocessor.h"

#include "bookerror.h"
#include "bookfiles.h"

#include "base/say.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Also the figure shown in the message; waitForFinished takes milliseconds, hence the factor of
// 1000.
constexpr int conversionSeconds = 120;

// Searches the PATH, the first name winning; an empty string means that neither was found.
QString libreOffice() {
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

// The copy, the profile and the result all live in `work`, which is deleted on return and on every
// throw. `path` serves only for the suffix and the messages; the original file is not opened.
QByteArray convertedToRtf(const QByteArray &bytes, const QString &path) {
    const QString office = libreOffice();
    if (office.isEmpty())
        throw BookError(say("%1: a word processor's file; save the chapter as RTF in your word "
                            "processor, or install libreoffice-writer",
                            "%1: ملف معالج نصوص؛ احفظ الفصل بصيغة RTF في معالج النصوص، أو ثبّت "
                            "libreoffice-writer")
                            .arg(path));
    const QTemporaryDir work;
    // The fixed stem makes the result's name known beforehand, chapter.rtf, whatever `path` is
    // called; the suffix still tells LibreOffice the format.
    const QString input = work.filePath(QStringLiteral("chapter.") + QFileInfo(path).suffix());
    QFile copy(input);
    if (!work.isValid() || !copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size())
        throw BookError(
            say("%1: no room to convert it to RTF", "%1: لا مكان لتحويله إلى RTF").arg(path));
    // Flushes the buffered bytes, so that the other process finds the whole file.
    copy.close();
    QProcess convert;
    // Puts error output in the same stream, from which the failure message below takes its last
    // line.
    convert.setProcessChannelMode(QProcess::MergedChannels);
    // The tools point fontconfig at no installed face and Qt at no display, for themselves
    // alone: LibreOffice needs the faces (it fails without any) and chooses its own display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("FONTCONFIG_FILE"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    convert.setProcessEnvironment(environment);
    // The arguments go as a list, without a shell, so spaces in paths need no quoting.
    // UserInstallation expects a URL, unlike --outdir.
    convert.start(office,
                  {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                   QStringLiteral("-env:UserInstallation=") +
                       QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
                   QStringLiteral("--convert-to"), QStringLiteral("rtf"),
                   QStringLiteral("--outdir"), work.path(), input});
    if (!convert.waitForFinished(conversionSeconds * 1000)) {
        convert.kill();
        // Lets the killed process end before `work` removes the directory it was using.
        convert.waitForFinished();
        throw BookError(say("%1: LibreOffice did not convert it to RTF within %2 s",
                            "%1: لم يحوّله LibreOffice إلى RTF في %2 ثانية")
                            .arg(path)
                            .arg(conversionSeconds));
    }
    const QString rtf = work.filePath(QStringLiteral("chapter.rtf"));
    // The exit code alone does not settle it: a run that ends with 0 but leaves no file counts as
    // failed too.
    if (convert.exitStatus() != QProcess::NormalExit || convert.exitCode() != 0 ||
        !QFileInfo::exists(rtf)) {
        // Trimmed first, or a final newline would make the last line empty. If nothing was said,
        // the exit code stands in.
        const QString said = QString::fromLocal8Bit(convert.readAll()).trimmed().section(u'\n', -1);
        throw BookError(
            say("%1: LibreOffice could not convert it to RTF: %2",
                "%1: تعذر على LibreOffice تحويله إلى RTF: %2")
                .arg(path, said.isEmpty() ? QString::number(convert.exitCode()) : said));
    }
    return readPlainFile(rtf, defaultLargestFile);
}
