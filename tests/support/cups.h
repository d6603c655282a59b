// SPDX-License-Identifier: MIT
#pragma once

// The real print path as the tests see it: the CUPS scheduler, the default queue on cups-pdf,
// its jobs (ipptool) and the PDF cups-pdf wrote for each.

#include "pdf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace cups {

inline bool schedulerRunning() {
    return pdf::run(QStringLiteral("lpstat"), {QStringLiteral("-r")})
        .contains("scheduler is running");
}

inline QString defaultPrinter() {
    const QString out =
        QString::fromUtf8(pdf::run(QStringLiteral("lpstat"), {QStringLiteral("-d")}));
    const qsizetype colon = out.indexOf(QStringLiteral("destination: "));
    return colon < 0 ? QString() : out.mid(colon + 13).trimmed();
}

inline bool isCupsPdf(const QString &printer) {
    return pdf::run(QStringLiteral("lpstat"), {QStringLiteral("-v"), printer})
        .contains("cups-pdf:/");
}

// Why the print tests cannot run here, or nothing when they can.
inline QString missing() {
    if (!schedulerRunning())
        return QStringLiteral("no CUPS scheduler is running (start cupsd as .ci/run does)");
    const QString printer = defaultPrinter();
    if (printer.isEmpty() || !isCupsPdf(printer))
        return QStringLiteral("the default printer is not a cups-pdf queue (see .ci/run)");
    return {};
}

struct Job {
    int id;
    QString state;
    int pages; // the impressions completed so far
    QString name;
};

// The document format is asked for too: with it the scheduler reads a finished job's attributes
// back in full, its name among them, which it leaves out otherwise.
inline QList<Job> jobs(const QString &printer) {
    QTemporaryFile request;
    request.open();
    request.write(
        "{\n OPERATION Get-Jobs\n GROUP operation-attributes-tag\n"
        " ATTR charset attributes-charset utf-8\n"
        " ATTR naturalLanguage attributes-natural-language en\n"
        " ATTR uri printer-uri $uri\n ATTR name requesting-user-name $user\n"
        " ATTR keyword which-jobs all\n"
        " ATTR keyword requested-attributes "
        "job-id,job-state,job-impressions-completed,job-name,document-format\n"
        " STATUS successful-ok\n DISPLAY job-id\n DISPLAY job-state\n"
        " DISPLAY job-impressions-completed\n DISPLAY job-name\n}\n");
    request.close();
    const QString out = QString::fromUtf8(
        pdf::run(QStringLiteral("ipptool"),
                 {QStringLiteral("-c"), QStringLiteral("ipp://localhost/printers/") + printer,
                  request.fileName()}));
    QList<Job> result;
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) { // after the header line
        const QStringList f = lines.at(i).split(QLatin1Char(','));
        if (f.size() >= 4)
            result.push_back(
                {f.at(0).toInt(), f.at(1), f.at(2).toInt(), f.mid(3).join(QLatin1Char(','))});
    }
    std::sort(result.begin(), result.end(), [](const Job &a, const Job &b) { return a.id < b.id; });
    return result;
}

inline int lastJob(const QString &printer) {
    const QList<Job> all = jobs(printer);
    return all.isEmpty() ? 0 : all.last().id;
}

inline QList<Job> jobsAfter(const QString &printer, int after) {
    QList<Job> result = jobs(printer);
    result.removeIf([after](const Job &j) { return j.id <= after; });
    return result;
}

inline bool unfinished(const Job &job) {
    return job.state == QLatin1String("pending") || job.state == QLatin1String("processing") ||
           job.state == QLatin1String("held");
}

inline bool allEnded(const QList<Job> &jobs) {
    return std::none_of(jobs.begin(), jobs.end(), unfinished);
}

// Where cups-pdf writes the current user's files: the Out setting of its configuration.
inline QString outputDirectory() {
    QString out = QStringLiteral("/var/spool/cups-pdf/${USER}");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : conf.readAll().split('\n')) {
            if (line.startsWith("Out ") || line.startsWith("Out\t"))
                out = QString::fromUtf8(line.mid(4).trimmed());
        }
    }
    const passwd *user = getpwuid(getuid());
    out.replace(QStringLiteral("${HOME}"), QFile::decodeName(user->pw_dir));
    out.replace(QStringLiteral("${USER}"), QFile::decodeName(user->pw_name));
    return out;
}

// The file of a completed job: cups-pdf labels it with the job's number.
inline QString outputOf(int job) {
    const QDir dir(outputDirectory());
    const QRegularExpression label(QStringLiteral("(^job_%1-.*|-job_%1)\\.pdf$").arg(job));
    for (const QString &name : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
        if (label.match(name).hasMatch())
            return dir.filePath(name);
    }
    return {};
}

} // namespace cups
