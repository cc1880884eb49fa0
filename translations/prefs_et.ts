<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="et_EE">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>Teave</translation>
    </message>
    <message>
        <source>Marrowfell Logo</source>
        <translation>Marrowfelli logo</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateDialog</name>
    <message>
        <source>Firmware Update</source>
        <translation>Püsivara uuendamine</translation>
    </message>
    <message>
        <source>New Version</source>
        <translation>Uus versioon</translation>
    </message>
    <message>
        <source>Current Version</source>
        <translation>Praegune versioon</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Uuenda</translation>
    </message>
    <message>
        <source>Warning: Do not disconnect the USB cable or remove power during the update. Interruption may corrupt the firmware and leave the device temporarily unusable.</source>
        <translation>Hoiatus: ärge eemaldage uuendamise ajal USB-kaablit ega katkestage toidet. Katkestus võib püsivara rikkuda ja seade võib ajutiselt kasutuskõlbmatuks jääda.</translation>
    </message>
    <message>
        <source>Bootloader detected. Ready to update.</source>
        <translation>Alglaadur tuvastatud. Valmis uuendama.</translation>
    </message>
    <message>
        <source>Downgrade not allowed. New version must be greater than current version.</source>
        <translation>Vanemale versioonile minek pole lubatud. Uus versioon peab olema praegusest suurem.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Viga</translation>
    </message>
    <message>
        <source>USB not working.</source>
        <translation>USB ei tööta.</translation>
    </message>
    <message>
        <source>Downgrade Not Allowed</source>
        <translation>Vanemale versioonile minek keelatud</translation>
    </message>
    <message>
        <source>Cannot downgrade firmware. New version must be greater than current version.</source>
        <translation>Püsivara ei saa vanemaks muuta. Uus versioon peab olema praegusest suurem.</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Õnnestus</translation>
    </message>
</context>
<context>
    <name>LogWindow</name>
    <message>
        <source>Trace</source>
        <translation>Jälitus</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Silumine</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Teave</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Hoiatus</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Viga</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>Kriitiline</translation>
    </message>
    <message>
        <source>Log Window</source>
        <translation>Logiaken</translation>
    </message>
    <message>
        <source>Log Level</source>
        <translation>Logitase</translation>
    </message>
    <message>
        <source>Update Level</source>
        <translation>Muuda taset</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Tühjenda</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Peatatud</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Töötab</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Praegune</translation>
    </message>
    <message>
        <source>(shortened; the whole entry is in log.txt)</source>
        <translation>(lühendatud; kogu kirje on failis log.txt)</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation>Eelistused</translation>
    </message>
    <message>
        <source>Software Settings</source>
        <translation>Tarkvara seaded</translation>
    </message>
    <message>
        <source>Update Channel</source>
        <translation>Uuenduste kanal</translation>
    </message>
    <message>
        <source>Firmware Settings</source>
        <translation>Püsivara seaded</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Heledus</translation>
    </message>
    <message>
        <source>Sleep Timer (min)</source>
        <translation>Unetaimer (min)</translation>
    </message>
    <message>
        <source>Reference Voltage (mV)</source>
        <translation>Tugipinge (mV)</translation>
    </message>
    <message>
        <source>DCR Calibration</source>
        <translation>DCR-kalibreerimine</translation>
    </message>
    <message>
        <source>Calibration Rise</source>
        <translation>Kalibreerimise tõus</translation>
    </message>
    <message>
        <source>Calibration Offset</source>
        <translation>Kalibreerimise nihe</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvesta</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sulge</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdateDialog</name>
    <message>
        <source>Software Update Available</source>
        <translation>Tarkvarauuendus saadaval</translation>
    </message>
    <message>
        <source>A new version of the software is available.</source>
        <translation>Saadaval on tarkvara uus versioon.</translation>
    </message>
    <message>
        <source>Current Version</source>
        <translation>Praegune versioon</translation>
    </message>
    <message>
        <source>New Version</source>
        <translation>Uus versioon</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>Väljalaske märkmed</translation>
    </message>
    <message>
        <source>Download and Install</source>
        <translation>Laadi alla ja paigalda</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Loobu</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Viga</translation>
    </message>
    <message>
        <source>Update file name not found in version info.</source>
        <translation>Versiooniteabes puudub uuendusfaili nimi.</translation>
    </message>
    <message>
        <source>The update's file name in the version info is not a file name.</source>
        <translation>Versiooniteabes olev uuendusfaili nimi ei ole failinimi.</translation>
    </message>
    <message>
        <source>Download Complete</source>
        <translation>Allalaadimine lõpetatud</translation>
    </message>
    <message>
        <source>The update has been downloaded. Install now?</source>
        <translation>Uuendus on alla laaditud. Kas paigaldada kohe?</translation>
    </message>
    <message>
        <source>Failed to start installer: </source>
        <translation>Paigaldaja käivitamine ebaõnnestus: </translation>
    </message>
    <message>
        <source>the signature file is missing</source>
        <translation>allkirjafail puudub</translation>
    </message>
    <message>
        <source>Download Error</source>
        <translation>Allalaadimise viga</translation>
    </message>
    <message>
        <source>Failed to download update: </source>
        <translation>Uuenduse allalaadimine ebaõnnestus: </translation>
    </message>
    <message>
        <source>the package could not be handed to the desktop's package installer: </source>
        <translation>paketti ei õnnestunud anda üle töölaua paketipaigaldajale: </translation>
    </message>
    <message>
        <source>the signature file is larger than %1 KiB</source>
        <translation>allkirjafail on suurem kui %1 KiB</translation>
    </message>
    <message>
        <source>the signature does not name the file and version it was made for</source>
        <translation>allkiri ei nimeta faili ja versiooni, mille jaoks see on tehtud</translation>
    </message>
    <message>
        <source>the signature was made for another file</source>
        <translation>allkiri on tehtud teise faili jaoks</translation>
    </message>
    <message>
        <source>the signature was made for another version</source>
        <translation>allkiri on tehtud teise versiooni jaoks</translation>
    </message>
    <message>
        <source>the offered version is not newer than the running one</source>
        <translation>pakutud versioon ei ole töötavast uuem</translation>
    </message>
    <message>
        <source>the downloaded file is not a Debian package</source>
        <translation>allalaaditud fail ei ole Debiani pakett</translation>
    </message>
