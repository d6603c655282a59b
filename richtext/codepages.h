// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <vector>

// The Windows code page of an RTF font character set (\fcharsetN); 0 for the default set,
// which means the document's code page.
int codePageOfCharset(int charset);

// Decodes 8-bit text by Windows code page number, keeping one decoder per code page; the
// bytes of a double-byte character are decoded together when they come in one call. A code
// page the reader does not take, or one the system has no decoder for, is read as
// Windows-1252.
class CodePageDecoders {
public:
    QString decode(int codePage, QByteArrayView bytes);

private:
    QStringDecoder &decoder(int codePage);

    std::vector<std::pair<int, QStringDecoder>> m_decoders;
};

inline constexpr int arabicCodePage = 1256;
inline constexpr int westernCodePage = 1252;
