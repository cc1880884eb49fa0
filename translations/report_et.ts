<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="et_EE">
<context>
    <name>MainWindow</name>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>CSV-failid (*.csv)</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Aeg</translation>
    </message>
    <message>
        <source>Time of %1</source>
        <translation>Aeg: %1</translation>
    </message>
</context>
<context>
    <name>PulsePreview</name>
    <message>
        <source>Pulse preview</source>
        <translation>Impulsi eelvaade</translation>
    </message>
    <message>
        <source>No steps to show</source>
        <translation>Samme pole</translation>
    </message>
    <message>
        <source>Step %1: %2 μs, cannot be shown in the editor</source>
        <translation>Samm %1: %2 μs, redaktoris ei saa näidata</translation>
    </message>
    <message>
        <source>Step %1: %2 μs, %3</source>
        <translation>Samm %1: %2 μs, %3</translation>
    </message>
</context>
<context>
    <name>ReportDocument</name>
    <message>
        <source>Injector test report</source>
        <translation>Pihustite testi aruanne</translation>
    </message>
    <message>
        <source>Workshop</source>
        <translation>Töökoda</translation>
    </message>
    <message>
        <source>Customer or vehicle</source>
        <translation>Klient või sõiduk</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Märkus</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Kuupäev</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Seade</translation>
    </message>
    <message>
        <source>Deviations are from the set's median. Values more than %1 % away are marked ⚠ and highlighted.</source>
        <translation>Hälbed on arvutatud komplekti mediaanist. Väärtused, mis erinevad sellest rohkem kui %1 %, on märgitud ⚠ ja esile tõstetud.</translation>
    </message>
    <message>
        <source>The set holds no injectors.</source>
        <translation>Komplektis pole ühtegi pihustit.</translation>
    </message>
    <message>
        <source>Tested: %1</source>
        <translation>Testitud: %1</translation>
    </message>
    <message>
        <source>Pulse test: %1</source>
        <translation>Impulsstest: %1</translation>
    </message>
    <message>
        <source>Instrument: %1</source>
        <translation>Seade: %1</translation>
    </message>
    <message>
        <source>Pulse program: %1</source>
        <translation>Impulsiprogramm: %1</translation>
    </message>
    <message>
        <source>The pulse test reported no faults.</source>
        <translation>Impulsskatse rikkeid ei tuvastanud.</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Lehekülg %1/%2</translation>
    </message>
    <message>
        <source>The report could not be drawn.</source>
        <translation>Aruannet ei õnnestunud koostada.</translation>
    </message>
</context>
<context>
    <name>ReportTexts</name>
    <message>
        <source>out of range</source>
        <translation>mõõtepiirist väljas</translation>
    </message>
    <message>
        <source>Injector</source>
        <translation>Pihusti</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tüüp</translation>
    </message>
    <message>
        <source>Resistance</source>
        <translation>Takistus</translation>
    </message>
    <message>
        <source>Opening current</source>
        <translation>Avanemisvool</translation>
    </message>
    <message>
        <source>Opening time</source>
        <translation>Avanemisaeg</translation>
    </message>
    <message>
        <source>Pulse test</source>
        <translation>Impulsstest</translation>
    </message>
    <message>
        <source>Pulse test faults</source>
        <translation>Impulsskatse rikked</translation>
    </message>
    <message>
        <source>Injector %1</source>
        <translation>Pihusti %1</translation>
    </message>
    <message>
        <source>Not run</source>
        <translation>Tegemata</translation>
    </message>
    <message>
        <source>%1, passed %2, failed %3</source>
        <translation>%1, õnnestus %2, ebaõnnestus %3</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Puuduvad</translation>
    </message>
    <message>
        <source>Mode %1</source>
        <translation>Režiim %1</translation>
    </message>
    <message>
        <source>Step %1: %2, %3 μs, %4</source>
        <translation>Samm %1: %2, %3 μs, %4</translation>
    </message>
    <message>
        <source>Serial number %1, firmware %2, hardware %3</source>
        <translation>seerianumber %1, püsivara %2, riistvara %3</translation>
    </message>
    <message>
        <source>%1 deviation (%)</source>
        <translation>%1, hälve (%)</translation>
    </message>
    <message>
        <source>Outside tolerance</source>
        <translation>Väljaspool tolerantsi</translation>
    </message>
    <message>
        <source>Passed</source>
        <translation>Õnnestunud</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Ebaõnnestunud</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Aeg</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>jah</translation>
    </message>
    <message>
        <source>no</source>
        <translation>ei</translation>
    </message>
