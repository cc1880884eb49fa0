<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>MainWindow</name>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Time of %1</source>
        <translation>Время: %1</translation>
    </message>
</context>
<context>
    <name>PulsePreview</name>
    <message>
        <source>Pulse preview</source>
        <translation>Предпросмотр импульса</translation>
    </message>
    <message>
        <source>No steps to show</source>
        <translation>Нет шагов для показа</translation>
    </message>
    <message>
        <source>Step %1: %2 μs, cannot be shown in the editor</source>
        <translation>Шаг %1: %2 мкс, не отображается в редакторе</translation>
    </message>
    <message>
        <source>Step %1: %2 μs, %3</source>
        <translation>Шаг %1: %2 мкс, %3</translation>
    </message>
</context>
<context>
    <name>ReportDocument</name>
    <message>
        <source>Injector test report</source>
        <translation>Отчёт о проверке форсунок</translation>
    </message>
    <message>
        <source>Workshop</source>
        <translation>Мастерская</translation>
    </message>
    <message>
        <source>Customer or vehicle</source>
        <translation>Клиент или автомобиль</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Примечание</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Прибор</translation>
    </message>
    <message>
        <source>Deviations are from the set's median. Values more than %1 % away are marked ⚠ and highlighted.</source>
        <translation>Отклонения рассчитаны от медианы комплекта. Значения, отличающиеся более чем на %1 %, отмечены ⚠ и выделены.</translation>
    </message>
    <message>
        <source>The set holds no injectors.</source>
        <translation>В комплекте нет ни одной форсунки.</translation>
    </message>
    <message>
        <source>Tested: %1</source>
        <translation>Проверено: %1</translation>
    </message>
    <message>
        <source>Pulse test: %1</source>
        <translation>Импульсный тест: %1</translation>
    </message>
    <message>
        <source>Instrument: %1</source>
        <translation>Прибор: %1</translation>
    </message>
    <message>
        <source>Pulse program: %1</source>
        <translation>Импульсная программа: %1</translation>
    </message>
    <message>
        <source>The pulse test reported no faults.</source>
        <translation>Импульсный тест не выявил неисправностей.</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Страница %1 из %2</translation>
    </message>
    <message>
        <source>The report could not be drawn.</source>
        <translation>Не удалось сформировать отчёт.</translation>
    </message>
</context>
<context>
    <name>ReportTexts</name>
    <message>
        <source>out of range</source>
        <translation>вне диапазона</translation>
    </message>
    <message>
        <source>Injector</source>
        <translation>Форсунка</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Resistance</source>
        <translation>Сопротивление</translation>
    </message>
    <message>
        <source>Opening current</source>
        <translation>Ток открытия</translation>
    </message>
    <message>
        <source>Opening time</source>
        <translation>Время открытия</translation>
    </message>
    <message>
        <source>Pulse test</source>
        <translation>Импульсный тест</translation>
    </message>
    <message>
        <source>Pulse test faults</source>
        <translation>Неисправности по импульсному тесту</translation>
    </message>
    <message>
        <source>Injector %1</source>
        <translation>Форсунка %1</translation>
    </message>
    <message>
        <source>Not run</source>
        <translation>Не проводился</translation>
    </message>
    <message>
        <source>%1, passed %2, failed %3</source>
        <translation>%1, успешно %2, с ошибкой %3</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Mode %1</source>
        <translation>Режим %1</translation>
    </message>
    <message>
        <source>Step %1: %2, %3 μs, %4</source>
        <translation>Шаг %1: %2, %3 мкс, %4</translation>
    </message>
    <message>
        <source>Serial number %1, firmware %2, hardware %3</source>
        <translation>серийный номер %1, прошивка %2, аппаратная версия %3</translation>
    </message>
    <message>
        <source>%1 deviation (%)</source>
        <translation>%1, отклонение (%)</translation>
    </message>
    <message>
        <source>Outside tolerance</source>
        <translation>Вне допуска</translation>
    </message>
    <message>
        <source>Passed</source>
        <translation>Успешно</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>С ошибкой</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>да</translation>
    </message>
    <message>
        <source>no</source>
        <translation>нет</translation>
    </message>
