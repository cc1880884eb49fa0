<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="et_EE">
<context>
    <name>DiagnosticWindow</name>
    <message>
        <source>Close Diagnostics</source>
        <translation>Diagnostika sulgemine</translation>
    </message>
    <message>
        <source>Steps of this run with an outcome: %1. Close the diagnostics? The outcomes are shown again when the diagnostics are opened next, until Reset All starts a new run.</source>
        <translation>Selle läbimise samme, millel on tulemus: %1. Kas sulgeda diagnostika? Tulemused näidatakse uuesti, kui diagnostika järgmisel korral avatakse, kuni „Lähtesta kõik“ alustab uut läbimist.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sulge</translation>
    </message>
    <message>
        <source>Go Back</source>
        <translation>Tagasi</translation>
    </message>
</context>
<context>
    <name>ReportWindow</name>
    <message>
        <source>Result Already in the Set</source>
        <translation>Tulemus on juba komplektis</translation>
    </message>
    <message>
        <source>This result is already in the set as “%1”. Add it once more?</source>
        <translation>See tulemus on komplektis juba nime „%1“ all. Kas lisada see veel kord?</translation>
    </message>
    <message>
        <source>Add Once More</source>
        <translation>Lisa veel kord</translation>
    </message>
    <message>
        <source>Do Not Add</source>
        <translation>Ära lisa</translation>
    </message>
    <message>
        <source>CSV for a Spreadsheet in This Language, Semicolons and Decimal Commas (*.csv)</source>
        <translation>CSV eestikeelse tabelarvutuse jaoks, semikoolonid ja komakohad komaga (*.csv)</translation>
    </message>
</context>
<context>
    <name>ReportTexts</name>
    <message>
        <source>Verdict</source>
        <translation>Hinnang</translation>
    </message>
    <message>
        <source>resistance</source>
        <translation>takistus</translation>
    </message>
    <message>
        <source>opening current</source>
        <translation>avanemisvool</translation>
    </message>
    <message>
        <source>opening time</source>
        <translation>avanemisaeg</translation>
    </message>
    <message>
        <source>outside tolerance: %1</source>
        <translation>väljaspool tolerantsi: %1</translation>
    </message>
    <message>
        <source>within tolerance</source>
        <translation>tolerantsi piires</translation>
    </message>
    <message>
        <source>not compared</source>
        <translation>pole võrreldud</translation>
    </message>
</context>
<context>
    <name>ReportDocument</name>
    <message>
        <source>Verdict: %1</source>
        <translation>Hinnang: %1</translation>
    </message>
    <message>
        <source>Pulse test faults:</source>
        <translation>Impulsskatse rikked:</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Tekstifailid (*.txt)</translation>
    </message>
    <message>
        <source>CSV for a Spreadsheet in This Language, Semicolons and Decimal Commas (*.csv)</source>
        <translation>CSV eestikeelse tabelarvutuse jaoks, semikoolonid ja komakohad komaga (*.csv)</translation>
    </message>
</context>
<context>
    <name>BasePowerRailTest</name>
    <message>
        <source>expected %1–%2 V</source>
        <translation>oodatud %1–%2 V</translation>
    </message>
    <message>
        <source>%1 V, %2</source>
        <translation>%1 V, %2</translation>
    </message>
    <message>
        <source>no voltage reported, %1</source>
        <translation>pinget ei teatatud, %1</translation>
    </message>
    <message>
        <source>time %1 μs</source>
        <translation>aeg %1 μs</translation>
    </message>
</context>
<context>
    <name>BaseButtonTest</name>
    <message>
        <source>Time left for this step: %1 s</source>
        <translation>Selle sammu jaoks jäänud aeg: %1 s</translation>
    </message>
</context>
<context>
    <name>ManagePulsesWindow</name>
    <message>
        <source>Go Back</source>
        <translation>Tagasi</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sulge</translation>
    </message>
</context>
<context>
    <name>BaseResistanceTest</name>
    <message>
        <source>%1 Ω</source>
        <translation>%1 Ω</translation>
    </message>
</context>
</TS>
