<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="et_EE">
<context>
    <name>SoftwareUpdateDialog</name>
    <message>
        <source>the installer could not be started: </source>
        <translation>paigaldusprogrammi ei õnnestunud käivitada: </translation>
    </message>
    <message>
        <source>the downloaded file is not a Windows installer</source>
        <translation>allalaaditud fail ei ole Windowsi paigaldusprogramm</translation>
    </message>
</context>
</TS>
