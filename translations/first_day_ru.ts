<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>DiagnosticWindow</name>
    <message>
        <source>Close Diagnostics</source>
        <translation>Закрытие диагностики</translation>
    </message>
    <message>
        <source>Steps of this run with an outcome: %1. Close the diagnostics? The outcomes are shown again when the diagnostics are opened next, until Reset All starts a new run.</source>
        <translation>Шагов этого прогона с результатом: %1. Закрыть диагностику? Результаты будут показаны снова при следующем открытии диагностики, пока «Сбросить всё» не начнёт новый прогон.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Go Back</source>
        <translation>Вернуться</translation>
    </message>
</context>
<context>
    <name>ReportWindow</name>
    <message>
        <source>Result Already in the Set</source>
        <translation>Результат уже в комплекте</translation>
    </message>
    <message>
        <source>This result is already in the set as “%1”. Add it once more?</source>
        <translation>Этот результат уже есть в комплекте под именем «%1». Добавить его ещё раз?</translation>
    </message>
    <message>
        <source>Add Once More</source>
        <translation>Добавить ещё раз</translation>
    </message>
    <message>
        <source>Do Not Add</source>
        <translation>Не добавлять</translation>
    </message>
    <message>
        <source>CSV for a Spreadsheet in This Language, Semicolons and Decimal Commas (*.csv)</source>
        <translation>CSV для таблиц на русском языке, точка с запятой и десятичная запятая (*.csv)</translation>
    </message>
</context>
<context>
    <name>ReportTexts</name>
    <message>
        <source>Verdict</source>
        <translation>Заключение</translation>
    </message>
    <message>
        <source>resistance</source>
        <translation>сопротивление</translation>
    </message>
    <message>
        <source>opening current</source>
        <translation>ток открытия</translation>
    </message>
    <message>
        <source>opening time</source>
        <translation>время открытия</translation>
    </message>
    <message>
        <source>outside tolerance: %1</source>
        <translation>вне допуска: %1</translation>
    </message>
    <message>
        <source>within tolerance</source>
        <translation>в пределах допуска</translation>
    </message>
    <message>
        <source>not compared</source>
        <translation>не сравнивалось</translation>
    </message>
</context>
<context>
    <name>ReportDocument</name>
    <message>
        <source>Verdict: %1</source>
        <translation>Заключение: %1</translation>
    </message>
    <message>
        <source>Pulse test faults:</source>
        <translation>Неисправности по импульсному тесту:</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Текстовые файлы (*.txt)</translation>
    </message>
    <message>
        <source>CSV for a Spreadsheet in This Language, Semicolons and Decimal Commas (*.csv)</source>
        <translation>CSV для таблиц на русском языке, точка с запятой и десятичная запятая (*.csv)</translation>
    </message>
</context>
<context>
    <name>BasePowerRailTest</name>
    <message>
        <source>expected %1–%2 V</source>
        <translation>ожидалось %1–%2 В</translation>
    </message>
    <message>
        <source>%1 V, %2</source>
        <translation>%1 В, %2</translation>
    </message>
    <message>
        <source>no voltage reported, %1</source>
        <translation>напряжение не сообщено, %1</translation>
    </message>
    <message>
        <source>time %1 μs</source>
        <translation>время %1 мкс</translation>
    </message>
</context>
<context>
    <name>BaseButtonTest</name>
    <message>
        <source>Time left for this step: %1 s</source>
        <translation>Осталось времени на этот шаг: %1 с</translation>
    </message>
</context>
<context>
    <name>ManagePulsesWindow</name>
    <message>
        <source>Go Back</source>
        <translation>Вернуться</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>BaseResistanceTest</name>
    <message>
        <source>%1 Ω</source>
        <translation>%1 Ом</translation>
    </message>
</context>
</TS>
