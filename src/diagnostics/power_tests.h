/*
 * Declares two base steps and their four concrete steps. The bases do the messaging, the timing
 * and the judgement. Each concrete step supplies only its name, the key it sends, and its range or
 * texts. The rail steps finish on a single reply within 3 s. The circuit steps poll for up to 10
 * s. Every step shows its result in a label held through a QPointer, which becomes null when the
 * panel deletes the label.
 */
#pragma once

#include <QPointer>
#include <utility>

#include "diagnostics/base_test.h"

class QTimer;

// Asks the instrument to measure one of its supply rails and takes the instrument's own verdict
// (`valid`) from the first reply for that rail.
class BasePowerRailTest : public DiagnosticTest
{
    Q_OBJECT
public:
    using DiagnosticTest::DiagnosticTest;

    // The step times out when no reply for the rail arrives within three seconds.
    std::optional<double> timeout_s() const override { return 3.0; }
    virtual const char *rail() const = 0; // "14v_rail": command value and reply key

    void render(QVBoxLayout *layout) override;
    void clear_widget_refs() override;
    void on_report(const protocol::DiagnosticReport &report) override;

    // The rail's nominal range in volts, shown beside the reading; the instrument's `valid` alone
    // decides.
    virtual std::pair<double, double> expected_volts() const = 0;

protected:
    // The instruction shown above the result label.
    virtual QString panel_text() const = 0;

    void on_start() override;
    void on_timed_out() override;

private:
    void set_text(const QString &text);
    // Null once the panel deletes the label, and also after clear_widget_refs().
    QPointer<QLabel> lbl_result_;
};

class Power14VTest : public BasePowerRailTest
{
    Q_OBJECT
public:
    using BasePowerRailTest::BasePowerRailTest;
    // The name is marked for translation in the DiagnosticTest context but returned untranslated.
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "14V Power Supply"); }
    const char *rail() const override { return "14v_rail"; }
    // For display only: a reading of 14.7 V with `valid` set still passes.
    std::pair<double, double> expected_volts() const override { return {13.5, 14.5}; }

protected:
    QString panel_text() const override { return tr("Testing 14V power rail. Sending measurement command to device."); }
};

class Power60VTest : public BasePowerRailTest
{
    Q_OBJECT
public:
    using BasePowerRailTest::BasePowerRailTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "60V Power Supply"); }
    const char *rail() const override { return "60v_rail"; }
    // For display only, like the 14 V range; the instrument's `valid` flag decides.
    std::pair<double, double> expected_volts() const override { return {58.0, 62.0}; }

protected:
    QString panel_text() const override { return tr("Testing 60V power rail. Sending measurement command to device."); }
};

// Polls the instrument's load detection once a second until it reports the expected state
// ("open" with nothing connected, "short" with the shunt). Fails only by timeout.
class BaseCircuitTest : public DiagnosticTest
{
    Q_OBJECT
public:
    using DiagnosticTest::DiagnosticTest;

    // At one request per second, this gives the technician about ten seconds to change the load.
    std::optional<double> timeout_s() const override { return 10.0; }
    virtual const char *passing_state() const = 0; // the `dcr` state that passes

    void render(QVBoxLayout *layout) override;
    void clear_widget_refs() override;
    void on_report(const protocol::DiagnosticReport &report) override;

    // The gap between detection requests while the step runs.
    static constexpr int kPollIntervalMs = 1000;

protected:
    // Each concrete step supplies its own instruction, waiting, pass and timeout texts.
    virtual QString instruction() const = 0;
    virtual QString waiting_text() const = 0;
    virtual QString pass_text() const = 0;
    virtual QString timeout_text() const = 0;

    void on_start() override;
    void on_cancel() override;
    void on_reset() override;
    void on_timed_out() override;

private:
    void request_detection();
    void set_text(const QString &text);

    // Held through a QPointer, so writes after the panel is cleared find null instead of a deleted
    // label.
    QPointer<QLabel> lbl_result_;
};

class OpenCircuitTest : public BaseCircuitTest
{
    Q_OBJECT
public:
    using BaseCircuitTest::BaseCircuitTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Open Circuit"); }
    // The step passes when the reported state is "open".
    const char *passing_state() const override { return "open"; }

protected:
    QString instruction() const override
    {
        return tr("Remove the injector or shunt from the device. The step passes as soon as the outputs read open.");
    }
    QString waiting_text() const override { return tr("Waiting for open circuit response..."); }
    QString pass_text() const override { return tr("Open circuit detected."); }
    QString timeout_text() const override { return tr("Timeout — open circuit not detected."); }
};

class ShortCircuitTest : public BaseCircuitTest
{
    Q_OBJECT
public:
    using BaseCircuitTest::BaseCircuitTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Short Circuit"); }
    // The step passes when the reported state is "short".
    const char *passing_state() const override { return "short"; }

protected:
    QString instruction() const override
    {
        return tr("Connect the shunt to the device. The step passes as soon as the outputs read shorted.");
    }
    QString waiting_text() const override { return tr("Waiting for short circuit response..."); }
    QString pass_text() const override { return tr("Short circuit detected."); }
    QString timeout_text() const override { return tr("Timeout — short circuit not detected."); }
};
