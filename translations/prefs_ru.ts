<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Marrowfell Logo</source>
        <translation>Логотип Marrowfell</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateDialog</name>
    <message>
        <source>Firmware Update</source>
        <translation>Обновление прошивки</translation>
    </message>
    <message>
        <source>New Version</source>
        <translation>Новая версия</translation>
    </message>
    <message>
        <source>Current Version</source>
        <translation>Текущая версия</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Warning: Do not disconnect the USB cable or remove power during the update. Interruption may corrupt the firmware and leave the device temporarily unusable.</source>
        <translation>Внимание: не отключайте USB-кабель и питание во время обновления. Прерывание может повредить прошивку, и устройство временно станет непригодным к работе.</translation>
    </message>
    <message>
        <source>Bootloader detected. Ready to update.</source>
        <translation>Загрузчик обнаружен. Можно обновлять.</translation>
    </message>
    <message>
        <source>Downgrade not allowed. New version must be greater than current version.</source>
        <translation>Откат версии запрещён. Новая версия должна быть выше текущей.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>USB not working.</source>
        <translation>USB не работает.</translation>
    </message>
    <message>
        <source>Downgrade Not Allowed</source>
        <translation>Откат версии запрещён</translation>
    </message>
    <message>
        <source>Cannot downgrade firmware. New version must be greater than current version.</source>
        <translation>Невозможно откатить прошивку. Новая версия должна быть выше текущей.</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Успешно</translation>
    </message>
</context>
<context>
    <name>LogWindow</name>
    <message>
        <source>Trace</source>
        <translation>Трассировка</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Отладка</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Информация</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>Критический</translation>
    </message>
    <message>
        <source>Log Window</source>
        <translation>Окно журнала</translation>
    </message>
    <message>
        <source>Log Level</source>
        <translation>Уровень журнала</translation>
    </message>
    <message>
        <source>Update Level</source>
        <translation>Изменить уровень</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Приостановлено</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Работает</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Текущий</translation>
    </message>
    <message>
        <source>(shortened; the whole entry is in log.txt)</source>
        <translation>(сокращено; полная запись — в файле log.txt)</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Software Settings</source>
        <translation>Настройки программы</translation>
    </message>
    <message>
        <source>Update Channel</source>
        <translation>Канал обновлений</translation>
    </message>
    <message>
        <source>Firmware Settings</source>
        <translation>Настройки прошивки</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Яркость</translation>
    </message>
    <message>
        <source>Sleep Timer (min)</source>
        <translation>Таймер сна (мин)</translation>
    </message>
    <message>
        <source>Reference Voltage (mV)</source>
        <translation>Опорное напряжение (мВ)</translation>
    </message>
    <message>
        <source>DCR Calibration</source>
        <translation>Калибровка DCR</translation>
    </message>
    <message>
        <source>Calibration Rise</source>
        <translation>Калибровочный наклон</translation>
    </message>
    <message>
        <source>Calibration Offset</source>
        <translation>Калибровочное смещение</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdateDialog</name>
    <message>
        <source>Software Update Available</source>
        <translation>Доступно обновление программы</translation>
    </message>
    <message>
        <source>A new version of the software is available.</source>
        <translation>Доступна новая версия программы.</translation>
    </message>
    <message>
        <source>Current Version</source>
        <translation>Текущая версия</translation>
    </message>
    <message>
        <source>New Version</source>
        <translation>Новая версия</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>Примечания к выпуску</translation>
    </message>
    <message>
        <source>Download and Install</source>
        <translation>Загрузить и установить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Update file name not found in version info.</source>
        <translation>В сведениях о версии нет имени файла обновления.</translation>
    </message>
    <message>
        <source>The update's file name in the version info is not a file name.</source>
        <translation>Имя файла обновления в сведениях о версии не является именем файла.</translation>
    </message>
    <message>
        <source>Download Complete</source>
        <translation>Загрузка завершена</translation>
    </message>
    <message>
        <source>The update has been downloaded. Install now?</source>
        <translation>Обновление загружено. Установить сейчас?</translation>
    </message>
    <message>
        <source>Failed to start installer: </source>
        <translation>Не удалось запустить установщик: </translation>
    </message>
    <message>
        <source>the signature file is missing</source>
        <translation>файл подписи отсутствует</translation>
    </message>
    <message>
        <source>Download Error</source>
        <translation>Ошибка загрузки</translation>
    </message>
    <message>
        <source>Failed to download update: </source>
        <translation>Не удалось загрузить обновление: </translation>
    </message>
    <message>
        <source>the package could not be handed to the desktop's package installer: </source>
        <translation>не удалось передать пакет установщику пакетов рабочего стола: </translation>
    </message>
    <message>
        <source>the signature file is larger than %1 KiB</source>
        <translation>файл подписи больше %1 КиБ</translation>
    </message>
    <message>
        <source>the signature does not name the file and version it was made for</source>
        <translation>подпись не называет файл и версию, для которых она сделана</translation>
    </message>
    <message>
        <source>the signature was made for another file</source>
        <translation>подпись сделана для другого файла</translation>
    </message>
    <message>
        <source>the signature was made for another version</source>
        <translation>подпись сделана для другой версии</translation>
    </message>
    <message>
        <source>the offered version is not newer than the running one</source>
        <translation>предложенная версия не новее работающей</translation>
    </message>
    <message>
        <source>the downloaded file is not a Debian package</source>
        <translation>загруженный файл не является пакетом Debian</translation>
    </message>
