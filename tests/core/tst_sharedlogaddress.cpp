#include "sharedlog/SharedLogAddress.h"

#include <QTest>

using namespace taviro;

class TestSharedLogAddress : public QObject
{
    Q_OBJECT

private slots:
    void passwordsAndBrokenStringsAreRefused_data()
    {
        QTest::addColumn<QString>("conninfo");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("keywords") << QStringLiteral("host=db.example dbname=taviro sslmode=verify-full")
                                  << true;
        QTest::newRow("a service") << QStringLiteral("service=taviro") << true;
        QTest::newRow("a URI without password")
            << QStringLiteral("postgresql://lab1@db.example/taviro") << true;
        QTest::newRow("password keyword") << QStringLiteral("host=db.example password=secret") << false;
        QTest::newRow("password in a URI")
            << QStringLiteral("postgresql://lab1:secret@db.example/taviro") << false;
        QTest::newRow("password in a URI's query")
            << QStringLiteral("postgresql://db.example/taviro?password=secret") << false;
        QTest::newRow("unterminated quote") << QStringLiteral("host='db.example") << false;
        QTest::newRow("unknown keyword") << QStringLiteral("hots=db.example") << false;
    }

    void passwordsAndBrokenStringsAreRefused()
    {
        QFETCH(QString, conninfo);
        QFETCH(bool, accepted);
        const QString problem = SharedLogAddress::problemWith(conninfo);
        QCOMPARE(problem.isEmpty(), accepted);
        // The refusal never repeats the secret.
        QVERIFY(!problem.contains(QStringLiteral("secret")));
    }
};

QTEST_GUILESS_MAIN(TestSharedLogAddress)
#include "tst_sharedlogaddress.moc"
