<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="et_EE">
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>not reported</source>
        <translation>ei teatatud</translation>
    </message>
    <message>
        <source>waiting…</source>
        <translation>ootan…</translation>
    </message>
    <message>
        <source>Waiting for the instrument to report its settings…</source>
        <translation>Ootan, kuni seade oma seaded teatab…</translation>
    </message>
    <message>
        <source>The instrument is not connected: its settings are shown once it is.</source>
        <translation>Seade pole ühendatud: selle seaded ilmuvad, kui see on ühendatud.</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Stabiilne</translation>
    </message>
    <message>
        <source>Beta</source>
        <translation>Beeta</translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation>Alfa</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateDialog</name>
    <message>
        <source>This connection cannot update firmware (simulated instrument). Connect the instrument itself by USB.</source>
        <translation>Selle ühenduse kaudu ei saa püsivara uuendada (simuleeritud seade). Ühendage seade ise USB kaudu.</translation>
    </message>
    <message>
        <source>No firmware image came with this program, so there is nothing to install. Install the latest version of the program: it brings the newest firmware.</source>
        <translation>Selle programmiga ei ole kaasas püsivara faili, seega pole midagi paigaldada. Paigaldage programmi uusim versioon: sellega tuleb uusim püsivara.</translation>
    </message>
    <message>
        <source>The instrument is not connected. Connect it by USB and switch it on.</source>
        <translation>Seade pole ühendatud. Ühendage see USB kaudu ja lülitage sisse.</translation>
    </message>
    <message>
        <source>The instrument has not reported its firmware version yet. Wait a moment; if this stays, disconnect the instrument and connect it again.</source>
        <translation>Seade pole veel oma püsivara versiooni teatanud. Oodake hetk; kui see ei muutu, eraldage seade ja ühendage see uuesti.</translation>
    </message>
    <message>
        <source>The instrument already has this firmware; there is nothing to update.</source>
        <translation>Seadmel on juba see püsivara; pole midagi uuendada.</translation>
    </message>
</context>
<context>
    <name>BasePowerRailTest</name>
    <message>
        <source>Voltage: %1 mV   Time: %2 μs</source>
        <translation>Pinge: %1 mV   Aeg: %2 μs</translation>
    </message>
</context>
<context>
    <name>UsbConnectionTest</name>
    <message>
        <source>Serial: %1</source>
        <translation>Seerianumber: %1</translation>
    </message>
    <message>
        <source>Firmware: %1</source>
        <translation>Püsivara: %1</translation>
    </message>
    <message>
        <source>Hardware: %1</source>
        <translation>Riistvara: %1</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>Version: %1</source>
        <translation>Versioon: %1</translation>
    </message>
</context>
<context>
    <name>BaseScreenTest</name>
    <message>
        <source>(Image not found: %1)</source>
        <translation>(Pilti ei leitud: %1)</translation>
    </message>
</context>
<context>
    <name>BaseButtonTest</name>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Üles</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Alla</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Vasak</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Parem</translation>
    </message>
</context>
</TS>