</context>
<context>
    <name>UsbWorker</name>
    <message>
        <source>The instrument's log is not written: %1</source>
        <translation>Журнал прибора не записывается: %1</translation>
    </message>
    <message>
        <source>velora.uf2 not found in update or upload folders</source>
        <translation>velora.uf2 не найден в папках update и upload</translation>
    </message>
    <message>
        <source>Waiting for bootloader drive (RPI-RP2)...</source>
        <translation>Ожидание диска загрузчика (RPI-RP2)...</translation>
    </message>
    <message>
        <source>Error: Bootloader drive not found.</source>
        <translation>Ошибка: диск загрузчика не найден.</translation>
    </message>
    <message>
        <source>Drive found at </source>
        <translation>Диск найден: </translation>
    </message>
    <message>
        <source>Copying firmware...</source>
        <translation>Копирование прошивки...</translation>
    </message>
    <message>
        <source>Firmware copied. Waiting for reboot...</source>
        <translation>Прошивка скопирована. Ожидание перезагрузки...</translation>
    </message>
    <message>
        <source>Update complete! Device is rebooting.</source>
        <translation>Обновление завершено! Устройство перезагружается.</translation>
    </message>
    <message>
        <source>Warning: Drive did not disappear after update.</source>
        <translation>Внимание: диск не исчез после обновления.</translation>
    </message>
    <message>
        <source>Failed to copy firmware</source>
        <translation>Не удалось скопировать прошивку</translation>
    </message>
</context>
<context>
    <name>minisign</name>
    <message>
        <source>the signature library could not be started</source>
        <translation>не удалось запустить библиотеку подписей</translation>
    </message>
    <message>
        <source>the publisher key is not a valid minisign public key</source>
        <translation>ключ издателя не является допустимым открытым ключом minisign</translation>
    </message>
    <message>
        <source>the signature file is malformed</source>
        <translation>файл подписи повреждён</translation>
    </message>
    <message>
        <source>the signature was made with another key</source>
        <translation>подпись сделана другим ключом</translation>
    </message>
    <message>
        <source>the installer could not be read</source>
        <translation>не удалось прочитать установщик</translation>
    </message>
    <message>
        <source>the signature does not match the installer</source>
        <translation>подпись не соответствует установщику</translation>
    </message>
    <message>
        <source>the trusted comment signature does not match</source>
        <translation>подпись доверенного комментария не совпадает</translation>
    </message>
    <message>
        <source>the signature is in the legacy minisign format; only pre-hashed signatures are accepted</source>
        <translation>подпись в устаревшем формате minisign; принимаются только подписи с предварительным хешированием</translation>
    </message>
</context>
<context>
    <name>DownloadThread</name>
    <message>
        <source>the file is larger than %1 MiB</source>
        <translation>файл больше %1 МиБ</translation>
    </message>
    <message>
        <source>the file is larger than %1 KiB</source>
        <translation>файл больше %1 КиБ</translation>
    </message>
</context>
</TS>
