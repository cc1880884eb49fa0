<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="ru_RU">
<context>
    <name>SoftwareUpdateDialog</name>
    <message>
        <source>the installer could not be started: </source>
        <translation>не удалось запустить установщик: </translation>
    </message>
    <message>
        <source>the downloaded file is not a Windows installer</source>
        <translation>загруженный файл не является установщиком Windows</translation>
    </message>
</context>
</TS>
