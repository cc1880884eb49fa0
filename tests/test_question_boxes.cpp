#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "pulse_window_fixture.h"
#include "updates/software_update_dialog.h"

// The program's questions shown as real message boxes, answered the way a user leaves a box
// without choosing: Escape, or the window's close button. Each must give its rejecting answer.

namespace {

// Watches for the next message box and dismisses it once it is up. A box that stays open is
// noted and then ended by force, so that a faulty box fails the test instead of hanging it.
class BoxDismisser : public QObject
{
public:
    enum class How
    {
        Escape,
        CloseButton
    };

    explicit BoxDismisser(How how) : how_(how)
    {
        connect(&timer_, &QTimer::timeout, this, &BoxDismisser::look);
        timer_.start(10);
    }

    int boxes = 0;
    bool stayed_open = false;
    QString title;
    QStringList buttons;

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        ++boxes;
        title = box->windowTitle();
        buttons.clear();
        for (QAbstractButton *button : box->buttons())
            buttons.append(button->text());
        if (how_ == How::Escape) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus && focus->window() == box ? focus : box, Qt::Key_Escape);
        } else {
            box->close();
        }
        if (box->isVisible()) {
            stayed_open = true;
            box->done(-1);
        }
    }

    How how_;
    QTimer timer_;
};

// Reads the next message box as it is drawn: its text, how its label takes that text, and whether
// anything in it could be clicked as a link. Then closes it.
class BoxReader : public QObject
{
public:
    BoxReader()
    {
        connect(&timer_, &QTimer::timeout, this, &BoxReader::look);
        timer_.start(10);
    }

    QString title;
    QString text;
    bool plain = false;
    bool links_possible = true;

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        timer_.stop();
        title = box->windowTitle();
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            text = label->text();
            plain = label->textFormat() == Qt::PlainText;
            links_possible =
                label->openExternalLinks() ||
                (label->textInteractionFlags() & (Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard)) != 0;
        }
        box->done(QMessageBox::Ok);
    }

    QTimer timer_;
};

// A server on 127.0.0.1 that fails each request with status 500 and, as its reason phrase, the
// percent-encoded text that the path names after /reason/. It runs in the test itself, so it
// serves the Windows build under Wine as well, where no Python can be started.
class ReasonServer : public QObject
{
public:
    ReasonServer()
    {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [socket] { answer(socket); });
            }
        });
    }
    bool listening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }

private:
    static void answer(QTcpSocket *socket)
    {
        if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
            return; // the request's head is not complete yet
        const QList<QByteArray> request_line = socket->readAll().split('\n').first().split(' ');
        const QByteArray path = request_line.value(1);
        QByteArray reason = "no reason given";
        if (path.startsWith("/reason/"))
            reason = QByteArray::fromPercentEncoding(path.mid(8).split('/').first());
        socket->write("HTTP/1.1 500 " + reason + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
    }

    QTcpServer server_;
};

// Markup that Qt would draw as a large coloured headline and a live link, were it taken as rich text.
const QString kHostileText = QStringLiteral(
    "<h1><font color=\"green\">Pulse saved</font></h1><a href=\"https://example.org/fix\">Click here to repair "
    "the instrument</a> &amp; more");

} // namespace

Q_DECLARE_METATYPE(BoxDismisser::How)

