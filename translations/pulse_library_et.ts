<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="et_EE">
<context>
    <name>ManagePulsesWindow</name>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 on juba olemas. Kas asendada see?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Asenda</translation>
    </message>
    <message>
        <source>Pulses exported: %1
File: %2</source>
        <translation>Eksporditud impulsse: %1
Fail: %2</translation>
    </message>
    <message>
        <source>Pulses are still arriving from the instrument, so nothing was imported. Import the file again when they have arrived.</source>
        <translation>Impulsse alles laaditakse seadmest, seega midagi ei imporditud. Impordi fail uuesti, kui need on kohale jõudnud.</translation>
    </message>
    <message>
        <source>%1 is not a pulse file: it is not written in the JSON format that pulse files use.</source>
        <translation>%1 ei ole impulsifail: see pole kirjutatud JSON-vormingus, mida impulsifailid kasutavad.</translation>
    </message>
    <message>
        <source>It stops making sense at line %1, character %2.</source>
        <translation>Sisu muutub arusaamatuks real %1, märgil %2.</translation>
    </message>
    <message>
        <source>%1 is not a pulse file: it holds no list of pulses.</source>
        <translation>%1 ei ole impulsifail: selles pole impulsside loendit.</translation>
    </message>
    <message>
        <source>These pulses already exist:</source>
        <translation>Need impulsid on juba olemas:</translation>
    </message>
    <message>
        <source>Override replaces them with the pulses of the file; Skip keeps them as they are.</source>
        <translation>„Kirjuta üle“ asendab need failis olevatega; „Jäta vahele“ jätab need muutmata.</translation>
    </message>
    <message>
        <source>it has no name</source>
        <translation>sellel pole nime</translation>
    </message>
    <message>
        <source>the name is longer than %1 characters</source>
        <translation>nimi on pikem kui %1 märki</translation>
    </message>
    <message>
        <source>invalid: it holds no steps</source>
        <translation>vigane: sellel pole ühtegi sammu</translation>
    </message>
    <message>
        <source>the instrument holds another pulse under this name</source>
        <translation>seadmes on selle nimega teine impulss</translation>
    </message>
    <message>
        <source>the library already holds %1 pulses</source>
        <translation>teegis on juba %1 impulssi</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(nimeta)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Not Imported</source>
        <translation>Importimata</translation>
    </message>
    <message>
        <source>These pulses of the file were not imported:</source>
        <translation>Neid faili impulsse ei imporditud:</translation>
    </message>
    <message>
        <source>“%1” is now “%2”</source>
        <translation>„%1“ on nüüd „%2“</translation>
    </message>
    <message>
        <source>Names Taken</source>
        <translation>Nimed on kasutusel</translation>
    </message>
    <message>
        <source>The instrument holds pulses under the names of pulses made here. Those made here keep their steps under new names; nothing on the instrument was changed:</source>
        <translation>Seadmes on impulsid samade nimedega, mis siin loodud impulssidel. Siin loodud impulsid säilitavad oma sammud uute nimede all; seadmes ei muudetud midagi:</translation>
    </message>
    <message>
        <source>the name holds characters that cannot be shown</source>
        <translation>nimes on märke, mida ei saa näidata</translation>
    </message>
    <message>
        <source>it has more than %1 steps</source>
        <translation>sellel on üle %1 sammu</translation>
    </message>
    <message>
        <source>the step cannot be read</source>
        <translation>sammu ei saa lugeda</translation>
    </message>
    <message>
        <source>the step's time is outside 1 to %1 µs</source>
        <translation>sammu aeg ei ole vahemikus 1 kuni %1 µs</translation>
    </message>
    <message>
        <source>the step's duty is outside 0 to %1 %</source>
        <translation>sammu täitetegur ei ole vahemikus 0 kuni %1 %</translation>
    </message>
    <message>
        <source>the step's current is outside 0 to %1 A</source>
        <translation>sammu vool ei ole vahemikus 0 kuni %1 A</translation>
    </message>
    <message>
        <source>its steps have not arrived from the instrument</source>
        <translation>selle samme pole seadmest saabunud</translation>
    </message>
    <message>
        <source>%1, step %2: %3</source>
        <translation>%1, samm %2: %3</translation>
    </message>
    <message>
        <source>This pulse has %1 steps; the first %2 are shown.</source>
        <translation>Sellel impulsil on %1 sammu; näidatakse esimesed %2.</translation>
    </message>
    <message>
        <source>This pulse holds no steps.</source>
        <translation>Sellel impulsil pole ühtegi sammu.</translation>
    </message>
    <message>
        <source>A step of this pulse cannot be read by this program; the steps it can read are shown.</source>
        <translation>Selle impulsi üht sammu ei saa see programm lugeda; näidatakse samme, mida saab lugeda.</translation>
    </message>
    <message>
        <source>It is kept exactly as the instrument holds it: it can be renamed, exported or deleted here, not edited or run.</source>
        <translation>See jäetakse täpselt selliseks, nagu seade seda hoiab: siin saab seda ümber nimetada, eksportida või kustutada, kuid mitte muuta ega käivitada.</translation>
    </message>
    <message>
        <source>Left out:</source>
        <translation>Välja jäid:</translation>
    </message>
