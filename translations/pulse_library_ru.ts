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
    <message>
        <source>the name holds characters that cannot be shown</source>
        <translation>в имени есть символы, которые нельзя показать</translation>
    </message>
    <message>
        <source>it has more than %1 steps</source>
        <translation>в нём больше %1 шагов</translation>
    </message>
    <message>
        <source>the step cannot be read</source>
        <translation>шаг не удаётся прочитать</translation>
    </message>
    <message>
        <source>the step's time is outside 1 to %1 µs</source>
        <translation>время шага вне пределов от 1 до %1 мкс</translation>
    </message>
    <message>
        <source>the step's duty is outside 0 to %1 %</source>
        <translation>скважность шага вне пределов от 0 до %1 %</translation>
    </message>
    <message>
        <source>the step's current is outside 0 to %1 A</source>
        <translation>ток шага вне пределов от 0 до %1 А</translation>
    </message>
    <message>
        <source>its steps have not arrived from the instrument</source>
        <translation>его шаги не пришли из прибора</translation>
    </message>
    <message>
        <source>%1, step %2: %3</source>
        <translation>%1, шаг %2: %3</translation>
    </message>
    <message>
        <source>This pulse has %1 steps; the first %2 are shown.</source>
        <translation>В этом импульсе %1 шагов; показаны первые %2.</translation>
    </message>
    <message>
        <source>This pulse holds no steps.</source>
        <translation>В этом импульсе нет шагов.</translation>
    </message>
    <message>
        <source>A step of this pulse cannot be read by this program; the steps it can read are shown.</source>
        <translation>Один из шагов этого импульса программа прочитать не может; показаны шаги, которые она может прочитать.</translation>
    </message>
    <message>
        <source>It is kept exactly as the instrument holds it: it can be renamed, exported or deleted here, not edited or run.</source>
        <translation>Он хранится в точности так, как в приборе: здесь его можно переименовать, экспортировать или удалить, но не изменить и не запустить.</translation>
    </message>
    <message>
        <source>Left out:</source>
        <translation>Не включены:</translation>
    </message>
</context>
<context>
    <name>ManagePulsesWindow</name>
    <message>
        <source>Pulses are arriving from the instrument. Wait until they are all here.</source>
        <translation>Импульсы поступают с прибора. Дождитесь, пока придут все.</translation>
    </message>
    <message>
        <source>No instrument is connected.</source>
        <translation>Прибор не подключён.</translation>
    </message>
    <message>
        <source>The instrument does not show USB Mode, so nothing can be sent to it.</source>
        <translation>Прибор не показывает экран «USB Mode», поэтому ему ничего нельзя отправить.</translation>
    </message>
    <message>
        <source>Select a pulse first.</source>
        <translation>Сначала выберите импульс.</translation>
    </message>
    <message>
        <source>The steps of this pulse have not arrived from the instrument.</source>
        <translation>Шаги этого импульса ещё не пришли с прибора.</translation>
    </message>
    <message>
        <source>This pulse is being deleted; the instrument has not answered yet.</source>
        <translation>Этот импульс удаляется; прибор ещё не ответил.</translation>
    </message>
    <message>
        <source>A step of this pulse is outside the allowed time, current or duty.</source>
        <translation>Шаг этого импульса выходит за допустимые пределы времени, тока или скважности.</translation>
    </message>
    <message>
        <source>The library holds %1 pulses, the most the instrument keeps.</source>
        <translation>В библиотеке %1 импульсов — больше прибор не хранит.</translation>
    </message>
    <message>
        <source>This pulse is kept as it came; its steps cannot be changed here.</source>
        <translation>Этот импульс хранится в том виде, в каком пришёл; его шаги здесь изменить нельзя.</translation>
    </message>
    <message>
        <source>A pulse holds at most %1 steps.</source>
        <translation>Импульс содержит не более %1 шагов.</translation>
    </message>
    <message>
        <source>This pulse is kept as it came; it cannot be checked here, so it is not run.</source>
        <translation>Этот импульс хранится в том виде, в каком пришёл; здесь его нельзя проверить, поэтому он не запускается.</translation>
    </message>
    <message>
        <source>The pulse is too long for %1 pulses per minute.</source>
        <translation>Импульс слишком длинный для %1 импульсов в минуту.</translation>
    </message>
    <message>
        <source>Nothing to save: the instrument holds this pulse as shown.</source>
        <translation>Нечего сохранять: прибор хранит этот импульс таким, как показано.</translation>
    </message>
    <message>
        <source>Nothing to save: the instrument holds every pulse as shown.</source>
        <translation>Нечего сохранять: прибор хранит все импульсы такими, как показано.</translation>
    </message>
    <message>
        <source>This pulse is not on the instrument yet, so there is no copy to go back to.</source>
        <translation>Этого импульса ещё нет на приборе, поэтому нет копии, к которой можно вернуться.</translation>
    </message>
    <message>
        <source>Nothing to reset: this pulse has no unsaved change.</source>
        <translation>Нечего сбрасывать: у этого импульса нет несохранённых изменений.</translation>
    </message>
    <message>
        <source>This pulse is saved once the instrument has answered its earlier change.</source>
        <translation>Этот импульс будет сохранён, когда прибор ответит на его предыдущее изменение.</translation>
    </message>
</context>
</TS>
