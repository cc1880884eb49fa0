#include <QElapsedTimer>
#include <QTest>

#include "link/serial_port_backend.h"

// The system's serial port code (QSerialPort, or the Win32 port of a Windows build without Qt
// SerialPort) on a port that the computer lists, with a peer at its other end that answers each
// line with the line in capitals. scripts/windows/test.sh makes one under Wine: a pseudo-terminal
// of the build machine mapped to a COM port, with scripts/windows/serial_peer.py at its master
// side; it names the port in VELORA_TEST_SERIAL_PORT. Elsewhere the test is skipped (the link's
// own tests drive the same code on a pseudo-terminal).
class TestSystemSerialPort : public QObject
{
    Q_OBJECT
private:
    static QByteArray read_line(SerialConnection &connection, int timeout_ms)
    {
        QByteArray got;
        QElapsedTimer elapsed;
        elapsed.start();
        while (!got.endsWith('\n') && elapsed.elapsed() < timeout_ms) {
            connection.wait_for_incoming(50);
            const std::optional<QByteArray> bytes = connection.read_waiting(4096);
            if (!bytes)
                break;
            got += *bytes;
        }
        return got;
    }

private Q_SLOTS:
    void talks_through_the_listed_port()
    {
        const QString name = qEnvironmentVariable("VELORA_TEST_SERIAL_PORT");
        if (name.isEmpty())
            QSKIP("no serial port with a peer prepared (VELORA_TEST_SERIAL_PORT unset)");
        QtSerialPortBackend backend;
        const QList<SerialPortInfo> ports = backend.list_ports();
        QStringList names;
        for (const SerialPortInfo &port : ports)
            names << port.name;
        qInfo("ports: %s", qPrintable(names.join(QStringLiteral(", "))));
        QVERIFY2(names.contains(name), qPrintable(names.join(QStringLiteral(", "))));

        QString error;
        std::unique_ptr<SerialConnection> connection = backend.open(ports.at(names.indexOf(name)), &error);
        QVERIFY2(connection, qPrintable(error));
        QCOMPARE(connection->bytes_waiting(), std::optional<qint64>(0));
        // Nothing has arrived: the wait ends after its time, not before.
        QElapsedTimer waited;
        waited.start();
        connection->wait_for_incoming(200);
        QVERIFY(waited.elapsed() >= 150);

        QVERIFY(connection->write(QByteArrayView("{\"ping\":1}\n"), 2000));
        QCOMPARE(read_line(*connection, 5000), QByteArray("{\"PING\":1}\n"));
        // A long line arrives whole, in as many reads as it takes.
        const QByteArray long_line = QByteArray(20000, 'a') + '\n';
        QVERIFY(connection->write(QByteArrayView(long_line), 5000));
        QCOMPARE(read_line(*connection, 10000), long_line.toUpper());

        // Bytes discarded before they are read are gone.
        QVERIFY(connection->write(QByteArrayView("dropped\n"), 2000));
        QTest::qWait(500);
        QVERIFY(connection->discard_buffers());
        QCOMPARE(connection->bytes_waiting(), std::optional<qint64>(0));

        connection->close();
        QCOMPARE(connection->bytes_waiting(), std::nullopt);
        QVERIFY(!connection->write(QByteArrayView("x\n"), 100));
    }

    void refuses_a_missing_port()
    {
        if (qEnvironmentVariable("VELORA_TEST_SERIAL_PORT").isEmpty())
            QSKIP("runs beside the prepared port only");
        QString error;
        QVERIFY(!QtSerialPortBackend::open_port(QStringLiteral("COM250"), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSystemSerialPort)
#include "test_system_serial_port.moc"
