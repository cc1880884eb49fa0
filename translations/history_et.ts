<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="et_EE">
<context>
    <name>ComparisonWindow</name>
    <message>
        <source>%1 after</source>
        <translation>%1 pärast</translation>
    </message>
    <message>
        <source>%1 before</source>
        <translation>%1 enne</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Prindi</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Pärast</translation>
    </message>
    <message>
        <source>After cleaning: %1, %2</source>
        <translation>Pärast puhastamist: %1, %2</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Enne</translation>
    </message>
    <message>
        <source>Before and After Cleaning</source>
        <translation>Enne ja pärast puhastamist</translation>
    </message>
    <message>
        <source>Before cleaning: %1, %2</source>
        <translation>Enne puhastamist: %1, %2</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Muutus</translation>
    </message>
    <message>
        <source>Change: the value after cleaning against the value before, in per cent of the value before.</source>
        <translation>Muutus: väärtus pärast puhastamist võrreldes väärtusega enne, protsentides väärtusest enne.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sulge</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Võrdlus</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Viga</translation>
    </message>
    <message>
        <source>Injector test report: before and after cleaning</source>
        <translation>Pihustite testi aruanne: enne ja pärast puhastamist</translation>
    </message>
    <message>
        <source>Injectors before and after cleaning</source>
        <translation>Pihustid enne ja pärast puhastamist</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>PDF-failid (*.pdf)</translation>
    </message>
    <message>
        <source>Printed: %1</source>
        <translation>Prinditud: %1</translation>
    </message>
    <message>
        <source>Report Saved</source>
        <translation>Aruanne salvestatud</translation>
    </message>
    <message>
        <source>Save P&amp;DF</source>
        <translation>Salvesta P&amp;DF</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Salvesta PDF</translation>
    </message>
    <message>
        <source>The report could not be printed.</source>
        <translation>Aruannet ei õnnestunud printida.</translation>
    </message>
    <message>
        <source>The report could not be saved: %1</source>
        <translation>Aruannet ei õnnestunud salvestada: %1</translation>
    </message>
    <message>
        <source>The report was saved as %1.</source>
        <translation>Aruanne salvestati faili %1.</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>&amp;Injector:</source>
        <translation>Pi&amp;husti:</translation>
    </message>
    <message>
        <source>&amp;Link Before and After</source>
        <translation>&amp;Seo enne ja pärast</translation>
    </message>
    <message>
        <source>&amp;Previous Page</source>
        <translation>&amp;Eelmine lehekülg</translation>
    </message>
    <message>
        <source>&amp;Tested from:</source>
        <translation>Testitud a&amp;lates:</translation>
    </message>
    <message>
        <source>&amp;Verdict:</source>
        <translation>Hinn&amp;ang:</translation>
    </message>
    <message>
        <source>&amp;Workshop:</source>
        <translation>&amp;Töökoda:</translation>
    </message>
    <message>
        <source>After cleaning</source>
        <translation>Pärast puhastamist</translation>
    </message>
    <message>
        <source>All within tolerance</source>
        <translation>Kõik tolerantsi piires</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Kõik</translation>
    </message>
    <message>
        <source>Before cleaning</source>
        <translation>Enne puhastamist</translation>
    </message>
    <message>
        <source>Before or after</source>
        <translation>Enne või pärast</translation>
    </message>
    <message>
        <source>C&amp;ustomer or vehicle:</source>
        <translation>&amp;Klient või sõiduk:</translation>
    </message>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>CSV-failid (*.csv)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sulge</translation>
    </message>
    <message>
        <source>Co&amp;mpare</source>
        <translation>&amp;Võrdle</translation>
    </message>
    <message>
        <source>Compare two jobs of the same injectors side by side</source>
        <translation>Võrdle samade pihustite kahte tööd kõrvuti</translation>
    </message>
    <message>
        <source>Current job</source>
        <translation>Praegune töö</translation>
    </message>
    <message>
        <source>Customer or vehicle</source>
        <translation>Klient või sõiduk</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Viga</translation>
    </message>
    <message>
        <source>Export Table</source>
        <translation>Ekspordi tabel</translation>
    </message>
    <message>
        <source>Export Table as &amp;CSV</source>
        <translation>Ekspordi tabel &amp;CSV-na</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Lõpetatud</translation>
    </message>
    <message>
        <source>Injector test report</source>
        <translation>Pihustite testi aruanne</translation>
    </message>
    <message>
        <source>Injectors</source>
        <translation>Pihusteid</translation>
    </message>
    <message>
        <source>Injectors of the selected job</source>
        <translation>Valitud töö pihustid</translation>
    </message>
    <message>
        <source>Job History</source>
        <translation>Tööde ajalugu</translation>
    </message>
    <message>
        <source>Jobs</source>
        <translation>Tööd</translation>
    </message>
    <message>
        <source>Jobs %1 to %2 of %3</source>
        <translation>Tööd %1 kuni %2, kokku %3</translation>
    </message>
    <message>
        <source>Link Before and After</source>
        <translation>Seo enne ja pärast</translation>
    </message>
    <message>
        <source>Mark the job of %1 as before cleaning and the job of %2 as after cleaning?</source>
        <translation>Kas märkida töö %1 enne puhastamist ja töö %2 pärast puhastamist tehtuks?</translation>
    </message>
    <message>
        <source>Ne&amp;xt Page</source>
        <translation>&amp;Järgmine lehekülg</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Tulemusi pole</translation>
    </message>
    <message>
        <source>Outside tolerance</source>
        <translation>Väljaspool tolerantsi</translation>
    </message>
    <message>
        <source>P&amp;rint</source>
        <translation>&amp;Prindi</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>PDF-failid (*.pdf)</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Aruanne</translation>
    </message>
    <message>
        <source>Report Saved</source>
        <translation>Aruanne salvestatud</translation>
    </message>
    <message>
        <source>Save P&amp;DF</source>
        <translation>Salvesta P&amp;DF</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Salvesta PDF</translation>
    </message>
    <message>
        <source>Search by customer or vehicle</source>
        <translation>Otsi kliendi või sõiduki järgi</translation>
    </message>
    <message>
        <source>Search by injector name</source>
        <translation>Otsi pihusti nime järgi</translation>
    </message>
    <message>
        <source>Search by the date tested</source>
        <translation>Otsi testimise kuupäeva järgi</translation>
    </message>
    <message>
        <source>Search by verdict</source>
        <translation>Otsi hinnangu järgi</translation>
    </message>
    <message>
        <source>Search by workshop</source>
        <translation>Otsi töökoja järgi</translation>
    </message>
    <message>
        <source>Select two jobs: the older is marked before cleaning, the newer after cleaning</source>
        <translation>Vali kaks tööd: vanem märgitakse enne puhastamist, uuem pärast puhastamist tehtuks</translation>
    </message>
    <message>
        <source>Show the selected injector's values across the jobs of its vehicle</source>
        <translation>Näita valitud pihusti väärtusi tema sõiduki kõigis töödes</translation>
    </message>
    <message>
        <source>Table Saved</source>
        <translation>Tabel salvestatud</translation>
    </message>
    <message>
        <source>Tested</source>
        <translation>Testitud</translation>
    </message>
    <message>
        <source>Tested from</source>
        <translation>Testitud alates</translation>
    </message>
    <message>
        <source>Tested until</source>
        <translation>Testitud kuni</translation>
    </message>
    <message>
        <source>The job could not be read: %1</source>
        <translation>Tööd ei õnnestunud lugeda: %1</translation>
    </message>
    <message>
        <source>The job database could not be opened: %1</source>
        <translation>Tööde andmebaasi ei õnnestunud avada: %1</translation>
    </message>
    <message>
        <source>The job history could not be searched: %1</source>
        <translation>Tööde ajaloost ei õnnestunud otsida: %1</translation>
    </message>
    <message>
        <source>The jobs could not be linked: %1</source>
        <translation>Töid ei õnnestunud siduda: %1</translation>
    </message>
    <message>
        <source>The report could not be printed.</source>
        <translation>Aruannet ei õnnestunud printida.</translation>
    </message>
    <message>
        <source>The report could not be saved: %1</source>
        <translation>Aruannet ei õnnestunud salvestada: %1</translation>
    </message>
    <message>
        <source>The report was saved as %1.</source>
        <translation>Aruanne salvestati faili %1.</translation>
    </message>
    <message>
        <source>The table could not be saved: %1</source>
        <translation>Tabelit ei õnnestunud salvestada: %1</translation>
    </message>
    <message>
        <source>The table was saved as %1.</source>
        <translation>Tabel salvestati faili %1.</translation>
    </message>
    <message>
        <source>Tr&amp;end</source>
        <translation>T&amp;rend</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Hinnang</translation>
    </message>
    <message>
        <source>Workshop</source>
        <translation>Töökoda</translation>
    </message>
    <message>
        <source>u&amp;ntil:</source>
        <translation>k&amp;uni:</translation>
    </message>
