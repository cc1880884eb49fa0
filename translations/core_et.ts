<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="et_EE">
<context>
    <name>MainWindow</name>
    <message>
        <source>out of range</source>
        <translation>mõõtepiirist väljas</translation>
    </message>
    <message>
        <source>Velora II</source>
        <translation>Velora II</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Püsivara</translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation>Riistvara</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Seerianumber</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Ühendus puudub</translation>
    </message>
    <message>
        <source>Settings Damaged</source>
        <translation>Seaded on rikutud</translation>
    </message>
    <message>
        <source>The settings file could not be read (%1), so the default settings are used. The old file was kept as %2.</source>
        <translation>Seadete faili ei õnnestunud lugeda (%1), seetõttu kasutatakse vaikeseadeid. Vana fail säilitati nimega %2.</translation>
    </message>
    <message>
        <source>The settings file could not be read (%1), so the default settings are used. It could not be moved aside and is replaced when a setting changes: %2</source>
        <translation>Seadete faili ei õnnestunud lugeda (%1), seetõttu kasutatakse vaikeseadeid. Faili ei õnnestunud ümber nimetada ja see asendatakse, kui mõnda seadet muudetakse: %2</translation>
    </message>
</context>
<context>
    <name>UiBuilder</name>
    <message>
        <source>Velora II</source>
        <translation>Velora II</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Seaded</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Keel</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Eelistused</translation>
    </message>
    <message>
        <source>Log Window</source>
        <translation>Logiaken</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Abi</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Teave</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>Püsivara uuendus</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnostika</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Vool</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Aeg</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>STOPP</translation>
    </message>
    <message>
        <source>Save Graph</source>
        <translation>Salvesta graafik</translation>
    </message>
    <message>
        <source>Reset Graph</source>
        <translation>Lähtesta graafik</translation>
    </message>
    <message>
        <source>AHE</source>
        <translation>AHE</translation>
    </message>
    <message>
        <source>Cycle Test</source>
        <translation>Tsüklitest</translation>
    </message>
    <message>
        <source>Manage Pulses</source>
        <translation>Impulsside haldus</translation>
    </message>
    <message>
        <source>Save Screen Image</source>
        <translation>Salvesta ekraanipilt</translation>
    </message>
    <message>
        <source>Save Raw Data</source>
        <translation>Salvesta toorandmed</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 ei ole tavaline fail.</translation>
    </message>
</context>
<context>
    <name>JsonInput</name>
    <message>
        <source>it is larger than it can be</source>
        <translation>see on suurem, kui see olla saab</translation>
    </message>
    <message>
        <source>its brackets are nested too deeply</source>
        <translation>selle sulud on liiga sügavalt üksteise sees</translation>
    </message>
    <message>
        <source>it is not written in JSON: it stops making sense at line %1, character %2</source>
        <translation>see ei ole kirjutatud JSON-vormingus: see kaotab mõtte real %1, märgi %2 juures</translation>
    </message>
    <message>
        <source>it is not written in JSON</source>
        <translation>see ei ole kirjutatud JSON-vormingus</translation>
    </message>
    <message>
        <source>its content is not what it should be</source>
        <translation>selle sisu ei ole see, mis peaks</translation>
    </message>
</context>
</TS>