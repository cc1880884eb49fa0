<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="et_EE">
<context>
    <name>GraphWidget</name>
    <message>
        <source>Injector Current</source>
        <translation>Pihusti vool</translation>
    </message>
    <message>
        <source>Injector Voltage</source>
        <translation>Pihusti pinge</translation>
    </message>
    <message>
        <source>Battery Voltage</source>
        <translation>Aku pinge</translation>
    </message>
    <message>
        <source>Injector Resistance</source>
        <translation>Pihusti takistus</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Tundmatu</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Vool</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>Pinge</translation>
    </message>
    <message>
        <source>Resistance</source>
        <translation>Takistus</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Aeg</translation>
    </message>
    <message>
        <source>Data not available</source>
        <translation>Andmed puuduvad</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Not Detected</source>
        <translation>Ei tuvastatud</translation>
    </message>
    <message>
        <source>Short Circuit</source>
        <translation>Lühis</translation>
    </message>
    <message>
        <source>Coil</source>
        <translation>Mähis</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Viga</translation>
    </message>
    <message>
        <source>Injector Type</source>
        <translation>Pihusti tüüp</translation>
    </message>
    <message>
        <source>Resistance</source>
        <translation>Takistus</translation>
    </message>
    <message>
        <source>Inductance</source>
        <translation>Induktiivsus</translation>
    </message>
    <message>
        <source>Opening Current</source>
        <translation>Avanemisvool</translation>
    </message>
    <message>
        <source>Opening Time</source>
        <translation>Avanemisaeg</translation>
    </message>
    <message>
        <source>No Data</source>
        <translation>Andmed puuduvad</translation>
    </message>
    <message>
        <source>No data available to save.</source>
        <translation>Salvestamiseks pole andmeid.</translation>
    </message>
    <message>
        <source>Save Raw Data</source>
        <translation>Salvesta toorandmed</translation>
    </message>
    <message>
        <source>JSON Files (*.json)</source>
        <translation>JSON-failid (*.json)</translation>
    </message>
    <message>
        <source>Failed to save file</source>
        <translation>Faili salvestamine ebaõnnestus</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Valmis</translation>
    </message>
    <message>
        <source>The data was saved as %1.</source>
        <translation>Andmed salvestati faili %1.</translation>
    </message>
    <message>
        <source>Save Graph</source>
        <translation>Salvesta graafik</translation>
    </message>
    <message>
        <source>PNG Files (*.png);;JPEG Files (*.jpg)</source>
        <translation>PNG-failid (*.png);;JPEG-failid (*.jpg)</translation>
    </message>
    <message>
        <source>Failed to save image</source>
        <translation>Pildi salvestamine ebaõnnestus</translation>
    </message>
    <message>
        <source>Image saved successfully.</source>
        <translation>Pilt on salvestatud.</translation>
    </message>
    <message>
        <source>No Screen</source>
        <translation>Ekraanipilt puudub</translation>
    </message>
    <message>
        <source>No screen frame available to save.</source>
        <translation>Salvestamiseks pole ekraanipilti.</translation>
    </message>
    <message>
        <source>Save Screen</source>
        <translation>Salvesta ekraan</translation>
    </message>
</context>
</TS>
