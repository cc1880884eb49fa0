<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="et_EE">
<context>
    <name>ManagePulsesWindow</name>
    <message>
        <source>Last pulse test</source>
        <translation>Viimane impulsstest</translation>
    </message>
    <message>
        <source>JSON Files (*.json)</source>
        <translation>JSON-failid (*.json)</translation>
    </message>
    <message>
        <source>Manage Pulses</source>
        <translation>Impulsside haldus</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Lisa</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Kustuta</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Impordi</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Ekspordi</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nimi</translation>
    </message>
    <message>
        <source>Pulse Count</source>
        <translation>Impulsside arv</translation>
    </message>
    <message>
        <source>Pulses Per Minute</source>
        <translation>Impulsse minutis</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Üksik</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Käivita</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvesta</translation>
    </message>
    <message>
        <source>Save All</source>
        <translation>Salvesta kõik</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Taasta</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Tühista</translation>
    </message>
    <message>
        <source>Voltage Graph</source>
        <translation>Pingegraafik</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Piirang</translation>
    </message>
    <message>
        <source>Maximum pulse count reached.</source>
        <translation>Impulsside maksimaalne arv on täis.</translation>
    </message>
    <message>
        <source>No available default pulse names.</source>
        <translation>Vaikimisi impulsinimesid pole enam vabu.</translation>
    </message>
    <message>
        <source>A pulse can contain up to 6 steps.</source>
        <translation>Impulsis võib olla kuni 6 sammu.</translation>
    </message>
    <message>
        <source>Invalid Name</source>
        <translation>Vigane nimi</translation>
    </message>
    <message>
        <source>Name must be at most</source>
        <translation>Nimi võib olla kõige rohkem</translation>
    </message>
    <message>
        <source>characters</source>
        <translation>märki</translation>
    </message>
    <message>
        <source>Name must contain only ASCII letters, numbers, and spaces.</source>
        <translation>Nimi võib sisaldada ainult ASCII-tähti, numbreid ja tühikuid.</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Topeltnimi</translation>
    </message>
    <message>
        <source>A pulse with this name already exists.</source>
        <translation>Selle nimega impulss on juba olemas.</translation>
    </message>
    <message>
        <source>Unsaved Changes</source>
        <translation>Salvestamata muudatused</translation>
    </message>
    <message>
        <source>There are unsaved changes. Do you want to discard them and close?</source>
        <translation>On salvestamata muudatusi. Kas loobuda neist ja sulgeda?</translation>
    </message>
    <message>
        <source>Close Without Saving</source>
        <translation>Sulge salvestamata</translation>
    </message>
    <message>
        <source>Pulse Error</source>
        <translation>Impulsi viga</translation>
    </message>
    <message>
        <source>The answer to the last change of this pulse was lost. What the instrument holds is being asked for again; nothing is sent for this pulse until it is known.</source>
        <translation>Vastus selle impulsi viimasele muudatusele läks kaduma. Seadmelt küsitakse uuesti, mida see hoiab; kuni see pole teada, ei saadeta selle impulsi kohta midagi.</translation>
    </message>
    <message>
        <source>Unknown pulse error</source>
        <translation>Tundmatu impulsi viga</translation>
    </message>
    <message>
        <source>Unsaved</source>
        <translation>Salvestamata</translation>
    </message>
    <message>
        <source>Please save all pulse signals before export.</source>
        <translation>Palun salvesta enne eksportimist kõik impulsid.</translation>
    </message>
    <message>
        <source>Export Pulses</source>
        <translation>Ekspordi impulsid</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Viga</translation>
    </message>
    <message>
        <source>Import Pulses</source>
        <translation>Impordi impulsid</translation>
    </message>
    <message>
        <source>Invalid</source>
        <translation>Vigane</translation>
    </message>
    <message>
        <source>Invalid pulse file format.</source>
        <translation>Impulsifaili vorming on vigane.</translation>
    </message>
    <message>
        <source>Name Conflict</source>
        <translation>Nimede kattumine</translation>
    </message>
    <message>
        <source>Pulse names already exist. Choose how to continue.</source>
        <translation>Sellised impulsinimed on juba olemas. Vali, kuidas jätkata.</translation>
    </message>
    <message>
        <source>Override</source>
        <translation>Kirjuta üle</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Jäta vahele</translation>
    </message>
    <message>
        <source>The file is too large.</source>
        <translation>Fail on liiga suur.</translation>
    </message>
    <message>
        <source>The steps of this pulse have not arrived from the instrument.</source>
        <translation>Selle impulsi samme pole seadmest saabunud.</translation>
    </message>
    <message>
        <source>Fetch Again</source>
        <translation>Küsi uuesti</translation>
    </message>
    <message>
        <source>The pulse list did not come from the instrument. Asking again…</source>
        <translation>Impulsside loend ei saabunud seadmest. Küsin uuesti…</translation>
    </message>
    <message>
        <source>The pulse list has not come from the instrument yet.</source>
        <translation>Impulsside loend pole seadmest veel saabunud.</translation>
    </message>
    <message>
        <source>A command could not be sent to the instrument. Please try again.</source>
        <translation>Käsku ei õnnestunud seadmele saata. Proovi uuesti.</translation>
    </message>
</context>
<context>
    <name>StepEditor</name>
    <message>
        <source>Step</source>
        <translation>Samm</translation>
    </message>
    <message>
        <source>Move step left</source>
        <translation>Liiguta samm vasakule</translation>
    </message>
    <message>
        <source>Move step right</source>
        <translation>Liiguta samm paremale</translation>
    </message>
    <message>
        <source>Delete this step</source>
        <translation>Kustuta see samm</translation>
    </message>
    <message>
        <source>Time (μs)</source>
        <translation>Aeg (μs)</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Režiim</translation>
    </message>
    <message>
        <source>PWM (%)</source>
        <translation>PWM (%)</translation>
    </message>
    <message>
        <source>Current (A)</source>
        <translation>Vool (A)</translation>
    </message>
    <message>
        <source>60 V PWM</source>
        <translation>60 V PWM</translation>
    </message>
    <message>
        <source>60 V Boost</source>
        <translation>60 V võimendus</translation>
    </message>
    <message>
        <source>60 V Constant Current</source>
        <translation>60 V püsivool</translation>
    </message>
    <message>
        <source>60 V Slope</source>
        <translation>60 V kalle</translation>
    </message>
    <message>
        <source>14 V PWM</source>
        <translation>14 V PWM</translation>
    </message>
    <message>
        <source>14 V Boost</source>
        <translation>14 V võimendus</translation>
    </message>
    <message>
        <source>14 V Constant Current</source>
        <translation>14 V püsivool</translation>
    </message>
    <message>
        <source>14 V Slope</source>
        <translation>14 V kalle</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Silumine</translation>
    </message>
    <message>
        <source>This step cannot be edited here and is kept as it is.</source>
        <translation>Seda sammu ei saa siin muuta, see jääb nii, nagu see on.</translation>
    </message>
    <message>
        <source>Mode %1, %2 μs</source>
        <translation>Režiim %1, %2 μs</translation>
    </message>
</context>
</TS>