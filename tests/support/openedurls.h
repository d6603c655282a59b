// SPDX-License-Identifier: MIT
#pragma once

// The desktop's handler of outside links, stood in for: the addresses the program asks it to
// open, for the schemes given, are kept for as long as the object lives.

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace support {

class OpenedUrls : public QObject {
    Q_OBJECT
public:
    explicit OpenedUrls(const QStringList &schemes);
    ~OpenedUrls() override;

    QList<QUrl> urls;

public slots:
    void openUrl(const QUrl &url) { urls << url; }

private:
    QStringList m_schemes;
};

} // namespace support
