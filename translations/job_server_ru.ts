<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>HistoryWindow</name>
    <message>
        <source>%1, not sent yet</source>
        <translation>%1, ещё не отправлено</translation>
    </message>
    <message>
        <source>Bench</source>
        <translation>Стенд</translation>
    </message>
    <message>
        <source>Jobs of every bench on the server %1; this bench&apos;s jobs not sent there yet come first.</source>
        <translation>Работы всех стендов на сервере %1; ещё не отправленные работы этого стенда показаны первыми.</translation>
    </message>
    <message>
        <source>Jobs of this bench only: the server %1 could not be reached (%2).</source>
        <translation>Только работы этого стенда: сервер %1 недоступен (%2).</translation>
    </message>
    <message>
        <source>Jobs of this bench.</source>
        <translation>Работы этого стенда.</translation>
    </message>
    <message>
        <source>the last attempt to send failed</source>
        <translation>последняя попытка отправки не удалась</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Job Server</source>
        <translation>Сервер работ</translation>
    </message>
    <message>
        <source>No jobs are sent to the job server: %1</source>
        <translation>Работы не отправляются на сервер работ: %1</translation>
    </message>
    <message>
        <source>The job server was not reached (%1); finished jobs waiting to be sent: %2</source>
        <translation>Сервер работ недоступен (%1); завершённых работ ждут отправки: %2</translation>
    </message>
    <message>
        <source>The job server&apos;s password could not be read from the system&apos;s keyring: %1

Jobs are kept on this computer and sent once the server lets this bench in.</source>
        <translation>Не удалось прочитать пароль сервера работ из системного хранилища ключей: %1

Работы хранятся на этом компьютере и будут отправлены, когда сервер впустит этот стенд.</translation>
    </message>
</context>
<context>
    <name>PasswordStore</name>
    <message>
        <source>this build of the program cannot use a keyring</source>
        <translation>эта сборка программы не может использовать хранилище ключей</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>&amp;User:</source>
        <translation>По&amp;льзователь:</translation>
    </message>
    <message>
        <source>Bench &amp;name:</source>
        <translation>&amp;Имя стенда:</translation>
    </message>
    <message>
        <source>Data&amp;base:</source>
        <translation>&amp;База данных:</translation>
    </message>
    <message>
        <source>Job Server</source>
        <translation>Сервер работ</translation>
    </message>
    <message>
        <source>Job server database</source>
        <translation>База данных сервера работ</translation>
    </message>
    <message>
        <source>Job server host</source>
        <translation>Адрес сервера работ</translation>
    </message>
    <message>
        <source>Job server password</source>
        <translation>Пароль сервера работ</translation>
    </message>
    <message>
        <source>Job server port</source>
        <translation>Порт сервера работ</translation>
    </message>
    <message>
        <source>Job server user</source>
        <translation>Пользователь сервера работ</translation>
    </message>
    <message>
        <source>Name of this bench</source>
        <translation>Имя этого стенда</translation>
    </message>
    <message>
        <source>P&amp;ort:</source>
        <translation>&amp;Порт:</translation>
    </message>
    <message>
        <source>Pass&amp;word:</source>
        <translation>Па&amp;роль:</translation>
    </message>
    <message>
        <source>Server &amp;host:</source>
        <translation>&amp;Сервер:</translation>
    </message>
    <message>
        <source>The connection to the server is encrypted (TLS).</source>
        <translation>Соединение с сервером зашифровано (TLS).</translation>
    </message>
    <message>
        <source>The password could not be kept in the system&apos;s keyring, so it is used only until the program ends: %1</source>
        <translation>Не удалось сохранить пароль в системном хранилище ключей, поэтому он используется только до закрытия программы: %1</translation>
    </message>
    <message>
        <source>The server is this computer: the connection is not encrypted.</source>
        <translation>Сервер — этот компьютер: соединение не шифруется.</translation>
    </message>
    <message>
        <source>The system&apos;s keyring could not be used: %1</source>
        <translation>Не удалось использовать системное хранилище ключей: %1</translation>
    </message>
    <message>
        <source>Without a server, jobs are kept on this computer only.</source>
        <translation>Без сервера работы хранятся только на этом компьютере.</translation>
    </message>
    <message>
        <source>none</source>
        <translation>нет</translation>
    </message>
</context>
</TS>
