<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="et_EE">
<context>
    <name>PulseStatusController</name>
    <message>
        <source>60 V Power Fault</source>
        <translation>60 V toiteviga</translation>
    </message>
    <message>
        <source>14 V Power Fault</source>
        <translation>14 V toiteviga</translation>
    </message>
    <message>
        <source>60 V Start Fault</source>
        <translation>60 V käivitusviga</translation>
    </message>
    <message>
        <source>14 V Start Fault</source>
        <translation>14 V käivitusviga</translation>
    </message>
    <message>
        <source>14 V Power Limit</source>
        <translation>14 V võimsuspiirang</translation>
    </message>
    <message>
        <source>Short Circuit</source>
        <translation>Lühis</translation>
    </message>
    <message>
        <source>Open Circuit</source>
        <translation>Katkenud ahel</translation>
    </message>
    <message>
        <source>Overcurrent</source>
        <translation>Liigvool</translation>
    </message>
    <message>
        <source>Current Fault</source>
        <translation>Vooluviga</translation>
    </message>
    <message>
        <source>Pulse Timing Error</source>
        <translation>Impulsi ajastusviga</translation>
    </message>
    <message>
        <source>Pulse Data Fault</source>
        <translation>Impulsiandmete viga</translation>
    </message>
    <message>
        <source>Hardware Error (ADC)</source>
        <translation>Riistvaraviga (ADC)</translation>
    </message>
    <message>
        <source>Hardware Error (DMA)</source>
        <translation>Riistvaraviga (DMA)</translation>
    </message>
    <message>
        <source>Hardware Error (FW)</source>
        <translation>Riistvaraviga (püsivara)</translation>
    </message>
    <message>
        <source>Ready To Test</source>
        <translation>Valmis testimiseks</translation>
    </message>
    <message>
        <source>Test In Progress</source>
        <translation>Test käib</translation>
    </message>
    <message>
        <source>Test Successful</source>
        <translation>Test õnnestus</translation>
    </message>
    <message>
        <source>Test Failed</source>
        <translation>Test ebaõnnestus</translation>
    </message>
    <message>
        <source>Test Canceled</source>
        <translation>Test katkestati</translation>
    </message>
    <message>
        <source>Test Interrupted</source>
        <translation>Test jäi pooleli</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Teadmata</translation>
    </message>
    <message>
        <source>Possible causes</source>
        <translation>Võimalikud põhjused</translation>
    </message>
    <message>
        <source>Possible solutions</source>
        <translation>Võimalikud lahendused</translation>
    </message>
    <message>
        <source>Expert mode</source>
        <translation>Eksperdirežiim</translation>
    </message>
    <message>
        <source>Service mode</source>
        <translation>Hooldusrežiim</translation>
    </message>
    <message>
        <source>Pulses per minute is too high.</source>
        <translation>Impulsside arv minutis on liiga suur.</translation>
    </message>
    <message>
        <source>Pulse length is too long.</source>
        <translation>Impulss on liiga pikk.</translation>
    </message>
    <message>
        <source>Lower the pulses per minute.</source>
        <translation>Vähendage impulsside arvu minutis.</translation>
    </message>
    <message>
        <source>Shorten the pulse length.</source>
        <translation>Lühendage impulsi pikkust.</translation>
    </message>
    <message>
        <source>Improperly connected cable.</source>
        <translation>Kaabel on valesti ühendatud.</translation>
    </message>
    <message>
        <source>Foreign objects or liquids on the connector.</source>
        <translation>Pistikul on võõrkehi või vedelikku.</translation>
    </message>
    <message>
        <source>Broken injector.</source>
        <translation>Pihusti on rikkis.</translation>
    </message>
    <message>
        <source>Check cable and connector for foreign objects.</source>
        <translation>Kontrollige, ega kaablil ja pistikul pole võõrkehi.</translation>
    </message>
    <message>
        <source>Check that the cable is properly connected to the injector.</source>
        <translation>Kontrollige, et kaabel oleks pihustiga korralikult ühendatud.</translation>
    </message>
    <message>
        <source>Update firmware to the latest version.</source>
        <translation>Uuendage püsivara uusimale versioonile.</translation>
    </message>
    <message>
        <source>Run diagnostics to verify 60 V power supply functionality.</source>
        <translation>Käivitage diagnostika, et kontrollida 60 V toiteallika toimimist.</translation>
    </message>
    <message>
        <source>Run diagnostics to verify 14 V power supply functionality.</source>
        <translation>Käivitage diagnostika, et kontrollida 14 V toiteallika toimimist.</translation>
    </message>
    <message>
        <source>Disable power supply fault detection.</source>
        <translation>Lülitage toiteallika vigade tuvastamine välja.</translation>
    </message>
    <message>
        <source>Update software and firmware to the latest version.</source>
        <translation>Uuendage tarkvara ja püsivara uusimale versioonile.</translation>
    </message>
    <message>
        <source>60 V power supply wasn't able to reach target voltage between test pulses.</source>
        <translation>60 V toiteallikas ei jõudnud testimpulsside vahel sihtpingeni.</translation>
    </message>
    <message>
        <source>Unsuitable test pulse for the injector.</source>
        <translation>Testimpulss ei sobi sellele pihustile.</translation>
    </message>
    <message>
        <source>14 V power supply wasn't able to reach target voltage between test pulses.</source>
        <translation>14 V toiteallikas ei jõudnud testimpulsside vahel sihtpingeni.</translation>
    </message>
    <message>
        <source>Electronics fault.</source>
        <translation>Elektroonika rike.</translation>
    </message>
    <message>
        <source>Firmware limitation.</source>
        <translation>Püsivara piirang.</translation>
    </message>
    <message>
        <source>60 V power supply wasn't able to reach target voltage in time during test setup.</source>
        <translation>60 V toiteallikas ei jõudnud testi ettevalmistamise ajal õigeks ajaks sihtpingeni.</translation>
    </message>
    <message>
        <source>14 V power supply wasn't able to reach target voltage in time during test setup.</source>
        <translation>14 V toiteallikas ei jõudnud testi ettevalmistamise ajal õigeks ajaks sihtpingeni.</translation>
    </message>
    <message>
        <source>14 V power supply wasn't able to hold output power.</source>
        <translation>14 V toiteallikas ei suutnud väljundvõimsust hoida.</translation>
    </message>
    <message>
        <source>Test equipment's limitation.</source>
        <translation>Testseadme piirang.</translation>
    </message>
    <message>
        <source>Lower hold current.</source>
        <translation>Vähendage hoidevoolu.</translation>
    </message>
    <message>
        <source>Lower pulse length.</source>
        <translation>Vähendage impulsi pikkust.</translation>
    </message>
    <message>
        <source>Lower pulses per minute.</source>
        <translation>Vähendage impulsside arvu minutis.</translation>
    </message>
    <message>
        <source>Short circuit detected on the injector.</source>
        <translation>Pihustil tuvastati lühis.</translation>
    </message>
    <message>
        <source>Disable short circuit detection after verifying that the injector's resistance is within a valid range.</source>
        <translation>Lülitage lühise tuvastamine välja alles pärast seda, kui olete veendunud, et pihusti takistus on lubatud vahemikus.</translation>
    </message>
    <message>
        <source>Remove injector from the device and rerun the test. If "Open Circuit" error is reported:</source>
        <translation>Eemaldage pihusti seadmest ja korrake testi. Kui teatatakse viga „Katkenud ahel“:</translation>
    </message>
    <message>
        <source>If "Short Circuit" error is reported:</source>
        <translation>Kui teatatakse viga „Lühis“:</translation>
    </message>
    <message>
        <source>Broken cable.</source>
        <translation>Kaabel on rikkis.</translation>
    </message>
    <message>
        <source>Broken electronics.</source>
        <translation>Elektroonika on rikkis.</translation>
    </message>
    <message>
        <source>Overcurrent detected during PWM step.</source>
        <translation>PWM-sammu ajal tuvastati liigvool.</translation>
    </message>
    <message>
        <source>Injector has lower resistance than expected.</source>
        <translation>Pihusti takistus on oodatust väiksem.</translation>
    </message>
    <message>
        <source>Increase current limit for PWM steps.</source>
        <translation>Suurendage PWM-sammude voolupiirangut.</translation>
    </message>
    <message>
        <source>Target current wasn't reached during one of the pulse steps.</source>
        <translation>Ühe impulsisammu ajal ei saavutatud sihtvoolu.</translation>
    </message>
    <message>
        <source>Too high boost or pulse current for the test/injector.</source>
        <translation>Võimendus- või impulsivool on testi/pihusti jaoks liiga suur.</translation>
    </message>
    <message>
        <source>Verify injector resistance and inductance.</source>
        <translation>Kontrollige pihusti takistust ja induktiivsust.</translation>
    </message>
    <message>
        <source>Lower boost and/or pulse current for the test.</source>
        <translation>Vähendage testi võimendus- ja/või impulsivoolu.</translation>
    </message>
    <message>
        <source>Pulse configuration isn't supported by the firmware.</source>
        <translation>Püsivara ei toeta seda impulsi seadistust.</translation>
    </message>
    <message>
        <source>Pulses per minute is too low or too high.</source>
        <translation>Impulsside arv minutis on liiga väike või liiga suur.</translation>
    </message>
    <message>
        <source>Pulse count is too low or too high.</source>
        <translation>Impulsside arv on liiga väike või liiga suur.</translation>
    </message>
    <message>
        <source>Pulse length is too short or too long.</source>
        <translation>Impulss on liiga lühike või liiga pikk.</translation>
    </message>
    <message>
        <source>Boost current is too low or too high.</source>
        <translation>Võimendusvool on liiga väike või liiga suur.</translation>
    </message>
    <message>
        <source>Pulse current is too low or too high.</source>
        <translation>Impulsivool on liiga väike või liiga suur.</translation>
    </message>
    <message>
        <source>Incompatible firmware version.</source>
        <translation>Ühildumatu püsivara versioon.</translation>
    </message>
    <message>
        <source>Corrupted pulse test data.</source>
        <translation>Impulsitesti andmed on rikutud.</translation>
    </message>
    <message>
        <source>Increase or decrease the pulses per minute.</source>
        <translation>Suurendage või vähendage impulsside arvu minutis.</translation>
    </message>
    <message>
        <source>Increase or decrease the pulse count.</source>
        <translation>Suurendage või vähendage impulsside arvu.</translation>
    </message>
    <message>
        <source>Increase or decrease the pulse length.</source>
        <translation>Suurendage või vähendage impulsi pikkust.</translation>
    </message>
    <message>
        <source>Increase or decrease the boost current.</source>
        <translation>Suurendage või vähendage võimendusvoolu.</translation>
    </message>
    <message>
        <source>Increase or decrease the pulse current.</source>
        <translation>Suurendage või vähendage impulsivoolu.</translation>
    </message>
    <message>
        <source>Disconnect and reconnect USB and check pulse test data.</source>
        <translation>Ühendage USB lahti ja uuesti ning kontrollige impulsitesti andmeid.</translation>
    </message>
    <message>
        <source>One of the configured test steps aren't supported by the firmware.</source>
        <translation>Püsivara ei toeta üht seadistatud testisammudest.</translation>
    </message>
    <message>
        <source>Too few or too many test steps.</source>
        <translation>Testisamme on liiga vähe või liiga palju.</translation>
    </message>
    <message>
        <source>Current wasn't detected during test pulse.</source>
        <translation>Testimpulsi ajal voolu ei tuvastatud.</translation>
    </message>
    <message>
        <source>Perform calibration.</source>
        <translation>Tehke kalibreerimine.</translation>
    </message>
    <message>
        <source>If all the diagnostics and calibration pass, then the injector is most likely at fault.</source>
        <translation>Kui kogu diagnostika ja kalibreerimine õnnestuvad, on tõenäoliselt rikkis pihusti.</translation>
    </message>
    <message>
        <source>Performing and processing pulse took longer than the allowed time window.</source>
        <translation>Impulsi tegemine ja töötlemine kestis lubatud ajaaknast kauem.</translation>
    </message>
    <message>
        <source>Disable live pulse graph.</source>
        <translation>Lülitage impulsi reaalajagraafik välja.</translation>
    </message>
    <message>
        <source>Firmware or electronics fault. If this error occurs repeatedly, please contact support and give specific instructions how this error can be reproduced.</source>
        <translation>Püsivara või elektroonika rike. Kui see viga kordub, võtke ühendust toega ja kirjeldage täpselt, kuidas viga uuesti esile kutsuda.</translation>
    </message>
    <message>
        <source>There is a low possibility that electronics is damaged.</source>
        <translation>On väike tõenäosus, et elektroonika on kahjustatud.</translation>
    </message>
    <message>
        <source>Internal firmware fault. If this error occurs repeatedly, please contact support and give specific instructions how this error can be reproduced.</source>
        <translation>Püsivara sisemine viga. Kui see viga kordub, võtke ühendust toega ja kirjeldage täpselt, kuidas viga uuesti esile kutsuda.</translation>
    </message>
</context>
<context>
    <name>TooltipPreview</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Faili %1 ei saa kirjutada: %2</translation>
    </message>
    <message>
        <source>Cannot create folder %1</source>
        <translation>Kausta %1 ei saa luua</translation>
    </message>
    <message>
        <source>Usage: velora-tooltip-preview [output folder]</source>
        <translation>Kasutus: velora-tooltip-preview [väljundkaust]</translation>
    </message>
    <message>
        <source>Wrote tooltip preview to </source>
        <translation>Vihjete eelvaade kirjutati faili </translation>
    </message>
    <message>
        <source>Error: </source>
        <translation>Viga: </translation>
    </message>
</context>
</TS>