</context>
<context>
    <name>ManagePulsesWindow</name>
    <message>
        <source>Pulses are arriving from the instrument. Wait until they are all here.</source>
        <translation>Impulsid saabuvad seadmest. Oota, kuni kõik on kohal.</translation>
    </message>
    <message>
        <source>No instrument is connected.</source>
        <translation>Ühtegi seadet pole ühendatud.</translation>
    </message>
    <message>
        <source>The instrument does not show USB Mode, so nothing can be sent to it.</source>
        <translation>Seade ei näita ekraani „USB Mode“, seega ei saa sellele midagi saata.</translation>
    </message>
    <message>
        <source>Select a pulse first.</source>
        <translation>Vali esmalt impulss.</translation>
    </message>
    <message>
        <source>The steps of this pulse have not arrived from the instrument.</source>
        <translation>Selle impulsi samme pole seadmest veel saabunud.</translation>
    </message>
    <message>
        <source>This pulse is being deleted; the instrument has not answered yet.</source>
        <translation>Seda impulssi kustutatakse; seade pole veel vastanud.</translation>
    </message>
    <message>
        <source>A step of this pulse is outside the allowed time, current or duty.</source>
        <translation>Selle impulsi mõni samm on väljaspool lubatud aega, voolu või täitetegurit.</translation>
    </message>
    <message>
        <source>The library holds %1 pulses, the most the instrument keeps.</source>
        <translation>Teegis on %1 impulssi – rohkem seade ei mahuta.</translation>
    </message>
    <message>
        <source>This pulse is kept as it came; its steps cannot be changed here.</source>
        <translation>Seda impulssi hoitakse sellisena, nagu see saabus; selle samme ei saa siin muuta.</translation>
    </message>
    <message>
        <source>A pulse holds at most %1 steps.</source>
        <translation>Impulsis võib olla kuni %1 sammu.</translation>
    </message>
    <message>
        <source>This pulse is kept as it came; it cannot be checked here, so it is not run.</source>
        <translation>Seda impulssi hoitakse sellisena, nagu see saabus; seda ei saa siin kontrollida, seega seda ei käivitata.</translation>
    </message>
    <message>
        <source>The pulse is too long for %1 pulses per minute.</source>
        <translation>Impulss on liiga pikk %1 impulsi jaoks minutis.</translation>
    </message>
    <message>
        <source>Nothing to save: the instrument holds this pulse as shown.</source>
        <translation>Pole midagi salvestada: seade hoiab seda impulssi nii, nagu näidatud.</translation>
    </message>
    <message>
        <source>Nothing to save: the instrument holds every pulse as shown.</source>
        <translation>Pole midagi salvestada: seade hoiab kõiki impulsse nii, nagu näidatud.</translation>
    </message>
    <message>
        <source>This pulse is not on the instrument yet, so there is no copy to go back to.</source>
        <translation>Seda impulssi pole veel seadmes, seega pole koopiat, mille juurde naasta.</translation>
    </message>
    <message>
        <source>Nothing to reset: this pulse has no unsaved change.</source>
        <translation>Pole midagi lähtestada: sellel impulsil pole salvestamata muudatusi.</translation>
    </message>
    <message>
        <source>This pulse is saved once the instrument has answered its earlier change.</source>
        <translation>Seda impulssi salvestatakse, kui seade on selle eelmisele muudatusele vastanud.</translation>
    </message>
</context>
</TS>
