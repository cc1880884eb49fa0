#pragma once

#include <QPointer>

#include "diagnostics/base_test.h"

class QTimer;

// Asks the instrument to measure one of its supply rails and takes the instrument's own verdict
// (`valid`) from the first reply for that rail.
class BasePowerRailTest : public DiagnosticTest
{
    Q_OBJECT
public:
    using DiagnosticTest::DiagnosticTest;

    std::optional<double> timeout_s() const override { return 3.0; }
    virtual const char *_rail() const = 0; // "14v_rail": command value and reply key
    virtual QString _panel_text() const = 0;

    void render(QVBoxLayout *layout) override;
    void clear_widget_refs() override;
    void on_usb_data(const DeviceMessage &message) override;

protected:
    void _on_start() override;
    void _on_timed_out() override;

private:
    void _set_text(const QString &text);
    QPointer<QLabel> _lbl_result;
};

class Power14VTest : public BasePowerRailTest
{
    Q_OBJECT
public:
    using BasePowerRailTest::BasePowerRailTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "14V Power Supply"); }
    const char *_rail() const override { return "14v_rail"; }
    QString _panel_text() const override
    {
        return tr("Testing 14V power rail. Sending measurement command to device.");
    }
};

class Power60VTest : public BasePowerRailTest
{
    Q_OBJECT
public:
    using BasePowerRailTest::BasePowerRailTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "60V Power Supply"); }
    const char *_rail() const override { return "60v_rail"; }
    QString _panel_text() const override
    {
        return tr("Testing 60V power rail. Sending measurement command to device.");
    }
};

// Polls the instrument's load detection once a second until it reports the expected state
// ("open" with nothing connected, "short" with the shunt). Fails only by timeout.
class BaseCircuitTest : public DiagnosticTest
{
    Q_OBJECT
public:
    using DiagnosticTest::DiagnosticTest;

    std::optional<double> timeout_s() const override { return 10.0; }
    virtual const char *_passing_state() const = 0;
    virtual QString _instruction() const = 0;
    virtual QString _waiting_text() const = 0;
    virtual QString _pass_text() const = 0;
    virtual QString _timeout_text() const = 0;

    void render(QVBoxLayout *layout) override;
    void clear_widget_refs() override;
    void on_usb_data(const DeviceMessage &message) override;

    static constexpr int POLL_INTERVAL_MS = 1000;

protected:
    void _on_start() override;
    void _on_cancel() override;
    void _on_reset() override;
    void _on_timed_out() override;

private:
    void _request_detection();
    void _set_text(const QString &text);

    QPointer<QLabel> _lbl_result;
};

class OpenCircuitTest : public BaseCircuitTest
{
    Q_OBJECT
public:
    using BaseCircuitTest::BaseCircuitTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Open Circuit"); }
    const char *_passing_state() const override { return "open"; }
    QString _instruction() const override
    {
        return tr("Remove the injector or shunt from the device, then press Start.");
    }
    QString _waiting_text() const override { return tr("Waiting for open circuit response..."); }
    QString _pass_text() const override { return tr("Open circuit detected."); }
    QString _timeout_text() const override { return tr("Timeout — open circuit not detected."); }
};

class ShortCircuitTest : public BaseCircuitTest
{
    Q_OBJECT
public:
    using BaseCircuitTest::BaseCircuitTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "Short Circuit"); }
    const char *_passing_state() const override { return "short"; }
    QString _instruction() const override { return tr("Connect the shunt to the device, then press Start."); }
    QString _waiting_text() const override { return tr("Waiting for short circuit response..."); }
    QString _pass_text() const override { return tr("Short circuit detected."); }
    QString _timeout_text() const override { return tr("Timeout — short circuit not detected."); }
};
