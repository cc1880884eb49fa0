<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="et_EE">
<context>
    <name>BaseButtonTest</name>
    <message>
        <source>Timeout — test failed.</source>
        <translation>Aeg on läbi — test ebaõnnestus.</translation>
    </message>
    <message>
        <source>Button test passed!</source>
        <translation>Nupu test õnnestus!</translation>
    </message>
    <message>
        <source>Ensure the %1 button is NOT pressed (released).</source>
        <translation>Veenduge, et nupp %1 EI OLE vajutatud (on vabastatud).</translation>
    </message>
    <message>
        <source>Press and quickly release the %1 button once.</source>
        <translation>Vajutage nuppu %1 üks kord ja vabastage see kiiresti.</translation>
    </message>
    <message>
        <source>Press and HOLD the %1 button.</source>
        <translation>Vajutage nuppu %1 ja HOIDKE seda all.</translation>
    </message>
    <message>
        <source>Release the %1 button now.</source>
        <translation>Vabastage nüüd nupp %1.</translation>
    </message>
    <message>
        <source>Step %1 of 4</source>
        <translation>Samm %1/4</translation>
    </message>
</context>
<context>
    <name>BasePowerRailTest</name>
    <message>
        <source>Waiting for response...</source>
        <translation>Ootan vastust...</translation>
    </message>
    <message>
        <source>Timeout — no response from device.</source>
        <translation>Aeg on läbi — seade ei vastanud.</translation>
    </message>
</context>
<context>
    <name>BaseResistanceTest</name>
    <message>
        <source>Connect a %1 resistor to the device.</source>
        <translation>Ühendage seadmega %1 takisti.</translation>
    </message>
    <message>
        <source>Measuring...</source>
        <translation>Mõõdan...</translation>
    </message>
    <message>
        <source>Timeout — no response from device.</source>
        <translation>Aeg on läbi — seade ei vastanud.</translation>
    </message>
    <message>
        <source>Measured: %1 Ω  (target: %2 Ω)</source>
        <translation>Mõõdetud: %1 Ω  (nimiväärtus: %2 Ω)</translation>
    </message>
    <message>
        <source>Measured: %1 Ω  (expected: %2 Ω ± %3%)</source>
        <translation>Mõõdetud: %1 Ω  (oodatud: %2 Ω ± %3%)</translation>
    </message>
</context>
<context>
    <name>BaseScreenTest</name>
    <message>
        <source>Verify that the device screen matches the image above.</source>
        <translation>Kontrollige, et seadme ekraan vastab ülaltoodud pildile.</translation>
    </message>
    <message>
        <source>Pass</source>
        <translation>Korras</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>Vigane</translation>
    </message>
</context>
<context>
    <name>DiagnosticTest</name>
    <message>
        <source>Unnamed Test</source>
        <translation>Nimetu test</translation>
    </message>
    <message>
        <source>Start Button</source>
        <translation>Start-nupp</translation>
    </message>
    <message>
        <source>Up Button</source>
        <translation>Üles-nupp</translation>
    </message>
    <message>
        <source>Down Button</source>
        <translation>Alla-nupp</translation>
    </message>
    <message>
        <source>Left Button</source>
        <translation>Vasak nupp</translation>
    </message>
    <message>
        <source>Right Button</source>
        <translation>Parem nupp</translation>
    </message>
    <message>
        <source>14V Power Supply</source>
        <translation>14 V toide</translation>
    </message>
    <message>
        <source>60V Power Supply</source>
        <translation>60 V toide</translation>
    </message>
    <message>
        <source>Open Circuit</source>
        <translation>Avatud ahel</translation>
    </message>
    <message>
        <source>Short Circuit</source>
        <translation>Lühis</translation>
    </message>
    <message>
        <source>0.05 Ω</source>
        <translation>0.05 Ω</translation>
    </message>
    <message>
        <source>0.1 Ω</source>
        <translation>0.1 Ω</translation>
    </message>
    <message>
        <source>0.5 Ω</source>
        <translation>0.5 Ω</translation>
    </message>
    <message>
        <source>1 Ω</source>
        <translation>1 Ω</translation>
    </message>
    <message>
        <source>4 Ω</source>
        <translation>4 Ω</translation>
    </message>
    <message>
        <source>8 Ω</source>
        <translation>8 Ω</translation>
    </message>
    <message>
        <source>Screen: All Pixels</source>
        <translation>Ekraan: kõik pikslid</translation>
    </message>
    <message>
        <source>Screen: No Pixels</source>
        <translation>Ekraan: pikslid kustus</translation>
    </message>
    <message>
        <source>Screen: 1st Horizontal Pixels</source>
        <translation>Ekraan: 1. horisontaalsed pikslid</translation>
    </message>
    <message>
        <source>Screen: 2nd Horizontal Pixels</source>
        <translation>Ekraan: 2. horisontaalsed pikslid</translation>
    </message>
    <message>
        <source>Screen: 1st Vertical Pixels</source>
        <translation>Ekraan: 1. vertikaalsed pikslid</translation>
    </message>
    <message>
        <source>Screen: 2nd Vertical Pixels</source>
        <translation>Ekraan: 2. vertikaalsed pikslid</translation>
    </message>
    <message>
        <source>USB Connection</source>
        <translation>USB-ühendus</translation>
    </message>
