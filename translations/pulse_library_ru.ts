<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="ru_RU">
<context>
    <name>ManagePulsesWindow</name>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 уже существует. Заменить его?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Заменить</translation>
    </message>
    <message>
        <source>Pulses exported: %1
File: %2</source>
        <translation>Экспортировано импульсов: %1
Файл: %2</translation>
    </message>
    <message>
        <source>Left out, because their steps have not arrived from the instrument:</source>
        <translation>Не включены, так как их шаги ещё не получены от прибора:</translation>
    </message>
    <message>
        <source>Pulses are still arriving from the instrument, so nothing was imported. Import the file again when they have arrived.</source>
        <translation>Импульсы ещё загружаются с прибора, поэтому ничего не импортировано. Импортируйте файл ещё раз, когда загрузка завершится.</translation>
    </message>
    <message>
        <source>%1 is not a pulse file: it is not written in the JSON format that pulse files use.</source>
        <translation>%1 не является файлом импульсов: он записан не в формате JSON, который используют файлы импульсов.</translation>
    </message>
    <message>
        <source>It stops making sense at line %1, character %2.</source>
        <translation>Содержимое становится непонятным в строке %1, символ %2.</translation>
    </message>
    <message>
        <source>%1 is not a pulse file: it holds no list of pulses.</source>
        <translation>%1 не является файлом импульсов: в нём нет списка импульсов.</translation>
    </message>
    <message>
        <source>These pulses already exist:</source>
        <translation>Эти импульсы уже существуют:</translation>
    </message>
    <message>
        <source>Override replaces them with the pulses of the file; Skip keeps them as they are.</source>
        <translation>«Заменить» подставит вместо них импульсы из файла; «Пропустить» оставит их без изменений.</translation>
    </message>
    <message>
        <source>it has no name</source>
        <translation>у него нет имени</translation>
    </message>
    <message>
        <source>the name is longer than %1 characters</source>
        <translation>имя длиннее %1 символов</translation>
    </message>
    <message>
        <source>the name may hold only ASCII letters, digits and spaces</source>
        <translation>имя может содержать только латинские буквы, цифры и пробелы</translation>
    </message>
    <message>
        <source>invalid: it holds no steps</source>
        <translation>недопустим: в нём нет ни одного шага</translation>
    </message>
    <message>
        <source>the instrument holds another pulse under this name</source>
        <translation>в приборе есть другой импульс с этим именем</translation>
    </message>
    <message>
        <source>the library already holds %1 pulses</source>
        <translation>в библиотеке уже %1 импульсов</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(без имени)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Not Imported</source>
        <translation>Не импортировано</translation>
    </message>
    <message>
        <source>These pulses of the file were not imported:</source>
        <translation>Эти импульсы из файла не импортированы:</translation>
    </message>
    <message>
        <source>“%1” is now “%2”</source>
        <translation>«%1» теперь называется «%2»</translation>
    </message>
    <message>
        <source>Names Taken</source>
        <translation>Имена заняты</translation>
    </message>
    <message>
        <source>The instrument holds pulses under the names of pulses made here. Those made here keep their steps under new names; nothing on the instrument was changed:</source>
        <translation>В приборе есть импульсы с теми же именами, что и у созданных здесь. Созданные здесь импульсы сохраняют свои шаги под новыми именами; в приборе ничего не изменено:</translation>
    </message>
</context>
</TS>
