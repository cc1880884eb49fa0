<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="et_EE">
<context>
    <name>SoftwareUpdateDialog</name>
    <message>
        <source>Update Refused</source>
        <translation>Uuendus lükati tagasi</translation>
    </message>
    <message>
        <source>The downloaded update failed its check and has been deleted: %1</source>
        <translation>Allalaaditud uuendus ei läbinud kontrolli ja kustutati: %1</translation>
    </message>
    <message>
        <source>The update has been downloaded and its signature checked. Install now?</source>
        <translation>Uuendus on alla laaditud ja selle allkiri kontrollitud. Kas paigaldada kohe?</translation>
    </message>
    <message>
        <source>Installer Not Started</source>
        <translation>Paigaldajat ei käivitatud</translation>
    </message>
    <message>
        <source>The package installer could not be started: %1

The verified package is kept here, so that you can install it by hand:
%2</source>
        <translation>Paketipaigaldajat ei õnnestunud käivitada: %1

Kontrollitud pakett jäeti alles siia, et saaksite selle käsitsi paigaldada:
%2</translation>
    </message>
</context>
<context>
    <name>PackageHandover</name>
    <message>
        <source>no program on this computer is set to install Debian packages</source>
        <translation>selles arvutis pole Debiani pakettide paigaldamiseks määratud ühtegi programmi</translation>
    </message>
    <message>
        <source>Debian packages open in an archive manager here (%1), which shows their files but installs nothing</source>
        <translation>Debiani paketid avanevad siin arhiivihalduris (%1), mis näitab nende faile, kuid ei paigalda midagi</translation>
    </message>
    <message>
        <source>the package file was not found</source>
        <translation>paketifaili ei leitud</translation>
    </message>
    <message>
        <source>a program the desktop needs to open it is missing</source>
        <translation>puudub programm, mida töölaud selle avamiseks vajab</translation>
    </message>
    <message>
        <source>the desktop could not open it</source>
        <translation>töölaud ei suutnud seda avada</translation>
    </message>
    <message>
        <source>xdg-open is not installed</source>
        <translation>xdg-open pole paigaldatud</translation>
    </message>
    <message>
        <source>xdg-open ended with status %1</source>
        <translation>xdg-open lõpetas olekuga %1</translation>
    </message>
</context>
<context>
    <name>UpdateSettings</name>
    <message>
        <source>the server sent the request on from %1 to %2, which is refused</source>
        <translation>server suunas päringu protokollilt %1 protokollile %2; seda ei lubata</translation>
    </message>
    <message>
        <source>the server sent the request on to another machine over plain http, which is refused: %1</source>
        <translation>server suunas päringu krüpteerimata http kaudu teise arvutisse; seda ei lubata: %1</translation>
    </message>
    <message>
        <source>the update address is not a valid URL</source>
        <translation>uuenduste aadress pole korrektne URL</translation>
    </message>
    <message>
        <source>the update address must use https</source>
        <translation>uuenduste aadress peab kasutama https-i</translation>
    </message>
    <message>
        <source>plain http is accepted only for this machine (a loopback address or localhost)</source>
        <translation>krüpteerimata http on lubatud ainult selle arvuti puhul (loopback-aadress või localhost)</translation>
    </message>
</context>
<context>
    <name>UpdateCheckThread</name>
    <message>
        <source>the server's version file is larger than %1 KiB</source>
        <translation>serveri versioonifail on suurem kui %1 KiB</translation>
    </message>
    <message>
        <source>the server answered with status %1</source>
        <translation>server vastas olekukoodiga %1</translation>
    </message>
    <message>
        <source>the server's answer is not a version file</source>
        <translation>serveri vastus pole versioonifail</translation>
    </message>
    <message>
        <source>the server names a version that cannot be read: %1</source>
        <translation>server nimetab versiooni, mida ei saa lugeda: %1</translation>
    </message>
</context>
<context>
    <name>UpdateChecks</name>
    <message>
        <source>This program is up to date (version %1).</source>
        <translation>See programm on ajakohane (versioon %1).</translation>
    </message>
    <message>
        <source>The update server could not be reached: %1</source>
        <translation>Uuendusserveriga ei saadud ühendust: %1</translation>
    </message>
    <message>
        <source>The update server was not asked: %1: %2</source>
        <translation>Uuendusserverilt ei küsitud: %1: %2</translation>
    </message>
    <message>
        <source>The instrument is not connected, so its firmware was not checked.</source>
        <translation>Seade pole ühendatud, seega selle püsivara ei kontrollitud.</translation>
    </message>
    <message>
        <source>No firmware comes with this program, so the instrument's firmware was not checked.</source>
        <translation>Selle programmiga ei kaasne püsivara, seega seadme püsivara ei kontrollitud.</translation>
    </message>
    <message>
        <source>The instrument's firmware is up to date (version %1).</source>
        <translation>Seadme püsivara on ajakohane (versioon %1).</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Otsi uuendusi</translation>
    </message>
</context>
<context>
    <name>UiBuilder</name>
    <message>
        <source>Check for Updates</source>
        <translation>Otsi uuendusi</translation>
    </message>
</context>
<context>
    <name>ManagePulsesWindow</name>
    <message>
        <source>This is not a regular file.</source>
        <translation>See pole tavaline fail.</translation>
    </message>
</context>
</TS>
