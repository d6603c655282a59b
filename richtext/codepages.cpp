#include "codepages.h"

namespace {

// The decoder name of each code page the reader takes; any other reads as Windows-1252, so
// the data cannot make the reader open more than these few decoders.
QByteArray codecName(int codePage) {
    switch (codePage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 10000:
        return "macintosh";
    default:
        if (codePage >= 1250 && codePage <= 1258)
            return "windows-" + QByteArray::number(codePage);
        return {};
    }
}

} // namespace

int codePageOfCharset(int charset) {
    switch (charset) {
    case 0:
    case 2: // symbol fonts carry their bytes as they are
        return westernCodePage;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
    case 181:
        return 1255;
    case 178:
    case 179:
    case 180:
        return arabicCodePage;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

QString CodePageDecoders::decode(int codePage, QByteArrayView bytes) {
    return decoder(codePage).decode(bytes);
}

QStringDecoder &CodePageDecoders::decoder(int codePage) {
    if (codecName(codePage).isEmpty())
        codePage = westernCodePage;
    for (auto &[page, decoder] : m_decoders) {
        if (page == codePage)
            return decoder;
    }
    QStringDecoder decoder(codecName(codePage).constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Latin1, QStringConverter::Flag::Stateless);
    m_decoders.emplace_back(codePage, std::move(decoder));
    return m_decoders.back().second;
}