</context>
<context>
    <name>DiagnosticWindow</name>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnostika</translation>
    </message>
    <message>
        <source>Reset All</source>
        <translation>Lähtesta kõik</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Alusta</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Katkesta</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Edasi</translation>
    </message>
    <message>
        <source>Diagnostic Summary</source>
        <translation>Diagnostika kokkuvõte</translation>
    </message>
    <message>
        <source>Passed: %1</source>
        <translation>Õnnestus: %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Ebaõnnestus: %1</translation>
    </message>
    <message>
        <source>Warnings: %1</source>
        <translation>Hoiatusi: %1</translation>
    </message>
    <message>
        <source>Not run: %1</source>
        <translation>Tegemata: %1</translation>
    </message>
    <message>
        <source>Total: %1</source>
        <translation>Kokku: %1</translation>
    </message>
    <message>
        <source>All tests passed!</source>
        <translation>Kõik testid õnnestusid!</translation>
    </message>
    <message>
        <source>Some tests failed.</source>
        <translation>Mõni test ebaõnnestus.</translation>
    </message>
    <message>
        <source>Tests completed with warnings or skipped tests.</source>
        <translation>Testid on lõpetatud, kuid on hoiatusi või vahele jäetud teste.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Lõpeta</translation>
    </message>
</context>
<context>
    <name>OpenCircuitTest</name>
    <message>
        <source>Remove the injector or shunt from the device. The step passes as soon as the outputs read open.</source>
        <translation>Eemaldage pihusti või šunt seadmest. Samm läbitakse kohe, kui väljundid on avatud.</translation>
    </message>
    <message>
        <source>Waiting for open circuit response...</source>
        <translation>Ootan avatud ahela vastust...</translation>
    </message>
    <message>
        <source>Open circuit detected.</source>
        <translation>Avatud ahel tuvastatud.</translation>
    </message>
    <message>
        <source>Timeout — open circuit not detected.</source>
        <translation>Aeg on läbi — avatud ahelat ei tuvastatud.</translation>
    </message>
</context>
<context>
    <name>Power14VTest</name>
    <message>
        <source>Testing 14V power rail. Sending measurement command to device.</source>
        <translation>Kontrollin 14 V toiteliini. Saadan seadmele mõõtmiskäsu.</translation>
    </message>
</context>
<context>
    <name>Power60VTest</name>
    <message>
        <source>Testing 60V power rail. Sending measurement command to device.</source>
        <translation>Kontrollin 60 V toiteliini. Saadan seadmele mõõtmiskäsu.</translation>
    </message>
</context>
<context>
    <name>ShortCircuitTest</name>
    <message>
        <source>Connect the shunt to the device. The step passes as soon as the outputs read shorted.</source>
        <translation>Ühendage šunt seadmega. Samm läbitakse kohe, kui väljundid on lühises.</translation>
    </message>
    <message>
        <source>Waiting for short circuit response...</source>
        <translation>Ootan lühise vastust...</translation>
    </message>
    <message>
        <source>Short circuit detected.</source>
        <translation>Lühis tuvastatud.</translation>
    </message>
    <message>
        <source>Timeout — short circuit not detected.</source>
        <translation>Aeg on läbi — lühist ei tuvastatud.</translation>
    </message>
</context>
<context>
    <name>UsbConnectionTest</name>
    <message>
        <source>USB not connected</source>
        <translation>USB pole ühendatud</translation>
    </message>
    <message>
        <source>Firmware version missing</source>
        <translation>Püsivara versioon puudub</translation>
    </message>
    <message>
        <source>Hardware revision missing</source>
        <translation>Riistvara versioon puudub</translation>
    </message>
    <message>
        <source>Serial number missing</source>
        <translation>Seerianumber puudub</translation>
    </message>
    <message>
        <source>Checking USB connection...</source>
        <translation>Kontrollin USB-ühendust...</translation>
    </message>
    <message>
        <source>Successful</source>
        <translation>Õnnestus</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Ebaõnnestus</translation>
    </message>
</context>
</TS>
