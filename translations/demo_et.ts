<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="et_EE">
<context>
    <name>CommandLine</name>
    <message>
        <source>--demo-seed needs a number.</source>
        <translation>--demo-seed vajab arvu.</translation>
    </message>
    <message>
        <source>The option %1 needs a value.</source>
        <translation>Võti %1 vajab väärtust.</translation>
    </message>
    <message>
        <source>Unknown option: %1</source>
        <translation>Tundmatu võti: %1</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>Ootamatu argument: %1</translation>
    </message>
    <message>
        <source>Usage: %1 [--demo] [--demo-seed N] [Qt options]</source>
        <translation>Kasutus: %1 [--demo] [--demo-seed N] [Qt võtmed]</translation>
    </message>
    <message>
        <source>The desktop companion of the Velora II fuel injector tester.</source>
        <translation>Velora II kütusepihustite testri arvutiprogramm.</translation>
    </message>
    <message>
        <source>  --demo          run against the built-in demo instrument</source>
        <translation>  --demo          töötab sisseehitatud demoseadmega</translation>
    </message>
    <message>
        <source>  --demo-seed N   run the demo instrument with the seed N (0 to 4294967295)</source>
        <translation>  --demo-seed N   demoseade seemnega N (0 kuni 4294967295)</translation>
    </message>
    <message>
        <source>  --help          print this help and exit</source>
        <translation>  --help          näitab seda abi ja lõpetab</translation>
    </message>
    <message>
        <source>  --version       print the version and exit</source>
        <translation>  --version       näitab versiooni ja lõpetab</translation>
    </message>
    <message>
        <source>Qt's own options such as -platform and -style are passed to Qt. See velora-ii(1).</source>
        <translation>Qt enda võtmed, näiteks -platform ja -style, antakse edasi Qt-le. Vt velora-ii(1).</translation>
    </message>
</context>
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
