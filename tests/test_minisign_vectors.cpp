#include <QTest>

#include "core/minisign_verify.h"

// Signatures made once by the real minisign (0.11) over a fixed text, kept here so the check also
// runs where no minisign program is at hand (the Windows build under Wine, with its own
// libsodium). test_software_update signs afresh with the real minisign on Linux.
namespace {
const QString kPublisherKey = QStringLiteral("RWQ/RicV0DuSfge1SkpfExsTAnhx0HyvTW7BbE7AeDj2XvPzvz3OY+K+");
const QString kOtherKey = QStringLiteral("RWTqckGYNUAQaILUFwrlQCkCOoVP5I+NLtgPxIhyuYVE983rAa3K6byc");

QByteArray signed_text()
{
    QByteArray text;
    for (int line = 0; line < 40; ++line)
        text += "Velora II installer stand-in, line " + QByteArray::number(line) + "\n";
    return text;
}

// Pre-hashed ("ED"), as releases are signed.
const QByteArray kSignature =
    "untrusted comment: signature from minisign secret key\n"
    "RUQ/RicV0DuSfgdYUU0gbMKMTvn0wiTH286Ot+rxrAuvnnIShcIgnjCI+u/wT6BiT6GTcyOjzuXS7j7qwfq4dnEP"
    "McN3TqvB2Q8=\n"
    "trusted comment: file:velora-ii-1.0.35-setup.exe version:1.0.35\n"
    "u3dD41uKJW/EeYcIa5qpna+dwPWY9+c6NAMnl7uulZBnDb5OoX0mCr223izEgfVrSYRXwFSZW/v6zA9UuMG5Ag==\n";
// The legacy form ("Ed", minisign -l) over the same text.
const QByteArray kLegacySignature =
    "untrusted comment: signature from minisign secret key\n"
    "RWQ/RicV0DuSfm/slckdjUz4wFrJEF5S65rLv5WU4VgOgDao99jme+OM/FCzexGI7iET0zn05dd92SV3rMzX"
    "O6eRYfZe7GFITQk=\n"
    "trusted comment: file:legacy.exe version:1.0.35\n"
    "gQqgQcWOz8sRrI6fgea34LMSxNXE1TbPnMMBQ2Pm4ftl8jzGRA/dAAumhcYkaAYYePRWotDKtETFmlF0RM0mCA==\n";
} // namespace

class TestMinisignVectors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void verify_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ok");
        QByteArray changed = signed_text();
        changed[100] = char(changed[100] ^ 1);
        QByteArray other_comment = kSignature;
        other_comment.replace("version:1.0.35", "version:1.0.36");
        QTest::newRow("signed by the publisher") << signed_text() << kSignature << kPublisherKey << true;
        QTest::newRow("one bit changed") << changed << kSignature << kPublisherKey << false;
        QTest::newRow("trusted comment changed") << signed_text() << other_comment << kPublisherKey << false;
        QTest::newRow("another key") << signed_text() << kSignature << kOtherKey << false;
        QTest::newRow("legacy form refused") << signed_text() << kLegacySignature << kPublisherKey << false;
        QTest::newRow("truncated") << signed_text() << kSignature.left(120) << kPublisherKey << false;
    }
    void verify()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, signature);
        QFETCH(QString, key);
        QFETCH(bool, ok);
        const minisign::Result result = minisign::verify_data(data, signature, key);
        QCOMPARE(result.ok, ok);
        if (ok)
            QCOMPARE(result.trusted_comment, QStringLiteral("file:velora-ii-1.0.35-setup.exe version:1.0.35"));
        else
            QVERIFY(!result.error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMinisignVectors)
#include "test_minisign_vectors.moc"
