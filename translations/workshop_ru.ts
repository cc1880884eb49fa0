<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>not reported</source>
        <translation>не сообщено</translation>
    </message>
    <message>
        <source>waiting…</source>
        <translation>ожидание…</translation>
    </message>
    <message>
        <source>Waiting for the instrument to report its settings…</source>
        <translation>Ожидание, пока прибор сообщит свои настройки…</translation>
    </message>
    <message>
        <source>The instrument is not connected: its settings are shown once it is.</source>
        <translation>Прибор не подключён: его настройки появятся после подключения.</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Стабильный</translation>
    </message>
    <message>
        <source>Beta</source>
        <translation>Бета</translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation>Альфа</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateDialog</name>
    <message>
        <source>This connection cannot update firmware (simulated instrument). Connect the instrument itself by USB.</source>
        <translation>Через это подключение обновить прошивку нельзя (имитация прибора). Подключите сам прибор по USB.</translation>
    </message>
    <message>
        <source>No firmware image came with this program, so there is nothing to install. Install the latest version of the program: it brings the newest firmware.</source>
        <translation>С этой программой не поставляется файл прошивки, поэтому устанавливать нечего. Установите последнюю версию программы: в ней есть новейшая прошивка.</translation>
    </message>
    <message>
        <source>The instrument is not connected. Connect it by USB and switch it on.</source>
        <translation>Прибор не подключён. Подключите его по USB и включите.</translation>
    </message>
    <message>
        <source>The instrument has not reported its firmware version yet. Wait a moment; if this stays, disconnect the instrument and connect it again.</source>
        <translation>Прибор ещё не сообщил версию своей прошивки. Подождите немного; если ничего не изменится, отключите прибор и подключите его снова.</translation>
    </message>
    <message>
        <source>The instrument already has this firmware; there is nothing to update.</source>
        <translation>На приборе уже установлена эта прошивка; обновлять нечего.</translation>
    </message>
</context>
<context>
    <name>BasePowerRailTest</name>
    <message>
        <source>Voltage: %1 mV   Time: %2 μs</source>
        <translation>Напряжение: %1 мВ   Время: %2 мкс</translation>
    </message>
</context>
<context>
    <name>UsbConnectionTest</name>
    <message>
        <source>Serial: %1</source>
        <translation>Серийный номер: %1</translation>
    </message>
    <message>
        <source>Firmware: %1</source>
        <translation>Прошивка: %1</translation>
    </message>
    <message>
        <source>Hardware: %1</source>
        <translation>Аппаратная версия: %1</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>Version: %1</source>
        <translation>Версия: %1</translation>
    </message>
</context>
<context>
    <name>BaseScreenTest</name>
    <message>
        <source>(Image not found: %1)</source>
        <translation>(Изображение не найдено: %1)</translation>
    </message>
</context>
<context>
    <name>BaseButtonTest</name>
    <message>
        <source>Start</source>
        <translation>«Старт»</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>«Вверх»</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>«Вниз»</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>«Влево»</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>«Вправо»</translation>
    </message>
</context>
</TS>
