#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A pseudo-terminal pair that stands in for the instrument's serial port: the link opens the
// slave by its path like any serial port, and whoever plays the instrument reads and writes the
// master. Used by the link's tests and benchmarks. Linux and other Unix systems only.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool is_open() const { return master_ >= 0; }
    QString slave_path() const { return slave_path_; }
    int master_fd() const { return master_; }

    // Writes every byte to the master side (blocking). False when the master is closed or fails.
    bool write_all(QByteArrayView bytes);
    // Waits up to timeout_ms for bytes from the link; empty on time-out or when closed.
    QByteArray read_some(int timeout_ms);
    // The cable pulled: the link's side sees a hang-up.
    void close_master();

private:
    int master_ = -1;
    int slave_ = -1; // held open so the pair survives the link closing and reopening its side
    QString slave_path_;
};
