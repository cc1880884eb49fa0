<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="ru_RU">
<context>
    <name>MainWindow</name>
    <message>
        <source>out of range</source>
        <translation>вне диапазона</translation>
    </message>
    <message>
        <source>Velora II</source>
        <translation>Velora II</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Прошивка</translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation>Аппаратная версия</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Серийный номер</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <source>Settings Damaged</source>
        <translation>Настройки повреждены</translation>
    </message>
    <message>
        <source>The settings file could not be read (%1), so the default settings are used. The old file was kept as %2.</source>
        <translation>Не удалось прочитать файл настроек (%1), поэтому используются настройки по умолчанию. Старый файл сохранён под именем %2.</translation>
    </message>
    <message>
        <source>The settings file could not be read (%1), so the default settings are used. It could not be moved aside and is replaced when a setting changes: %2</source>
        <translation>Не удалось прочитать файл настроек (%1), поэтому используются настройки по умолчанию. Файл не удалось переименовать, и он будет заменён при изменении какой-либо настройки: %2</translation>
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
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Log Window</source>
        <translation>Окно журнала</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>Обновление прошивки</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Диагностика</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Ток</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>СТОП</translation>
    </message>
    <message>
        <source>Save Graph</source>
        <translation>Сохранить график</translation>
    </message>
    <message>
        <source>Reset Graph</source>
        <translation>Сбросить график</translation>
    </message>
    <message>
        <source>AHE</source>
        <translation>AHE</translation>
    </message>
    <message>
        <source>Cycle Test</source>
        <translation>Циклический тест</translation>
    </message>
    <message>
        <source>Manage Pulses</source>
        <translation>Управление импульсами</translation>
    </message>
    <message>
        <source>Save Screen Image</source>
        <translation>Сохранить снимок экрана</translation>
    </message>
    <message>
        <source>Save Raw Data</source>
        <translation>Сохранить исходные данные</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 не является обычным файлом.</translation>
    </message>
</context>
<context>
    <name>JsonInput</name>
    <message>
        <source>it is larger than it can be</source>
        <translation>он больше, чем может быть</translation>
    </message>
    <message>
        <source>its brackets are nested too deeply</source>
        <translation>его скобки вложены слишком глубоко</translation>
    </message>
    <message>
        <source>it is not written in JSON: it stops making sense at line %1, character %2</source>
        <translation>он записан не в формате JSON: смысл теряется в строке %1, символ %2</translation>
    </message>
    <message>
        <source>it is not written in JSON</source>
        <translation>он записан не в формате JSON</translation>
    </message>
    <message>
        <source>its content is not what it should be</source>
        <translation>его содержимое не то, каким должно быть</translation>
    </message>
</context>
</TS>