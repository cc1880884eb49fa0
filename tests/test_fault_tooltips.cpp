/*
 * Checks the HTML tooltip built for a pulse fault badge, where each fault key has a normal section
 * and may have expert and service sections that a mode adds in that order. The text comes from a
 * format with numbered fields and a list of translatable parts. The English expectations are kept
 * as constants and wrapped by frame, and a table-driven test compares whole tooltips. Two tests
 * inspect the format and parts directly. The last test compiles a real .qm with lrelease and
 * installs it only around a single build call, to show that translations may name the label and
 * count.
 */
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "core/fault_tooltips.h"
#include "core/pulse_status_model.h"

namespace {

// Every built tooltip arrives wrapped in html and body tags, so expected bodies pass through here
// before comparing.
QString frame(const QString &body)
{
    return QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>");
}

// The normal section of the 60 V fault; the expert and service constants below are appended after
// it, in that order, by the 60V rows.
const QString V60_NORMAL = QStringLiteral(
    "<b>60 V Power Fault</b><br/><br/>60 V power supply wasn't able to reach target voltage between test pulses."
    "<br/><br/><b>Possible causes</b><ul><li>Pulses per minute is too high.</li><li>Pulse length is too long.</li>"
    "<li>Unsuitable test pulse for the injector.</li></ul><b>Possible solutions</b><ul>"
    "<li>Lower the pulses per minute.</li><li>Shorten the pulse length.</li></ul>");
const QString V60_EXPERT = QStringLiteral("<b>Expert mode</b><ul><li>Disable power supply fault detection.</li></ul>");
const QString V60_SERVICE =
    QStringLiteral("<b>Service mode</b><ul><li>Run diagnostics to verify 60 V power supply functionality.</li></ul>");

// Shared tail of the OCP and HiZ normal sections, whose solutions are identical.
const QString WIRING_SOLUTIONS =
    QStringLiteral("<b>Possible solutions</b><ul><li>Check cable and connector for foreign objects.</li>"
                   "<li>Check that the cable is properly connected to the injector.</li></ul>");
const QString OCP_NORMAL =
    QStringLiteral("<b>Overcurrent</b><br/><br/>Overcurrent detected during PWM step.<br/><br/><b>Possible causes</b>"
                   "<ul><li>Improperly connected cable.</li><li>Foreign objects or liquids on the connector.</li>"
                   "<li>Injector has lower resistance than expected.</li><li>Broken injector.</li></ul>") +
    WIRING_SOLUTIONS;
const QString OCP_EXPERT = QStringLiteral("<b>Expert mode</b><ul><li>Increase current limit for PWM steps.</li></ul>");
const QString HIZ_NORMAL =
    QStringLiteral("<b>Open Circuit</b><br/><br/>Current wasn't detected during test pulse.<br/><br/>"
                   "<b>Possible causes</b><ul><li>Improperly connected cable.</li>"
                   "<li>Foreign objects or liquids on the connector.</li><li>Broken injector.</li></ul>") +
    WIRING_SOLUTIONS;
const QString HIZ_SERVICE = QStringLiteral(
    "<b>Service mode</b><ul><li>Perform calibration.</li>"
    "<li>Run diagnostics to verify 60 V power supply functionality.</li>"
    "<li>Run diagnostics to verify 14 V power supply functionality.</li>"
    "<li>If all the diagnostics and calibration pass, then the injector is most likely at fault.</li></ul>");
const QString TARGET_NORMAL = QStringLiteral(
    "<b>Current Fault</b><br/><br/>Target current wasn't reached during one of the pulse steps.<br/><br/>"
    "<b>Possible causes</b><ul><li>Improperly connected cable.</li><li>Foreign objects or liquids on the connector."
    "</li><li>Too high boost or pulse current for the test/injector.</li><li>Broken injector.</li></ul>"
    "<b>Possible solutions</b><ul><li>Check cable and connector for foreign objects.</li>"
    "<li>Check that the cable is properly connected to the injector.</li>"
    "<li>Verify injector resistance and inductance.</li><li>Lower boost and/or pulse current for the test.</li></ul>");
// All three sections at once, with a list nested inside the service list; the count 3 shows only
// through the label the caller passes.
const QString SHORT_3_ALL = QStringLiteral(
    "<b>Short Circuit (3)</b><br/><br/>Short circuit detected on the injector.<br/><br/><b>Possible causes</b><ul>"
    "<li>Improperly connected cable.</li><li>Foreign objects or liquids on the connector.</li>"
    "<li>Broken injector.</li></ul>"
    "<b>Possible solutions</b><ul><li>Check cable and connector for foreign objects.</li>"
    "<li>Check that the cable is properly connected to the injector.</li></ul>"
    "<b>Expert mode</b><ul><li>Disable short circuit detection after verifying that the injector's resistance is "
    "within a valid range.</li></ul>"
    "<b>Service mode</b><ul><li>Remove injector from the device and rerun the test. If \"Open Circuit\" error is "
    "reported:</li><ul><li>Broken injector.</li></ul><li>If \"Short Circuit\" error is reported:</li><ul>"
    "<li>Broken cable.</li><li>Broken electronics.</li></ul></ul>");
// ADC's sections are paragraphs separated by br rather than lists, so a fault's layout is not
// fixed to one shape.
const QString ADC_SERVICE = QStringLiteral(
    "<b>Hardware Error (ADC)</b><br/><br/>Firmware or electronics fault. If this error occurs repeatedly, please "
    "contact support and give specific instructions how this error can be reproduced.<br/><br/>"
    "<b>Possible solutions</b><br/><br/>Update software and firmware to the latest version."
    "<br/><br/><b>Service mode</b><br/><br/>There is a low possibility that electronics is damaged.");

// Returns the largest N among the {N} fields of format, or -1 when there is none; numbers compare
// as integers, so "<b>{0}</b>{9}{12}" gives 12, not 9.
int highest_field(const QString &format)
{
    int highest = -1;
    static const QRegularExpression field(QStringLiteral("\\{(\\d+)\\}"));
    for (const auto &match : field.globalMatch(format))
        highest = std::max(highest, match.captured(1).toInt());
    return highest;
}

// Prefers the lrelease in the running Qt's binaries folder and falls back to any lrelease on PATH
// only when that folder has none.
QString lrelease()
{
    const QString found =
        QStandardPaths::findExecutable(QStringLiteral("lrelease"), {QLibraryInfo::path(QLibraryInfo::BinariesPath)});
    return found.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("lrelease")) : found;
}

} // namespace

