<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="et_EE">
<context>
    <name>PackageHandover</name>
    <message>
        <source>the installer could not be started: %1</source>
        <translation>paigaldusprogrammi ei õnnestunud käivitada: %1</translation>
    </message>
    <message>
        <source>the installer was not allowed to make changes to this computer</source>
        <translation>paigaldusprogrammil ei lubatud selles arvutis muudatusi teha</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdateDialog</name>
    <message>
        <source>the downloaded file is not a Windows installer</source>
        <translation>allalaaditud fail ei ole Windowsi paigaldusprogramm</translation>
    </message>
</context>
<context>
    <name>UpdateChecks</name>
    <message>
        <source>Version %1 is published, but not yet for this system; this program stays at version %2.</source>
        <translation>Versioon %1 on välja antud, kuid selle süsteemi jaoks veel mitte; see programm jääb versioonile %2.</translation>
    </message>
</context>
</TS>