</context>
<context>
    <name>ReportWindow</name>
    <message>
        <source>Test Report</source>
        <translation>Testi aruanne</translation>
    </message>
    <message>
        <source>&amp;Workshop:</source>
        <translation>&amp;Töökoda:</translation>
    </message>
    <message>
        <source>C&amp;ustomer or vehicle:</source>
        <translation>&amp;Klient või sõiduk:</translation>
    </message>
    <message>
        <source>N&amp;ote:</source>
        <translation>&amp;Märkus:</translation>
    </message>
    <message>
        <source>&amp;Tolerance:</source>
        <translation>T&amp;olerants:</translation>
    </message>
    <message>
        <source>Injector &amp;name:</source>
        <translation>Pihusti &amp;nimi:</translation>
    </message>
    <message>
        <source>&amp;Add Current Result</source>
        <translation>&amp;Lisa praegune tulemus</translation>
    </message>
    <message>
        <source>Re&amp;place with Current</source>
        <translation>&amp;Asenda praegusega</translation>
    </message>
    <message>
        <source>R&amp;ename</source>
        <translation>Nimeta &amp;ümber</translation>
    </message>
    <message>
        <source>Remo&amp;ve</source>
        <translation>&amp;Eemalda</translation>
    </message>
    <message>
        <source>New &amp;Set</source>
        <translation>&amp;Uus komplekt</translation>
    </message>
    <message>
        <source>Export Table as &amp;CSV</source>
        <translation>Ekspordi tabel &amp;CSV-na</translation>
    </message>
    <message>
        <source>Save P&amp;DF</source>
        <translation>Salvesta P&amp;DF</translation>
    </message>
    <message>
        <source>P&amp;rint</source>
        <translation>&amp;Prindi</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sulge</translation>
    </message>
    <message>
        <source>Workshop</source>
        <translation>Töökoda</translation>
    </message>
    <message>
        <source>Customer or vehicle</source>
        <translation>Klient või sõiduk</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Märkus</translation>
    </message>
    <message>
        <source>Tolerance in per cent</source>
        <translation>Tolerants protsentides</translation>
    </message>
    <message>
        <source>Values further than this from the set's median are highlighted.</source>
        <translation>Komplekti mediaanist sellest rohkem erinevad väärtused tõstetakse esile.</translation>
    </message>
    <message>
        <source>Name of the injector to add</source>
        <translation>Lisatava pihusti nimi</translation>
    </message>
    <message>
        <source>Injectors of the set</source>
        <translation>Komplekti pihustid</translation>
    </message>
    <message>
        <source>Traces of the injectors</source>
        <translation>Pihustite graafikud</translation>
    </message>
    <message>
        <source>Replace the selected injector's values with the current result</source>
        <translation>Asenda valitud pihusti väärtused praeguse tulemusega</translation>
    </message>
    <message>
        <source>Rename the selected injector (F2 in the table)</source>
        <translation>Nimeta valitud pihusti ümber (tabelis F2)</translation>
    </message>
    <message>
        <source>Start a new job; the workshop name is kept</source>
        <translation>Alusta uut tööd; töökoja nimi jääb alles</translation>
    </message>
    <message>
        <source>The file was left where it is and is not changed while this window is open: %1</source>
        <translation>Fail jäeti oma kohale ja seda ei muudeta, kuni see aken on avatud: %1</translation>
    </message>
    <message>
        <source>The file was kept as %1.</source>
        <translation>Fail säilitati nimega %1.</translation>
    </message>
    <message>
        <source>Test Set Damaged</source>
        <translation>Testikomplekt on rikutud</translation>
    </message>
    <message>
        <source>The saved test set could not be read (%1), so a new set was started.</source>
        <translation>Salvestatud testikomplekti ei õnnestunud lugeda (%1), seetõttu alustati uut komplekti.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Viga</translation>
    </message>
    <message>
        <source>The test set could not be saved: %1</source>
        <translation>Testikomplekti ei õnnestunud salvestada: %1</translation>
    </message>
    <message>
        <source>Outside the tolerance</source>
        <translation>Väljaspool tolerantsi</translation>
    </message>
    <message>
        <source>No Result</source>
        <translation>Tulemus puudub</translation>
    </message>
    <message>
        <source>There is no measurement, pulse test or trace to add yet.</source>
        <translation>Veel pole ühtegi mõõtmist, impulsstesti ega graafikut, mida lisada.</translation>
    </message>
    <message>
        <source>Replace Injector</source>
        <translation>Asenda pihusti</translation>
    </message>
    <message>
        <source>Replace the values of "%1" with the current result?</source>
        <translation>Kas asendada pihusti „%1“ väärtused praeguse tulemusega?</translation>
    </message>
    <message>
        <source>Remove Injector</source>
        <translation>Eemalda pihusti</translation>
    </message>
    <message>
        <source>Remove "%1" from the set?</source>
        <translation>Kas eemaldada „%1“ komplektist?</translation>
    </message>
    <message>
        <source>New Set</source>
        <translation>Uus komplekt</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Aruanne</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Salvesta PDF</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>PDF-failid (*.pdf)</translation>
    </message>
    <message>
        <source>The report could not be saved: %1</source>
        <translation>Aruannet ei õnnestunud salvestada: %1</translation>
    </message>
    <message>
        <source>Report Saved</source>
        <translation>Aruanne salvestatud</translation>
    </message>
    <message>
        <source>The report was saved as %1.</source>
        <translation>Aruanne salvestati faili %1.</translation>
    </message>
    <message>
        <source>Injector test report</source>
        <translation>Pihustite testi aruanne</translation>
    </message>
    <message>
        <source>The report could not be printed.</source>
        <translation>Aruannet ei õnnestunud printida.</translation>
    </message>
    <message>
        <source>Export Table</source>
        <translation>Ekspordi tabel</translation>
    </message>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>CSV-failid (*.csv)</translation>
    </message>
    <message>
        <source>The table could not be saved: %1</source>
        <translation>Tabelit ei õnnestunud salvestada: %1</translation>
    </message>
    <message>
        <source>Table Saved</source>
        <translation>Tabel salvestatud</translation>
    </message>
    <message>
        <source>The table was saved as %1.</source>
        <translation>Tabel salvestati faili %1.</translation>
    </message>
    <message numerus="yes">
        <source>Start a new set? The %n injector(s) of this set will be removed.</source>
        <translation>
            <numerusform>Kas alustada uut komplekti? Selle komplekti %n pihusti eemaldatakse.</numerusform>
            <numerusform>Kas alustada uut komplekti? Selle komplekti %n pihustit eemaldatakse.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TraceOverlayPlot</name>
    <message>
        <source>Current</source>
        <translation>Vool</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>Pinge</translation>
    </message>
    <message>
        <source>Battery voltage</source>
        <translation>Aku pinge</translation>
    </message>
    <message>
        <source>Resistance</source>
        <translation>Takistus</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Väärtus</translation>
    </message>
    <message>
        <source>Traces of the injectors</source>
        <translation>Pihustite graafikud</translation>
    </message>
    <message>
        <source>Time (%1)</source>
        <translation>Aeg (%1)</translation>
    </message>
    <message>
        <source>No traces in this set</source>
        <translation>Selles komplektis pole graafikuid</translation>
    </message>
</context>
<context>
    <name>UiBuilder</name>
    <message>
        <source>Test Report</source>
        <translation>Testi aruanne</translation>
    </message>
</context>
</TS>