</context>
<context>
    <name>ReportWindow</name>
    <message>
        <source>Test Report</source>
        <translation>Отчёт о проверке</translation>
    </message>
    <message>
        <source>&amp;Workshop:</source>
        <translation>&amp;Мастерская:</translation>
    </message>
    <message>
        <source>C&amp;ustomer or vehicle:</source>
        <translation>&amp;Клиент или автомобиль:</translation>
    </message>
    <message>
        <source>N&amp;ote:</source>
        <translation>При&amp;мечание:</translation>
    </message>
    <message>
        <source>&amp;Tolerance:</source>
        <translation>&amp;Допуск:</translation>
    </message>
    <message>
        <source>Injector &amp;name:</source>
        <translation>&amp;Название форсунки:</translation>
    </message>
    <message>
        <source>&amp;Add Current Result</source>
        <translation>Доб&amp;авить текущий результат</translation>
    </message>
    <message>
        <source>Re&amp;place with Current</source>
        <translation>&amp;Заменить текущим</translation>
    </message>
    <message>
        <source>R&amp;ename</source>
        <translation>Пере&amp;именовать</translation>
    </message>
    <message>
        <source>Remo&amp;ve</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>New &amp;Set</source>
        <translation>Н&amp;овый комплект</translation>
    </message>
    <message>
        <source>Export Table as &amp;CSV</source>
        <translation>Экспорт таблицы в &amp;CSV</translation>
    </message>
    <message>
        <source>Save P&amp;DF</source>
        <translation>Сохранить P&amp;DF</translation>
    </message>
    <message>
        <source>P&amp;rint</source>
        <translation>&amp;Печать</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Workshop</source>
        <translation>Мастерская</translation>
    </message>
    <message>
        <source>Customer or vehicle</source>
        <translation>Клиент или автомобиль</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Примечание</translation>
    </message>
    <message>
        <source>Tolerance in per cent</source>
        <translation>Допуск в процентах</translation>
    </message>
    <message>
        <source>Values further than this from the set's median are highlighted.</source>
        <translation>Значения, отличающиеся от медианы комплекта больше чем на эту величину, выделяются.</translation>
    </message>
    <message>
        <source>Name of the injector to add</source>
        <translation>Название добавляемой форсунки</translation>
    </message>
    <message>
        <source>Injectors of the set</source>
        <translation>Форсунки комплекта</translation>
    </message>
    <message>
        <source>Traces of the injectors</source>
        <translation>Графики форсунок</translation>
    </message>
    <message>
        <source>Replace the selected injector's values with the current result</source>
        <translation>Заменить значения выбранной форсунки текущим результатом</translation>
    </message>
    <message>
        <source>Rename the selected injector (F2 in the table)</source>
        <translation>Переименовать выбранную форсунку (F2 в таблице)</translation>
    </message>
    <message>
        <source>Start a new job; the workshop name is kept</source>
        <translation>Начать новую работу; название мастерской сохранится</translation>
    </message>
    <message>
        <source>The file was left where it is and is not changed while this window is open: %1</source>
        <translation>Файл оставлен на месте и не изменяется, пока это окно открыто: %1</translation>
    </message>
    <message>
        <source>The file was kept as %1.</source>
        <translation>Файл сохранён под именем %1.</translation>
    </message>
    <message>
        <source>Test Set Damaged</source>
        <translation>Комплект проверки повреждён</translation>
    </message>
    <message>
        <source>The saved test set could not be read (%1), so a new set was started.</source>
        <translation>Не удалось прочитать сохранённый комплект проверки (%1), поэтому начат новый комплект.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>The test set could not be saved: %1</source>
        <translation>Не удалось сохранить комплект проверки: %1</translation>
    </message>
    <message>
        <source>Outside the tolerance</source>
        <translation>Вне допуска</translation>
    </message>
    <message>
        <source>No Result</source>
        <translation>Нет результата</translation>
    </message>
    <message>
        <source>There is no measurement, pulse test or trace to add yet.</source>
        <translation>Пока нечего добавить: нет ни измерения, ни импульсного теста, ни графика.</translation>
    </message>
    <message>
        <source>Replace Injector</source>
        <translation>Заменить форсунку</translation>
    </message>
    <message>
        <source>Replace the values of "%1" with the current result?</source>
        <translation>Заменить значения «%1» текущим результатом?</translation>
    </message>
    <message>
        <source>Remove Injector</source>
        <translation>Удалить форсунку</translation>
    </message>
    <message>
        <source>Remove "%1" from the set?</source>
        <translation>Удалить «%1» из комплекта?</translation>
    </message>
    <message>
        <source>New Set</source>
        <translation>Новый комплект</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Отчёт</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Сохранить PDF</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>Файлы PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The report could not be saved: %1</source>
        <translation>Не удалось сохранить отчёт: %1</translation>
    </message>
    <message>
        <source>Report Saved</source>
        <translation>Отчёт сохранён</translation>
    </message>
    <message>
        <source>The report was saved as %1.</source>
        <translation>Отчёт сохранён в файл %1.</translation>
    </message>
    <message>
        <source>Injector test report</source>
        <translation>Отчёт о проверке форсунок</translation>
    </message>
    <message>
        <source>The report could not be printed.</source>
        <translation>Не удалось напечатать отчёт.</translation>
    </message>
    <message>
        <source>Export Table</source>
        <translation>Экспорт таблицы</translation>
    </message>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>The table could not be saved: %1</source>
        <translation>Не удалось сохранить таблицу: %1</translation>
    </message>
    <message>
        <source>Table Saved</source>
        <translation>Таблица сохранена</translation>
    </message>
    <message>
        <source>The table was saved as %1.</source>
        <translation>Таблица сохранена в файл %1.</translation>
    </message>
    <message numerus="yes">
        <source>Start a new set? The %n injector(s) of this set will be removed.</source>
        <translation>
            <numerusform>Начать новый комплект? %n форсунка этого комплекта будет удалена.</numerusform>
            <numerusform>Начать новый комплект? %n форсунки этого комплекта будут удалены.</numerusform>
            <numerusform>Начать новый комплект? %n форсунок этого комплекта будут удалены.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TraceOverlayPlot</name>
    <message>
        <source>Current</source>
        <translation>Ток</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>Напряжение</translation>
    </message>
    <message>
        <source>Battery voltage</source>
        <translation>Напряжение аккумулятора</translation>
    </message>
    <message>
        <source>Resistance</source>
        <translation>Сопротивление</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>Traces of the injectors</source>
        <translation>Графики форсунок</translation>
    </message>
    <message>
        <source>Time (%1)</source>
        <translation>Время (%1)</translation>
    </message>
    <message>
        <source>No traces in this set</source>
        <translation>В этом комплекте нет графиков</translation>
    </message>
</context>
<context>
    <name>UiBuilder</name>
    <message>
        <source>Test Report</source>
        <translation>Отчёт о проверке</translation>
    </message>
</context>
</TS>