</context>
<context>
    <name>ReportWindow</name>
    <message numerus="yes">
        <source>%n injector(s) of this window could not be saved. Close the window and lose them?</source>
        <translation>
            <numerusform>Selle akna %n pihustit ei õnnestunud salvestada. Kas sulgeda aken ja need kaotada?</numerusform>
            <numerusform>Selle akna %n pihustit ei õnnestunud salvestada. Kas sulgeda aken ja need kaotada?</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Finish Job</source>
        <translation>L&amp;õpeta töö</translation>
    </message>
    <message>
        <source>Finish Job</source>
        <translation>Lõpeta töö</translation>
    </message>
    <message numerus="yes">
        <source>Finish this job? Its %n injector(s) are kept in the job history, where the job can be opened, printed and exported again. An empty job starts.</source>
        <translation>
            <numerusform>Kas lõpetada see töö? Selle %n pihusti säilib tööde ajaloos, kus tööd saab uuesti avada, printida ja eksportida. Algab tühi töö.</numerusform>
            <numerusform>Kas lõpetada see töö? Selle %n pihustit säilivad tööde ajaloos, kus tööd saab uuesti avada, printida ja eksportida. Algab tühi töö.</numerusform>
        </translation>
    </message>
    <message>
        <source>Injectors added in this window cannot be saved.</source>
        <translation>Selles aknas lisatud pihusteid ei saa salvestada.</translation>
    </message>
    <message>
        <source>It stays in this window, marked as not saved, and is saved with the next change.</source>
        <translation>See jääb aknasse, märgitud salvestamata, ja salvestatakse järgmise muudatusega.</translation>
    </message>
    <message>
        <source>It stays in this window, marked as not saved, until the window is closed.</source>
        <translation>See jääb aknasse, märgitud salvestamata, kuni aken suletakse.</translation>
    </message>
    <message>
        <source>Job &amp;History...</source>
        <translation>Tööde a&amp;jalugu...</translation>
    </message>
    <message>
        <source>Job Database</source>
        <translation>Tööde andmebaas</translation>
    </message>
    <message>
        <source>Keep this job in the job history and start an empty one; the workshop name is kept</source>
        <translation>Säilita see töö tööde ajaloos ja alusta tühja tööd; töökoja nimi jääb alles</translation>
    </message>
    <message>
        <source>Not Saved</source>
        <translation>Salvestamata</translation>
    </message>
    <message>
        <source>Not saved</source>
        <translation>Salvestamata</translation>
    </message>
    <message>
        <source>The current job could not be read from the job database: %1</source>
        <translation>Praegust tööd ei õnnestunud tööde andmebaasist lugeda: %1</translation>
    </message>
    <message>
        <source>The file was left where it is: %1</source>
        <translation>Fail jäeti oma kohale: %1</translation>
    </message>
    <message>
        <source>The injector could not be removed: %1</source>
        <translation>Pihustit ei õnnestunud eemaldada: %1</translation>
    </message>
    <message>
        <source>The injector could not be renamed: %1</source>
        <translation>Pihustit ei õnnestunud ümber nimetada: %1</translation>
    </message>
    <message>
        <source>The injector could not be replaced: %1</source>
        <translation>Pihustit ei õnnestunud asendada: %1</translation>
    </message>
    <message>
        <source>The injector could not be saved in the job database: %1</source>
        <translation>Pihustit ei õnnestunud tööde andmebaasi salvestada: %1</translation>
    </message>
    <message>
        <source>The job could not be finished: %1</source>
        <translation>Tööd ei õnnestunud lõpetada: %1</translation>
    </message>
    <message>
        <source>The job could not be saved: %1</source>
        <translation>Tööd ei õnnestunud salvestada: %1</translation>
    </message>
    <message>
        <source>The job database could not be opened (%1): %2</source>
        <translation>Tööde andmebaasi ei õnnestunud avada (%1): %2</translation>
    </message>
    <message>
        <source>The job database could not be read (%1), so a new one was started. The old file was kept as %2.</source>
        <translation>Tööde andmebaasi ei õnnestunud lugeda (%1), seetõttu alustati uut. Vana fail säilitati nimega %2.</translation>
    </message>
    <message>
        <source>The job database was written by a newer version of this program, so this version leaves it as it is: %1</source>
        <translation>Tööde andmebaasi on kirjutanud selle programmi uuem versioon, seetõttu jätab see versioon selle muutmata: %1</translation>
    </message>
    <message>
        <source>the job database could not be opened</source>
        <translation>tööde andmebaasi ei õnnestunud avada</translation>
    </message>
</context>
<context>
    <name>TrendWindow</name>
    <message>
        <source>%1 in the jobs of %2</source>
        <translation>%1 kliendi %2 töödes</translation>
    </message>
    <message>
        <source>&amp;Value:</source>
        <translation>&amp;Väärtus:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sulge</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Viga</translation>
    </message>
    <message>
        <source>Injector Trend</source>
        <translation>Pihusti trend</translation>
    </message>
    <message>
        <source>Tested</source>
        <translation>Testitud</translation>
    </message>
    <message>
        <source>The trend could not be read from the job database: %1</source>
        <translation>Trendi ei õnnestunud tööde andmebaasist lugeda: %1</translation>
    </message>
    <message>
        <source>The value in each job</source>
        <translation>Väärtus igas töös</translation>
    </message>
    <message>
        <source>The value over time</source>
        <translation>Väärtus aja jooksul</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Väärtus</translation>
    </message>
    <message>
        <source>Value shown</source>
        <translation>Näidatav väärtus</translation>
    </message>
</context>
</TS>
