// Prints the program's figures, one "name value" line each.

#include "bench.h"

#include <QCoreApplication>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    benchStaging();
    return 0;
}
