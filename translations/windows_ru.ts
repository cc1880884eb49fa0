<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="ru_RU">
<context>
    <name>PackageHandover</name>
    <message>
        <source>the installer could not be started: %1</source>
        <translation>не удалось запустить установщик: %1</translation>
    </message>
    <message>
        <source>the installer was not allowed to make changes to this computer</source>
        <translation>установщику не разрешено вносить изменения в этот компьютер</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdateDialog</name>
    <message>
        <source>the downloaded file is not a Windows installer</source>
        <translation>загруженный файл не является установщиком Windows</translation>
    </message>
</context>
<context>
    <name>UpdateChecks</name>
    <message>
        <source>Version %1 is published, but not yet for this system; this program stays at version %2.</source>
        <translation>Версия %1 выпущена, но пока не для этой системы; программа остаётся на версии %2.</translation>
    </message>
</context>
</TS>
