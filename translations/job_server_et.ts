<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="et_EE">
<context>
    <name>HistoryWindow</name>
    <message>
        <source>%1, not sent yet</source>
        <translation>%1, veel saatmata</translation>
    </message>
    <message>
        <source>Bench</source>
        <translation>Stend</translation>
    </message>
    <message>
        <source>Jobs of every bench on the server %1; this bench&apos;s jobs not sent there yet come first.</source>
        <translation>Kõigi stendide tööd serveris %1; selle stendi veel saatmata tööd on eespool.</translation>
    </message>
    <message>
        <source>Jobs of this bench only: the server %1 could not be reached (%2).</source>
        <translation>Ainult selle stendi tööd: serveriga %1 ei saadud ühendust (%2).</translation>
    </message>
    <message>
        <source>Jobs of this bench.</source>
        <translation>Selle stendi tööd.</translation>
    </message>
    <message>
        <source>the last attempt to send failed</source>
        <translation>viimane saatmiskatse ebaõnnestus</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Job Server</source>
        <translation>Tööde server</translation>
    </message>
    <message>
        <source>No jobs are sent to the job server: %1</source>
        <translation>Tööde serverisse ei saadeta töid: %1</translation>
    </message>
    <message>
        <source>The job server was not reached (%1); finished jobs waiting to be sent: %2</source>
        <translation>Tööde serveriga ei saadud ühendust (%1); saatmist ootavaid lõpetatud töid: %2</translation>
    </message>
    <message>
        <source>The job server&apos;s password could not be read from the system&apos;s keyring: %1

Jobs are kept on this computer and sent once the server lets this bench in.</source>
        <translation>Tööde serveri parooli ei saanud süsteemi võtmehoidlast lugeda: %1

Tööd hoitakse selles arvutis ja saadetakse, kui server selle stendi sisse laseb.</translation>
    </message>
</context>
<context>
    <name>PasswordStore</name>
    <message>
        <source>this build of the program cannot use a keyring</source>
        <translation>see programmi versioon ei saa võtmehoidlat kasutada</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>&amp;User:</source>
        <translation>&amp;Kasutaja:</translation>
    </message>
    <message>
        <source>Bench &amp;name:</source>
        <translation>Stendi &amp;nimi:</translation>
    </message>
    <message>
        <source>Data&amp;base:</source>
        <translation>&amp;Andmebaas:</translation>
    </message>
    <message>
        <source>Job Server</source>
        <translation>Tööde server</translation>
    </message>
    <message>
        <source>Job server database</source>
        <translation>Tööde serveri andmebaas</translation>
    </message>
    <message>
        <source>Job server host</source>
        <translation>Tööde serveri host</translation>
    </message>
    <message>
        <source>Job server password</source>
        <translation>Tööde serveri parool</translation>
    </message>
    <message>
        <source>Job server port</source>
        <translation>Tööde serveri port</translation>
    </message>
    <message>
        <source>Job server user</source>
        <translation>Tööde serveri kasutaja</translation>
    </message>
    <message>
        <source>Name of this bench</source>
        <translation>Selle stendi nimi</translation>
    </message>
    <message>
        <source>P&amp;ort:</source>
        <translation>&amp;Port:</translation>
    </message>
    <message>
        <source>Pass&amp;word:</source>
        <translation>Pa&amp;rool:</translation>
    </message>
    <message>
        <source>Server &amp;host:</source>
        <translation>Serveri &amp;host:</translation>
    </message>
    <message>
        <source>The connection to the server is encrypted (TLS).</source>
        <translation>Ühendus serveriga on krüpteeritud (TLS).</translation>
    </message>
    <message>
        <source>The password could not be kept in the system&apos;s keyring, so it is used only until the program ends: %1</source>
        <translation>Parooli ei saanud süsteemi võtmehoidlasse salvestada, seega kasutatakse seda ainult programmi sulgemiseni: %1</translation>
    </message>
    <message>
        <source>The server is this computer: the connection is not encrypted.</source>
        <translation>Server on see arvuti: ühendus ei ole krüpteeritud.</translation>
    </message>
    <message>
        <source>The system&apos;s keyring could not be used: %1</source>
        <translation>Süsteemi võtmehoidlat ei saanud kasutada: %1</translation>
    </message>
    <message>
        <source>Without a server, jobs are kept on this computer only.</source>
        <translation>Ilma serverita hoitakse töid ainult selles arvutis.</translation>
    </message>
    <message>
        <source>none</source>
        <translation>puudub</translation>
    </message>
</context>
</TS>
