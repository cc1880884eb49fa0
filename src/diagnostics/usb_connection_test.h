#pragma once

#include <QPointer>
#include <QStringList>

#include "diagnostics/base_test.h"

// Checks that the program is connected and already knows the instrument's identity. Decides
// within start(); sends and reads nothing.
class UsbConnectionTest : public DiagnosticTest
{
    Q_OBJECT
public:
    using DiagnosticTest::DiagnosticTest;

    const char *name() const override { return QT_TRANSLATE_NOOP("DiagnosticTest", "USB Connection"); }
    std::optional<double> timeout_s() const override { return 5.0; }

    void render(QVBoxLayout *layout) override;
    void clear_widget_refs() override;

    QStringList detail_lines() const { return detail_lines_; }

protected:
    void on_start() override;
    void on_reset() override;

private:
    void update_labels();

    QPointer<QLabel> lbl_status_;
    QPointer<QLabel> lbl_detail_;
    QStringList detail_lines_;
};
