#pragma once

#include <QMainWindow>
#include <QStringList>

class InstrumentSession;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The instrument's most recent log lines with their reception time, and its logging level.
// Made on first use and kept (hidden when closed) for the rest of the run. The view follows the
// entries once the event loop has handled those that arrived together, so a burst is laid out
// once rather than entry by entry.
class LogWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 100;
    // Longer entries are shown shortened to this many characters, with a note.
    static constexpr qsizetype kMaxEntryChars = 4096;

    // The instrument is reached through `session`, which must outlive the window.
    explicit LogWindow(InstrumentSession *session, QWidget *parent = nullptr);

    void add_log_message(const QString &level, const QString &message);
    void update_current_level(const QString &level);
    void get_log_level();
    void update_log_level();
    void toggle_pause();
    void clear_logs();
    // Sets the window's own texts again in the current language.
    void retranslate_ui();

    struct Widgets
    {
        QLabel *lbl_log_level = nullptr;
        QComboBox *combo_level = nullptr;
        QPushButton *btn_update_level = nullptr;
        QLabel *lbl_current_level = nullptr;
        QPushButton *btn_clear = nullptr;
        QPushButton *btn_pause = nullptr;
        QPlainTextEdit *text_view = nullptr;
    };
    const Widgets &ui() const { return ui_; }

    // The entries kept, oldest first.
    const QStringList &messages() const { return messages_; }
    bool paused() const { return paused_; }

private:
    Widgets ui_;
    InstrumentSession *session_ = nullptr;
    QStringList messages_;
    bool paused_ = false;
    QString current_level_; // as reported, empty until the first report
    void show_current_level();
    // Brings the view up to date with the entries added since it was last shown.
    void show_new_entries();
    QTimer *view_refresh_ = nullptr;
    qsizetype unshown_ = 0; // the newest entries of `messages_` not yet in the view
};
