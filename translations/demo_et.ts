<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="et_EE">
<context>
    <name>DemoMenu</name>
    <message>
        <source>%1 (demo instrument)</source>
        <translation>%1 (demoseade)</translation>
    </message>
    <message>
        <source>Demo</source>
        <translation>Demo</translation>
    </message>
    <message>
        <source>Pull the Cable (reconnects after 3 s)</source>
        <translation>Tõmba kaabel välja (ühendub 3 s pärast uuesti)</translation>
    </message>
    <message>
        <source>Fault in the Next Test</source>
        <translation>Rike järgmises testis</translation>
    </message>
    <message>
        <source>Next Injector Reads Out of Line</source>
        <translation>Järgmise pihusti näidud on kõrvalekalduvad</translation>
    </message>
    <message>
        <source>Answer the Next Request Slowly</source>
        <translation>Vasta järgmisele päringule aeglaselt</translation>
    </message>
    <message>
        <source>Do Not Answer the Next Request</source>
        <translation>Ära vasta järgmisele päringule</translation>
    </message>
    <message>
        <source>Connected to the Outputs</source>
        <translation>Väljunditega ühendatud</translation>
    </message>
    <message>
        <source>Injector</source>
        <translation>Pihusti</translation>
    </message>
    <message>
        <source>Nothing (open outputs)</source>
        <translation>Mitte midagi (lahtised väljundid)</translation>
    </message>
    <message>
        <source>Shunt (short circuit)</source>
        <translation>Šunt (lühis)</translation>
    </message>
    <message>
        <source>%1 Ω Resistor</source>
        <translation>%1 Ω takisti</translation>
    </message>
    <message>
        <source>Press and Hold a Button</source>
        <translation>Vajuta nuppu ja hoia all</translation>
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
        <source>Start Button</source>
        <translation>Start-nupp</translation>
    </message>
    <message>
        <source>Diagnostics Read Out of Line</source>
        <translation>Diagnostika näidud on kõrvalekalduvad</translation>
    </message>
</context>
<context>
    <name>DemoWorker</name>
    <message>
        <source>--demo-seed needs a whole number from 0 to 4294967295, not "%1".</source>
        <translation>--demo-seed vajab täisarvu vahemikus 0 kuni 4294967295, mitte „%1“.</translation>
    </message>
</context>
</TS>