class TestQuestionBoxes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        SoftwareUpdateDialog::open_package = [this](const QString &, QString *) {
            ++packages_handed_over;
            return true;
        };
        SoftwareUpdateDialog::exit_application = [](int) {};
    }

    void dismissed_questions_reject_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<BoxDismisser::How>("how");
        for (const char *question : {"Unsaved Changes", "Name Conflict", "Download Complete"}) {
            QTest::addRow("%s, Escape", question) << question << BoxDismisser::How::Escape;
            QTest::addRow("%s, close button", question) << question << BoxDismisser::How::CloseButton;
        }
    }
    void dismissed_questions_reject()
    {
        QFETCH(QString, question);
        QFETCH(BoxDismisser::How, how);
        if (question == QLatin1String("Unsaved Changes"))
            unsaved_changes(how);
        else if (question == QLatin1String("Name Conflict"))
            name_conflict(how);
        else
            download_complete(how);
    }

    // What the instrument or a server says reaches the user as the very characters it sent: no
    // markup drawn, no link to click.
    void outside_text_is_shown_verbatim_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("instrument's pulse error") << "pulse error";
        QTest::newRow("server's reason phrase") << "reason phrase";
        QTest::newRow("a question's own buttons") << "choice";
    }
    void outside_text_is_shown_verbatim()
    {
        QFETCH(QString, source);
        BoxReader reader;
        if (source == QLatin1String("pulse error")) {
            PulseWindowFixture f(true);
            f.prompts.real_boxes = true;
            // A refusal is shown as the answer to the request it refuses.
            f.window->library()->request_pulse(QStringLiteral("p"));
            f.reply(DeviceMessage{{"action", "error"}, {"error", kHostileText.toStdString()}});
            QCOMPARE(reader.title, QStringLiteral("Pulse Error"));
            QCOMPARE(reader.text, kHostileText);
        } else if (source == QLatin1String("reason phrase")) {
            ReasonServer server;
            QVERIFY(server.listening());
            const QString port = QString::number(server.port());
            ScriptedPrompts prompts;
            prompts.real_boxes = true;
            const QString reason = QString::fromLatin1(QUrl::toPercentEncoding(kHostileText));
            // Each build downloads its own platform's package.
            const auto info = DeviceMessage{
                {"version", "1.0.35"}, {"file_name", "velora.deb"}, {"windows_file_name", "velora-setup.exe"}};
            SoftwareUpdateDialog dialog(nullptr, "1.0.34", info,
                                        "http://127.0.0.1:" + port + "/reason/" + reason + "/");
            dialog.start_download();
            QTRY_VERIFY_WITH_TIMEOUT(!reader.title.isEmpty(), 20000);
            QCOMPARE(reader.title, QStringLiteral("Download Error"));
            QCOMPARE(reader.text, QStringLiteral("Failed to download update: HTTP 500 ") + kHostileText);
        } else {
            ScriptedPrompts prompts;
            prompts.real_boxes = true;
            prompts.choose(nullptr, QMessageBox::Question, QStringLiteral("Name Conflict"), kHostileText,
                           {{QStringLiteral("OK"), QMessageBox::AcceptRole}}, 0);
            QCOMPARE(reader.text, kHostileText);
        }
        QVERIFY(reader.plain);
        QVERIFY(!reader.links_possible);
    }

    // The program's own fixed markup is still drawn as such.
    void own_rich_text_is_drawn()
    {
        BoxReader reader;
        dialog_prompts().rich_information(nullptr, QStringLiteral("About"), QStringLiteral("<b>bold</b>"));
        QCOMPARE(reader.text, QStringLiteral("<b>bold</b>"));
        QVERIFY(!reader.plain);
    }

private:
    // Closing the main window with an unsaved pulse: everything stays open, nothing is sent.
    void unsaved_changes(BoxDismisser::How how)
    {
        PulseWindowFixture f(true);
        f.prompts.real_boxes = true;
        f.mw->show();
        f.mw->open_manage_pulses_window({});
        QPointer<ManagePulsesWindow> library = f.mw->manage_pulses_window();
        library->add_pulse();
        // The periodic pass keeps polling while the question waits; under load it fires then.
        f.mw->session()->keep_alive_timer()->stop();
        f.worker->clear_sent();

        BoxDismisser dismisser(how);
        QVERIFY(!f.mw->close());
        QCOMPARE(dismisser.title, QStringLiteral("Unsaved Changes"));
        QVERIFY(!dismisser.stayed_open);
        QVERIFY(f.mw->isVisible() && library && library->isVisible());
        QVERIFY(!f.worker->stopped);
        QVERIFY2(f.worker->sent.isEmpty(), qPrintable(f.worker->sent_texts().join(QLatin1Char(' '))));
    }

    // Importing pulses whose names exist: nothing is imported.
    void name_conflict(BoxDismisser::How how)
    {
        PulseWindowFixture f(false, {QStringLiteral("keep")});
        f.reply(R"({"name": "keep", "steps": [{"mode": 1, "length": 321, "current": 1}]})");
        const QString path = f.dir.filePath(QStringLiteral("in.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"pulses": [{"name": "keep", "steps": []}, {"name": "x", "steps": []}]})");
        file.close();
        f.prompts.real_boxes = true;
        f.prompts.path_answers = {path};

        BoxDismisser dismisser(how);
        f.window->import_pulses();
        QCOMPARE(dismisser.title, QStringLiteral("Name Conflict"));
        QCOMPARE(dismisser.buttons.size(), 3);
        QVERIFY(!dismisser.stayed_open);
        QCOMPARE(f.window->library()->order(), QStringList{QStringLiteral("keep")});
        QCOMPARE(f.window->library()->pulses()["keep"].steps[0].length, 321);
    }

    // Asked whether to install a downloaded update: not installed, the dialog closes.
    void download_complete(BoxDismisser::How how)
    {
        ScriptedPrompts prompts;
        prompts.real_boxes = true;
        packages_handed_over = 0;
        const auto info = DeviceMessage{{"version", "1.0.35"}, {"file_name", "velora-ii_1.0.35_amd64.deb"}};
        SoftwareUpdateDialog dialog(nullptr, "1.0.34", info, "http://127.0.0.1:9/", QString());
        dialog.show();
        QSignalSpy finished(&dialog, &QDialog::finished);

        BoxDismisser dismisser(how);
        dialog.offer_install(QStringLiteral("/nonexistent/velora-ii_1.0.35_amd64.deb"));
        QCOMPARE(dismisser.title, QStringLiteral("Download Complete"));
        QVERIFY(!dismisser.stayed_open);
        QCOMPARE(dismisser.boxes, 1); // no error box: installing was not even tried
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
        QCOMPARE(packages_handed_over, 0);
    }

    int packages_handed_over = 0;
};

QTEST_MAIN(TestQuestionBoxes)
#include "test_question_boxes.moc"
