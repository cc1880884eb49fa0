#include "settings/log_window.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/clock.h"
#include "link/instrument_session.h"

namespace {
// The instrument's level names: the words it is sent, and the English shown for them.
const char *const kLevels[] = {QT_TRANSLATE_NOOP("LogWindow", "Trace"), QT_TRANSLATE_NOOP("LogWindow", "Debug"),
                               QT_TRANSLATE_NOOP("LogWindow", "Info"),  QT_TRANSLATE_NOOP("LogWindow", "Warning"),
                               QT_TRANSLATE_NOOP("LogWindow", "Error"), QT_TRANSLATE_NOOP("LogWindow", "Critical")};

// "info" reads Info, "very high" reads Very High.
QString title_case(const QString &text)
{
    QString out = text.toLower();
    bool at_word_start = true;
    for (QChar &c : out) {
        if (c.isSpace()) {
            at_word_start = true;
        } else if (at_word_start) {
            c = c.toUpper();
            at_word_start = false;
        }
    }
    return out;
}

// At most n characters of the text, never half of a surrogate pair.
QString head(const QString &text, qsizetype n)
{
    if (text.size() <= n)
        return text;
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

// Each entry is one block of the view, so the view's block limit counts entries: the entry's own
// line breaks become line separators, which break the line without starting a block.
QString as_one_block(QString text)
{
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == QChar::ParagraphSeparator)
            c = QChar::LineSeparator;
        else if (u == 0xFDD0 || u == 0xFDD1) // the text document's own frame marks
            c = QChar::ReplacementCharacter;
    }
    return text;
}
} // namespace

LogWindow::LogWindow(InstrumentSession *session, QWidget *parent) : QMainWindow(parent, Qt::Window), session_(session)
{
    // The instrument's log and its level come while the window exists, shown or not.
    connect(session_, &InstrumentSession::log_entry, this,
            [this](const protocol::LogEntry &entry) { add_log_message(entry.level, entry.message); });
    connect(session_, &InstrumentSession::logging_level, this, &LogWindow::update_current_level);
    resize(600, 400);
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);

    ui_.lbl_log_level = new QLabel(central);
    ui_.combo_level = new QComboBox(central);
    ui_.lbl_log_level->setBuddy(ui_.combo_level); // names the field for screen readers
    // Shown in the user's language; each item keeps the instrument's own word, which is sent.
    for (const char *level : kLevels)
        ui_.combo_level->addItem(QString(), QString::fromLatin1(level).toLower());
    ui_.combo_level->setCurrentIndex(0);
    ui_.btn_update_level = new QPushButton(central);
    ui_.lbl_current_level = new QLabel(central);
    ui_.lbl_current_level->setTextFormat(Qt::PlainText); // the level as the instrument names it
    ui_.btn_clear = new QPushButton(central);
    ui_.btn_pause = new QPushButton(central);
    ui_.btn_pause->setCheckable(true);
    ui_.btn_pause->setStyleSheet(QStringLiteral("QPushButton:checked { background-color: red; color: white; }"));

    top->addWidget(ui_.lbl_log_level);
    top->addWidget(ui_.combo_level);
    top->addWidget(ui_.btn_update_level);
    top->addWidget(ui_.lbl_current_level);
    top->addStretch();
    top->addWidget(ui_.btn_clear);
    top->addWidget(ui_.btn_pause);

    ui_.text_view = new QPlainTextEdit(central);
    ui_.text_view->setReadOnly(true);
    ui_.text_view->setMaximumBlockCount(kMaxEntries);
    view_refresh_ = new QTimer(this);
    view_refresh_->setSingleShot(true);
    view_refresh_->setInterval(0);
    connect(view_refresh_, &QTimer::timeout, this, &LogWindow::show_new_entries);
    layout->addWidget(ui_.text_view);
    setCentralWidget(central);

    connect(ui_.btn_update_level, &QPushButton::clicked, this, &LogWindow::update_log_level);
    connect(ui_.btn_clear, &QPushButton::clicked, this, &LogWindow::clear_logs);
    connect(ui_.btn_pause, &QPushButton::toggled, this, &LogWindow::toggle_pause);

    retranslate_ui();
    get_log_level();
}

