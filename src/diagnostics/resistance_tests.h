#pragma once

#include <QPointer>

#include "diagnostics/base_test.h"

class QTimer;

// Asks the instrument for a resistance reading once a second and judges the first reading of a
// connected load against the nominal value of the reference resistor.
class BaseResistanceTest : public DiagnosticTest
{
    Q_OBJECT
public:
    using DiagnosticTest::DiagnosticTest;

    std::optional<double> timeout_s() const override { return 3.0; }
    bool auto_start() const override { return false; }
    virtual double target_ohms() const { return 0.1; }

    void render(QVBoxLayout *layout) override;
    void clear_widget_refs() override;
    void on_report(const protocol::DiagnosticReport &report) override;

    static constexpr int kPollIntervalMs = 1000;

protected:
    void on_start() override;
    void on_cancel() override;
    void on_reset() override;
    void on_timed_out() override;

private:
    double tolerance_pct() const { return 1.0; }
    // The rule on its own: within tolerance when |reading − nominal| ≤ nominal × tolerance ÷ 100,
    // all in double precision (so a reading written exactly at the decimal bound may fail).
    static bool within_tolerance(double reading, double target_ohms, double tolerance_pct);
    void request_measurement();
    void set_text(const QString &text);

    QPointer<QLabel> lbl_status_;
};

class Resistance005Test : public BaseResistanceTest
{
public:
    using BaseResistanceTest::BaseResistanceTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "0.05 Ω"); }
    double target_ohms() const override { return 0.05; }
};

class Resistance010Test : public BaseResistanceTest
{
public:
    using BaseResistanceTest::BaseResistanceTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "0.1 Ω"); }
    double target_ohms() const override { return 0.1; }
};

class Resistance050Test : public BaseResistanceTest
{
public:
    using BaseResistanceTest::BaseResistanceTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "0.5 Ω"); }
    double target_ohms() const override { return 0.5; }
};

class Resistance100Test : public BaseResistanceTest
{
public:
    using BaseResistanceTest::BaseResistanceTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "1 Ω"); }
    double target_ohms() const override { return 1.0; }
};

class Resistance400Test : public BaseResistanceTest
{
public:
    using BaseResistanceTest::BaseResistanceTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "4 Ω"); }
    double target_ohms() const override { return 4.0; }
};

class Resistance800Test : public BaseResistanceTest
{
public:
    using BaseResistanceTest::BaseResistanceTest;
    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "8 Ω"); }
    double target_ohms() const override { return 8.0; }
};