class TestFaultTooltips : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A mode adds a section only when the fault defines one: HiZ in expert and target in service
    // give just the normal text, and OCP in service stops after expert. An unknown key yields only
    // the bold label, and a label's markup is escaped, never rendered.
    void builds_tooltip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("60V normal") << "60V" << 1 << "60 V Power Fault"
                                    << "normal" << frame(V60_NORMAL);
        QTest::newRow("60V expert") << "60V" << 1 << "60 V Power Fault"
                                    << "expert" << frame(V60_NORMAL + V60_EXPERT);
        QTest::newRow("60V service") << "60V" << 1 << "60 V Power Fault"
                                     << "service" << frame(V60_NORMAL + V60_EXPERT + V60_SERVICE);
        QTest::newRow("OCP service has no service section") << "OCP" << 1 << "Overcurrent"
                                                            << "service" << frame(OCP_NORMAL + OCP_EXPERT);
        QTest::newRow("HiZ expert as normal") << "HiZ" << 1 << "Open Circuit"
                                              << "expert" << frame(HIZ_NORMAL);
        QTest::newRow("HiZ service") << "HiZ" << 1 << "Open Circuit"
                                     << "service" << frame(HIZ_NORMAL + HIZ_SERVICE);
        QTest::newRow("target normal") << "target" << 1 << "Current Fault"
                                       << "normal" << frame(TARGET_NORMAL);
        QTest::newRow("target service as normal") << "target" << 1 << "Current Fault"
                                                  << "service" << frame(TARGET_NORMAL);
        QTest::newRow("short count 3 service") << "short" << 3 << "Short Circuit (3)"
                                               << "service" << frame(SHORT_3_ALL);
        QTest::newRow("ADC service paragraph") << "ADC" << 1 << "Hardware Error (ADC)"
                                               << "service" << frame(ADC_SERVICE);
        QTest::newRow("unknown key") << "mystery" << 2 << "mystery (2)"
                                     << "service" << frame(QStringLiteral("<b>mystery (2)</b>"));
        QTest::newRow("markup in the badge text is text")
            << "mystery" << 1 << "<img src=\"x\"> & co"
            << "normal" << frame(QStringLiteral("<b>&lt;img src=&quot;x&quot;&gt; &amp; co</b>"));
    }
    void builds_tooltip()
    {
        QFETCH(QString, key);
        QFETCH(int, count);
        QFETCH(QString, label);
        QFETCH(QString, mode);
        QFETCH(QString, expected);
        QCOMPARE(build_fault_tooltip(key, count, label, mode), expected);
    }

    // Field {0} is the label, not a part, so parts fill {1} onward: 12 parts reach {12},
    // parts.at(8) fills {9}, the Expert mode heading, and parts.at(10) fills {11}. Each section's
    // numbers are shifted past those of the sections before it.
    void combines_sections_with_shifted_numbers()
    {
        const auto [format, parts] =
            tooltip_format_and_parts(fault_tooltip_specs().value(QStringLiteral("60V")), kTooltipModeService);
        QCOMPARE(format, QStringLiteral("<b>{0}</b><br/><br/>{1}<br/><br/><b>{2}</b><ul><li>{3}</li><li>{4}</li>"
                                        "<li>{5}</li></ul><b>{6}</b><ul><li>{7}</li><li>{8}</li></ul>"
                                        "<b>{9}</b><ul><li>{10}</li></ul><b>{11}</b><ul><li>{12}</li></ul>"));
        QCOMPARE(parts.size(), 12);
        QCOMPARE(parts.at(8), QStringLiteral("Expert mode"));
        QCOMPARE(parts.at(10), QStringLiteral("Service mode"));
    }

    // Since {0} is the label, a template fits its parts exactly when its highest field equals the
    // part count; one more field would stay unfilled, one more part would go unused. Checked for
    // every key the pulse status model reports, in every mode.
    void every_fault_key_has_guidance_that_fills_its_template()
    {
        const auto specs = fault_tooltip_specs();
        for (const QString &key : pulse_error_keys()) {
            QVERIFY2(specs.contains(key), qPrintable(key));
            for (const QString &mode : {kTooltipModeNormal, kTooltipModeExpert, kTooltipModeService}) {
                const auto [format, parts] = tooltip_format_and_parts(specs.value(key), mode);
                QVERIFY2(highest_field(format) == parts.size(), qPrintable(key + u' ' + mode));
            }
        }
    }

    // A translated text may carry {label} and {count} by name, and the builder fills them in after
    // translation rather than treating them as numbered fields.
    void translations_may_use_label_and_count()
    {
        // A real translation file, built by the real lrelease from a small .ts source.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile ts(dir.filePath(QStringLiteral("t_et.ts")));
        QVERIFY(ts.open(QIODevice::WriteOnly));
        // Only two texts are translated here, under the PulseStatusController context, which the
        // assertions below show is where the tooltip texts are looked up.
        ts.write(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS><TS version="2.1" language="et"><context><name>PulseStatusController</name>
<message><source>Short circuit detected on the injector.</source>
<translation>{label}: lühis {count} korda {{x}}</translation></message>
<message><source>Service mode</source><translation>Hooldusrežiim</translation></message>
</context></TS>
)");
        ts.close();
        const QString qm = dir.filePath(QStringLiteral("t_et.qm"));
        // A nonzero exit code means lrelease failed or could not be started, and the test stops
        // before loading a missing .qm.
        const int rc = QProcess::execute(lrelease(), {ts.fileName(), QStringLiteral("-qm"), qm});
        QCOMPARE(rc, 0);
        QTranslator translator;
        QVERIFY(translator.load(qm));
        QCoreApplication::installTranslator(&translator);
        const QString tooltip =
            build_fault_tooltip(QStringLiteral("short"), 3, QStringLiteral("Lühis (3)"), kTooltipModeService);
        // Removed before the checks, because a failing QVERIFY returns at once and would otherwise
        // leave the translator installed for the tests after it.
        QCoreApplication::removeTranslator(&translator);
        // Trace: {label} becomes "Lühis (3)", {count} becomes 3, and the escaped {{x}} comes out
        // as a literal {x}; the heading in bold is the label itself.
        QVERIFY2(tooltip.startsWith(
                     QStringLiteral("<html><body><b>Lühis (3)</b><br/><br/>Lühis (3): lühis 3 korda {x}<br/><br/>")),
                 qPrintable(tooltip));
        QVERIFY(tooltip.contains(QStringLiteral("<b>Hooldusrežiim</b><ul>")));
        // Texts without a translation stay English.
        QVERIFY(tooltip.contains(QStringLiteral("<li>Broken injector.</li>")));
    }
};

QTEST_GUILESS_MAIN(TestFaultTooltips)
#include "test_fault_tooltips.moc"