void LogWindow::retranslate_ui()
{
    setWindowTitle(tr("Log Window"));
    ui_.lbl_log_level->setText(tr("Log Level") + QStringLiteral(":"));
    ui_.btn_update_level->setText(tr("Update Level"));
    ui_.btn_clear->setText(tr("Clear"));
    ui_.btn_pause->setText(paused_ ? tr("Paused") : tr("Running"));
    for (int i = 0; i < ui_.combo_level->count(); ++i)
        ui_.combo_level->setItemText(i, tr(kLevels[i]));
    show_current_level();
}

void LogWindow::add_log_message(const QString &level, const QString &message)
{
    if (paused_)
        return;
    // Milliseconds are truncated, never rounded up into the next second.
    const auto msecs = static_cast<qint64>(std::floor(clock_source::wall_seconds() * 1000.0));
    const QString stamp =
        QDateTime::fromMSecsSinceEpoch(msecs).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Only the start of a long level or message is looked at: a burst of megabyte entries costs the
    // window little more than short ones, and log.txt keeps them whole.
    QString entry = stamp + QLatin1Char(' ') + head(level, kMaxEntryChars + 1).toUpper() + QLatin1Char(' ') +
                    head(message, kMaxEntryChars + 1);
    if (entry.size() > kMaxEntryChars)
        entry = head(entry, kMaxEntryChars) + QStringLiteral(" … ") + tr("(shortened; the whole entry is in log.txt)");
    messages_.append(entry);
    while (messages_.size() > kMaxEntries)
        messages_.removeFirst();
    // The view catches up once the entries that have arrived together are in: laying out a long
    // entry is the costly part, and of a burst only the last kMaxEntries would stay in view.
    ++unshown_;
    if (!view_refresh_->isActive())
        view_refresh_->start();
}

void LogWindow::show_new_entries()
{
    const qsizetype fresh = std::min(unshown_, messages_.size());
    unshown_ = 0;
    if (fresh == 0)
        return;
    if (fresh == messages_.size())
        ui_.text_view->clear(); // everything shown before has scrolled out
    // Appended, not rebuilt: the view drops its oldest block itself once it holds kMaxEntries.
    for (qsizetype i = messages_.size() - fresh; i < messages_.size(); ++i)
        ui_.text_view->appendPlainText(as_one_block(messages_.at(i)));
    ui_.text_view->verticalScrollBar()->setValue(ui_.text_view->verticalScrollBar()->maximum());
}

void LogWindow::update_current_level(const QString &level)
{
    current_level_ = level;
    show_current_level();
}

void LogWindow::show_current_level()
{
    // A level this window knows is named in the user's language; any other as the instrument names it.
    QString shown = current_level_.isEmpty() ? QStringLiteral("-") : title_case(current_level_);
    for (const char *level : kLevels)
        if (shown == QLatin1String(level))
            shown = tr(level);
    ui_.lbl_current_level->setText(tr("Current") + QStringLiteral(": ") + shown);
}

void LogWindow::get_log_level()
{
    session_->send(DeviceMessage{{"settings", "logging_level"}});
}

void LogWindow::update_log_level()
{
    DeviceMessage settings = DeviceMessage::object();
    settings["logging_level"] = ui_.combo_level->currentData().toString().toStdString();
    session_->send(DeviceMessage{{"settings", settings}});
}

void LogWindow::toggle_pause()
{
    paused_ = ui_.btn_pause->isChecked();
    ui_.btn_pause->setText(paused_ ? tr("Paused") : tr("Running"));
}

void LogWindow::clear_logs()
{
    messages_.clear();
    unshown_ = 0;
    ui_.text_view->clear();
}
