#include <QtTest>
class TestSearch : public QObject { Q_OBJECT };
QTEST_MAIN(TestSearch)
#include "tst_search.moc"
