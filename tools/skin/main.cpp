// Draws the five window backgrounds from the window layouts and writes them as baseline JPEGs
// named image1.jpg … image5.jpg, in the order the windows' pictures are numbered.

#include "background.h"
#include "platform/fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qavelund-skin OUTPUT-DIR\n");
        return 2;
    }
    registerBookFonts();
    for (const QString &family : {QStringLiteral("Amiri"), QStringLiteral("DejaVu Sans")}) {
        if (!QFontDatabase::families().contains(family)) {
            std::fprintf(stderr, "qavelund-skin: the %s face is missing\n", qPrintable(family));
            return 1;
        }
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    int number = 1;
    for (const layout::Window *w : layout::windowsByPicture) {
        QImageWriter writer(dir + QStringLiteral("/image%1.jpg").arg(number++), "jpeg");
        writer.setQuality(90);
        writer.setProgressiveScanWrite(false);
        if (!writer.write(skin::drawBackground(*w))) {
            std::fprintf(stderr, "qavelund-skin: %s\n", qPrintable(writer.errorString()));
            return 1;
        }
    }
    return 0;
}