</context>
<context>
    <name>UsbWorker</name>
    <message>
        <source>The instrument's log is not written: %1</source>
        <translation>Seadme logi ei kirjutata: %1</translation>
    </message>
    <message>
        <source>velora.uf2 not found in update or upload folders</source>
        <translation>velora.uf2 puudub kaustades update ja upload</translation>
    </message>
    <message>
        <source>Waiting for bootloader drive (RPI-RP2)...</source>
        <translation>Ootan alglaaduri ketast (RPI-RP2)...</translation>
    </message>
    <message>
        <source>Error: Bootloader drive not found.</source>
        <translation>Viga: alglaaduri ketast ei leitud.</translation>
    </message>
    <message>
        <source>Drive found at </source>
        <translation>Ketas leitud: </translation>
    </message>
    <message>
        <source>Copying firmware...</source>
        <translation>Kopeerin püsivara...</translation>
    </message>
    <message>
        <source>Firmware copied. Waiting for reboot...</source>
        <translation>Püsivara kopeeritud. Ootan taaskäivitust...</translation>
    </message>
    <message>
        <source>Update complete! Device is rebooting.</source>
        <translation>Uuendus lõpetatud! Seade taaskäivitub.</translation>
    </message>
    <message>
        <source>Warning: Drive did not disappear after update.</source>
        <translation>Hoiatus: ketas ei kadunud pärast uuendamist.</translation>
    </message>
    <message>
        <source>Failed to copy firmware</source>
        <translation>Püsivara kopeerimine ebaõnnestus</translation>
    </message>
</context>
<context>
    <name>minisign</name>
    <message>
        <source>the signature library could not be started</source>
        <translation>allkirjade teeki ei õnnestunud käivitada</translation>
    </message>
    <message>
        <source>the publisher key is not a valid minisign public key</source>
        <translation>väljaandja võti ei ole kehtiv minisigni avalik võti</translation>
    </message>
    <message>
        <source>the signature file is malformed</source>
        <translation>allkirjafail on vigane</translation>
    </message>
    <message>
        <source>the signature was made with another key</source>
        <translation>allkiri on tehtud teise võtmega</translation>
    </message>
    <message>
        <source>the installer could not be read</source>
        <translation>paigaldajat ei õnnestunud lugeda</translation>
    </message>
    <message>
        <source>the signature does not match the installer</source>
        <translation>allkiri ei vasta paigaldajale</translation>
    </message>
    <message>
        <source>the trusted comment signature does not match</source>
        <translation>usaldusväärse kommentaari allkiri ei klapi</translation>
    </message>
    <message>
        <source>the signature is in the legacy minisign format; only pre-hashed signatures are accepted</source>
        <translation>allkiri on minisigni vanas vormingus; vastu võetakse ainult eelräsitud allkirju</translation>
    </message>
</context>
<context>
    <name>DownloadThread</name>
    <message>
        <source>the file is larger than %1 MiB</source>
        <translation>fail on suurem kui %1 MiB</translation>
    </message>
    <message>
        <source>the file is larger than %1 KiB</source>
        <translation>fail on suurem kui %1 KiB</translation>
    </message>
</context>
</TS>
