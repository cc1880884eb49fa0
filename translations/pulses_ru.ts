<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>ManagePulsesWindow</name>
    <message>
        <source>Last pulse test</source>
        <translation>Последний импульсный тест</translation>
    </message>
    <message>
        <source>JSON Files (*.json)</source>
        <translation>Файлы JSON (*.json)</translation>
    </message>
    <message>
        <source>Manage Pulses</source>
        <translation>Управление импульсами</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Pulse Count</source>
        <translation>Количество импульсов</translation>
    </message>
    <message>
        <source>Pulses Per Minute</source>
        <translation>Импульсов в минуту</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Одиночный</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Запуск</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Save All</source>
        <translation>Сохранить все</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Voltage Graph</source>
        <translation>График напряжения</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Ограничение</translation>
    </message>
    <message>
        <source>Maximum pulse count reached.</source>
        <translation>Достигнуто максимальное количество импульсов.</translation>
    </message>
    <message>
        <source>No available default pulse names.</source>
        <translation>Нет свободных имён импульсов по умолчанию.</translation>
    </message>
    <message>
        <source>A pulse can contain up to 6 steps.</source>
        <translation>Импульс может содержать не более 6 шагов.</translation>
    </message>
    <message>
        <source>Invalid Name</source>
        <translation>Недопустимое имя</translation>
    </message>
    <message>
        <source>Name must be at most</source>
        <translation>Имя должно содержать не более</translation>
    </message>
    <message>
        <source>characters</source>
        <translation>символов</translation>
    </message>
    <message>
        <source>Name must contain only ASCII letters, numbers, and spaces.</source>
        <translation>Имя может содержать только латинские буквы, цифры и пробелы.</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Повтор</translation>
    </message>
    <message>
        <source>A pulse with this name already exists.</source>
        <translation>Импульс с таким именем уже существует.</translation>
    </message>
    <message>
        <source>Unsaved Changes</source>
        <translation>Несохранённые изменения</translation>
    </message>
    <message>
        <source>There are unsaved changes. Do you want to discard them and close?</source>
        <translation>Есть несохранённые изменения. Отменить их и закрыть окно?</translation>
    </message>
    <message>
        <source>Close Without Saving</source>
        <translation>Закрыть без сохранения</translation>
    </message>
    <message>
        <source>Pulse Error</source>
        <translation>Ошибка импульса</translation>
    </message>
    <message>
        <source>The answer to the last change of this pulse was lost. What the instrument holds is being asked for again; nothing is sent for this pulse until it is known.</source>
        <translation>Ответ на последнее изменение этого импульса потерян. Содержимое прибора запрашивается снова; пока оно не известно, для этого импульса ничего не отправляется.</translation>
    </message>
    <message>
        <source>Unknown pulse error</source>
        <translation>Неизвестная ошибка импульса</translation>
    </message>
    <message>
        <source>Unsaved</source>
        <translation>Не сохранено</translation>
    </message>
    <message>
        <source>Please save all pulse signals before export.</source>
        <translation>Перед экспортом сохраните все импульсы.</translation>
    </message>
    <message>
        <source>Export Pulses</source>
        <translation>Экспорт импульсов</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Import Pulses</source>
        <translation>Импорт импульсов</translation>
    </message>
    <message>
        <source>Invalid</source>
        <translation>Недопустимо</translation>
    </message>
    <message>
        <source>Invalid pulse file format.</source>
        <translation>Неверный формат файла импульсов.</translation>
    </message>
    <message>
        <source>Name Conflict</source>
        <translation>Конфликт имён</translation>
    </message>
    <message>
        <source>Pulse names already exist. Choose how to continue.</source>
        <translation>Импульсы с такими именами уже существуют. Выберите, как продолжить.</translation>
    </message>
    <message>
        <source>Override</source>
        <translation>Заменить</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>The file is too large.</source>
        <translation>Файл слишком большой.</translation>
    </message>
    <message>
        <source>The steps of this pulse have not arrived from the instrument.</source>
        <translation>Шаги этого импульса не поступили с прибора.</translation>
    </message>
    <message>
        <source>Fetch Again</source>
        <translation>Запросить снова</translation>
    </message>
    <message>
        <source>The pulse list did not come from the instrument. Asking again…</source>
        <translation>Список импульсов от прибора не пришёл. Запрашиваю снова…</translation>
    </message>
    <message>
        <source>The pulse list has not come from the instrument yet.</source>
        <translation>Список импульсов от прибора ещё не пришёл.</translation>
    </message>
    <message>
        <source>A command could not be sent to the instrument. Please try again.</source>
        <translation>Не удалось отправить команду прибору. Попробуйте ещё раз.</translation>
    </message>
</context>
<context>
    <name>StepEditor</name>
    <message>
        <source>Step</source>
        <translation>Шаг</translation>
    </message>
    <message>
        <source>Move step left</source>
        <translation>Сдвинуть шаг влево</translation>
    </message>
    <message>
        <source>Move step right</source>
        <translation>Сдвинуть шаг вправо</translation>
    </message>
    <message>
        <source>Delete this step</source>
        <translation>Удалить этот шаг</translation>
    </message>
    <message>
        <source>Time (μs)</source>
        <translation>Время (мкс)</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>PWM (%)</source>
        <translation>ШИМ (%)</translation>
    </message>
    <message>
        <source>Current (A)</source>
        <translation>Ток (А)</translation>
    </message>
    <message>
        <source>60 V PWM</source>
        <translation>60 В ШИМ</translation>
    </message>
    <message>
        <source>60 V Boost</source>
        <translation>60 В форсаж</translation>
    </message>
    <message>
        <source>60 V Constant Current</source>
        <translation>60 В постоянный ток</translation>
    </message>
    <message>
        <source>60 V Slope</source>
        <translation>60 В линейный рост</translation>
    </message>
    <message>
        <source>14 V PWM</source>
        <translation>14 В ШИМ</translation>
    </message>
    <message>
        <source>14 V Boost</source>
        <translation>14 В форсаж</translation>
    </message>
    <message>
        <source>14 V Constant Current</source>
        <translation>14 В постоянный ток</translation>
    </message>
    <message>
        <source>14 V Slope</source>
        <translation>14 В линейный рост</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Отладка</translation>
    </message>
    <message>
        <source>This step cannot be edited here and is kept as it is.</source>
        <translation>Этот шаг нельзя изменить здесь, он сохраняется без изменений.</translation>
    </message>
    <message>
        <source>Mode %1, %2 μs</source>
        <translation>Режим %1, %2 мкс</translation>
    </message>
</context>
</TS>