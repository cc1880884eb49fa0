<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>SoftwareUpdateDialog</name>
    <message>
        <source>Update Refused</source>
        <translation>Обновление отклонено</translation>
    </message>
    <message>
        <source>The downloaded update failed its check and has been deleted: %1</source>
        <translation>Загруженное обновление не прошло проверку и удалено: %1</translation>
    </message>
    <message>
        <source>The update has been downloaded and its signature checked. Install now?</source>
        <translation>Обновление загружено, его подпись проверена. Установить сейчас?</translation>
    </message>
    <message>
        <source>Installer Not Started</source>
        <translation>Установщик не запущен</translation>
    </message>
    <message>
        <source>The package installer could not be started: %1

The verified package is kept here, so that you can install it by hand:
%2</source>
        <translation>Не удалось запустить установщик пакетов: %1

Проверенный пакет сохранён здесь, его можно установить вручную:
%2</translation>
    </message>
</context>
<context>
    <name>PackageHandover</name>
    <message>
        <source>no program on this computer is set to install Debian packages</source>
        <translation>на этом компьютере не назначена программа для установки пакетов Debian</translation>
    </message>
    <message>
        <source>Debian packages open in an archive manager here (%1), which shows their files but installs nothing</source>
        <translation>пакеты Debian открываются здесь в менеджере архивов (%1), который показывает их файлы, но ничего не устанавливает</translation>
    </message>
    <message>
        <source>the package file was not found</source>
        <translation>файл пакета не найден</translation>
    </message>
    <message>
        <source>a program the desktop needs to open it is missing</source>
        <translation>отсутствует программа, нужная рабочему столу, чтобы его открыть</translation>
    </message>
    <message>
        <source>the desktop could not open it</source>
        <translation>рабочему столу не удалось его открыть</translation>
    </message>
    <message>
        <source>xdg-open is not installed</source>
        <translation>xdg-open не установлен</translation>
    </message>
    <message>
        <source>xdg-open ended with status %1</source>
        <translation>xdg-open завершился с кодом %1</translation>
    </message>
</context>
<context>
    <name>UpdateSettings</name>
    <message>
        <source>the server sent the request on from %1 to %2, which is refused</source>
        <translation>сервер перенаправил запрос с %1 на %2; это запрещено</translation>
    </message>
    <message>
        <source>the server sent the request on to another machine over plain http, which is refused: %1</source>
        <translation>сервер перенаправил запрос по незашифрованному http на другой компьютер; это запрещено: %1</translation>
    </message>
    <message>
        <source>the update address is not a valid URL</source>
        <translation>адрес обновлений не является корректным URL</translation>
    </message>
    <message>
        <source>the update address must use https</source>
        <translation>адрес обновлений должен использовать https</translation>
    </message>
    <message>
        <source>plain http is accepted only for this machine (a loopback address or localhost)</source>
        <translation>незашифрованный http допускается только для этого компьютера (адрес loopback или localhost)</translation>
    </message>
</context>
<context>
    <name>UpdateCheckThread</name>
    <message>
        <source>the server's version file is larger than %1 KiB</source>
        <translation>файл версии на сервере больше %1 КиБ</translation>
    </message>
    <message>
        <source>the server answered with status %1</source>
        <translation>сервер ответил с кодом состояния %1</translation>
    </message>
    <message>
        <source>the server's answer is not a version file</source>
        <translation>ответ сервера не является файлом версии</translation>
    </message>
    <message>
        <source>the server names a version that cannot be read: %1</source>
        <translation>сервер указывает версию, которую невозможно прочитать: %1</translation>
    </message>
</context>
<context>
    <name>UpdateChecks</name>
    <message>
        <source>This program is up to date (version %1).</source>
        <translation>Установлена последняя версия программы (%1).</translation>
    </message>
    <message>
        <source>The update server could not be reached: %1</source>
        <translation>Не удалось связаться с сервером обновлений: %1</translation>
    </message>
    <message>
        <source>The update server was not asked: %1: %2</source>
        <translation>Запрос к серверу обновлений не отправлен: %1: %2</translation>
    </message>
    <message>
        <source>The instrument is not connected, so its firmware was not checked.</source>
        <translation>Прибор не подключён, поэтому его прошивка не проверялась.</translation>
    </message>
    <message>
        <source>No firmware comes with this program, so the instrument's firmware was not checked.</source>
        <translation>С этой программой не поставляется прошивка, поэтому прошивка прибора не проверялась.</translation>
    </message>
    <message>
        <source>The instrument's firmware is up to date (version %1).</source>
        <translation>На приборе установлена последняя версия прошивки (%1).</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Проверить обновления</translation>
    </message>
</context>
<context>
    <name>UiBuilder</name>
    <message>
        <source>Check for Updates</source>
        <translation>Проверить обновления</translation>
    </message>
</context>
<context>
    <name>ManagePulsesWindow</name>
    <message>
        <source>This is not a regular file.</source>
        <translation>Это не обычный файл.</translation>
    </message>
</context>
</TS>
