<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>ComparisonWindow</name>
    <message>
        <source>%1 after</source>
        <translation>%1 после</translation>
    </message>
    <message>
        <source>%1 before</source>
        <translation>%1 до</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Печать</translation>
    </message>
    <message>
        <source>After</source>
        <translation>После</translation>
    </message>
    <message>
        <source>After cleaning: %1, %2</source>
        <translation>После очистки: %1, %2</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>До</translation>
    </message>
    <message>
        <source>Before and After Cleaning</source>
        <translation>До и после очистки</translation>
    </message>
    <message>
        <source>Before cleaning: %1, %2</source>
        <translation>До очистки: %1, %2</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Изменение</translation>
    </message>
    <message>
        <source>Change: the value after cleaning against the value before, in per cent of the value before.</source>
        <translation>Изменение: значение после очистки по сравнению со значением до, в процентах от значения до.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Сравнение</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Injector test report: before and after cleaning</source>
        <translation>Отчёт о проверке форсунок: до и после очистки</translation>
    </message>
    <message>
        <source>Injectors before and after cleaning</source>
        <translation>Форсунки до и после очистки</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>Файлы PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Printed: %1</source>
        <translation>Напечатано: %1</translation>
    </message>
    <message>
        <source>Report Saved</source>
        <translation>Отчёт сохранён</translation>
    </message>
    <message>
        <source>Save P&amp;DF</source>
        <translation>Сохранить P&amp;DF</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Сохранить PDF</translation>
    </message>
    <message>
        <source>The report could not be printed.</source>
        <translation>Не удалось напечатать отчёт.</translation>
    </message>
    <message>
        <source>The report could not be saved: %1</source>
        <translation>Не удалось сохранить отчёт: %1</translation>
    </message>
    <message>
        <source>The report was saved as %1.</source>
        <translation>Отчёт сохранён в файл %1.</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>&amp;Injector:</source>
        <translation>&amp;Форсунка:</translation>
    </message>
    <message>
        <source>&amp;Link Before and After</source>
        <translation>Св&amp;язать «до» и «после»</translation>
    </message>
    <message>
        <source>&amp;Previous Page</source>
        <translation>П&amp;редыдущая страница</translation>
    </message>
    <message>
        <source>&amp;Tested from:</source>
        <translation>Провере&amp;но с:</translation>
    </message>
    <message>
        <source>&amp;Verdict:</source>
        <translation>&amp;Итог:</translation>
    </message>
    <message>
        <source>&amp;Workshop:</source>
        <translation>&amp;Мастерская:</translation>
    </message>
    <message>
        <source>After cleaning</source>
        <translation>После очистки</translation>
    </message>
    <message>
        <source>All within tolerance</source>
        <translation>Всё в пределах допуска</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Любой</translation>
    </message>
    <message>
        <source>Before cleaning</source>
        <translation>До очистки</translation>
    </message>
    <message>
        <source>Before or after</source>
        <translation>До или после</translation>
    </message>
    <message>
        <source>C&amp;ustomer or vehicle:</source>
        <translation>&amp;Клиент или автомобиль:</translation>
    </message>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Co&amp;mpare</source>
        <translation>Сра&amp;внить</translation>
    </message>
    <message>
        <source>Compare two jobs of the same injectors side by side</source>
        <translation>Сравнить две работы с одними и теми же форсунками рядом</translation>
    </message>
    <message>
        <source>Current job</source>
        <translation>Текущая работа</translation>
    </message>
    <message>
        <source>Customer or vehicle</source>
        <translation>Клиент или автомобиль</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Export Table</source>
        <translation>Экспорт таблицы</translation>
    </message>
    <message>
        <source>Export Table as &amp;CSV</source>
        <translation>Экспорт таблицы в &amp;CSV</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Завершена</translation>
    </message>
    <message>
        <source>Injector test report</source>
        <translation>Отчёт о проверке форсунок</translation>
    </message>
    <message>
        <source>Injectors</source>
        <translation>Форсунок</translation>
    </message>
    <message>
        <source>Injectors of the selected job</source>
        <translation>Форсунки выбранной работы</translation>
    </message>
    <message>
        <source>Job History</source>
        <translation>История работ</translation>
    </message>
    <message>
        <source>Jobs</source>
        <translation>Работы</translation>
    </message>
    <message>
        <source>Jobs %1 to %2 of %3</source>
        <translation>Работы с %1 по %2 из %3</translation>
    </message>
    <message>
        <source>Link Before and After</source>
        <translation>Связать «до» и «после»</translation>
    </message>
    <message>
        <source>Mark the job of %1 as before cleaning and the job of %2 as after cleaning?</source>
        <translation>Отметить работу от %1 как «до очистки», а работу от %2 как «после очистки»?</translation>
    </message>
    <message>
        <source>Ne&amp;xt Page</source>
        <translation>С&amp;ледующая страница</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Нет результатов</translation>
    </message>
    <message>
        <source>Outside tolerance</source>
        <translation>Вне допуска</translation>
    </message>
    <message>
        <source>P&amp;rint</source>
        <translation>&amp;Печать</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>Файлы PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Отчёт</translation>
    </message>
    <message>
        <source>Report Saved</source>
        <translation>Отчёт сохранён</translation>
    </message>
    <message>
        <source>Save P&amp;DF</source>
        <translation>Сохранить P&amp;DF</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Сохранить PDF</translation>
    </message>
    <message>
        <source>Search by customer or vehicle</source>
        <translation>Поиск по клиенту или автомобилю</translation>
    </message>
    <message>
        <source>Search by injector name</source>
        <translation>Поиск по названию форсунки</translation>
    </message>
    <message>
        <source>Search by the date tested</source>
        <translation>Поиск по дате проверки</translation>
    </message>
    <message>
        <source>Search by verdict</source>
        <translation>Поиск по итогу</translation>
    </message>
    <message>
        <source>Search by workshop</source>
        <translation>Поиск по мастерской</translation>
    </message>
    <message>
        <source>Select two jobs: the older is marked before cleaning, the newer after cleaning</source>
        <translation>Выберите две работы: более ранняя отмечается как «до очистки», более поздняя — как «после очистки»</translation>
    </message>
    <message>
        <source>Show the selected injector's values across the jobs of its vehicle</source>
        <translation>Показать значения выбранной форсунки во всех работах её автомобиля</translation>
    </message>
    <message>
        <source>Table Saved</source>
        <translation>Таблица сохранена</translation>
    </message>
    <message>
        <source>Tested</source>
        <translation>Проверено</translation>
    </message>
    <message>
        <source>Tested from</source>
        <translation>Проверено с</translation>
    </message>
    <message>
        <source>Tested until</source>
        <translation>Проверено до</translation>
    </message>
    <message>
        <source>The job could not be read: %1</source>
        <translation>Не удалось прочитать работу: %1</translation>
    </message>
    <message>
        <source>The job database could not be opened: %1</source>
        <translation>Не удалось открыть базу работ: %1</translation>
    </message>
    <message>
        <source>The job history could not be searched: %1</source>
        <translation>Не удалось выполнить поиск в истории работ: %1</translation>
    </message>
    <message>
        <source>The jobs could not be linked: %1</source>
        <translation>Не удалось связать работы: %1</translation>
    </message>
    <message>
        <source>The report could not be printed.</source>
        <translation>Не удалось напечатать отчёт.</translation>
    </message>
    <message>
        <source>The report could not be saved: %1</source>
        <translation>Не удалось сохранить отчёт: %1</translation>
    </message>
    <message>
        <source>The report was saved as %1.</source>
        <translation>Отчёт сохранён в файл %1.</translation>
    </message>
    <message>
        <source>The table could not be saved: %1</source>
        <translation>Не удалось сохранить таблицу: %1</translation>
    </message>
    <message>
        <source>The table was saved as %1.</source>
        <translation>Таблица сохранена в файл %1.</translation>
    </message>
    <message>
        <source>Tr&amp;end</source>
        <translation>&amp;Тренд</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Итог</translation>
    </message>
    <message>
        <source>Workshop</source>
        <translation>Мастерская</translation>
    </message>
    <message>
        <source>u&amp;ntil:</source>
        <translation>п&amp;о:</translation>
    </message>
</context>
<context>
    <name>ReportWindow</name>
    <message numerus="yes">
        <source>%n injector(s) of this window could not be saved. Close the window and lose them?</source>
        <translation>
            <numerusform>Не удалось сохранить %n форсунку этого окна. Закрыть окно и потерять её?</numerusform>
            <numerusform>Не удалось сохранить %n форсунки этого окна. Закрыть окно и потерять их?</numerusform>
            <numerusform>Не удалось сохранить %n форсунок этого окна. Закрыть окно и потерять их?</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Finish Job</source>
        <translation>Заве&amp;ршить работу</translation>
    </message>
    <message>
        <source>Finish Job</source>
        <translation>Завершить работу</translation>
    </message>
    <message numerus="yes">
        <source>Finish this job? Its %n injector(s) are kept in the job history, where the job can be opened, printed and exported again. An empty job starts.</source>
        <translation>
            <numerusform>Завершить эту работу? Её %n форсунка сохранится в истории работ, где работу можно снова открыть, напечатать и экспортировать. Начнётся пустая работа.</numerusform>
            <numerusform>Завершить эту работу? Её %n форсунки сохранятся в истории работ, где работу можно снова открыть, напечатать и экспортировать. Начнётся пустая работа.</numerusform>
            <numerusform>Завершить эту работу? Её %n форсунок сохранятся в истории работ, где работу можно снова открыть, напечатать и экспортировать. Начнётся пустая работа.</numerusform>
        </translation>
    </message>
    <message>
        <source>Injectors added in this window cannot be saved.</source>
        <translation>Форсунки, добавленные в этом окне, не могут быть сохранены.</translation>
    </message>
    <message>
        <source>It stays in this window, marked as not saved, and is saved with the next change.</source>
        <translation>Она остаётся в этом окне с пометкой «не сохранено» и будет сохранена при следующем изменении.</translation>
    </message>
    <message>
        <source>It stays in this window, marked as not saved, until the window is closed.</source>
        <translation>Она остаётся в этом окне с пометкой «не сохранено», пока окно не будет закрыто.</translation>
    </message>
    <message>
        <source>Job &amp;History...</source>
        <translation>Ист&amp;ория работ...</translation>
    </message>
    <message>
        <source>Job Database</source>
        <translation>База работ</translation>
    </message>
    <message>
        <source>Keep this job in the job history and start an empty one; the workshop name is kept</source>
        <translation>Сохранить эту работу в истории и начать пустую; название мастерской сохранится</translation>
    </message>
    <message>
        <source>Not Saved</source>
        <translation>Не сохранено</translation>
    </message>
    <message>
        <source>Not saved</source>
        <translation>Не сохранено</translation>
    </message>
    <message>
        <source>The current job could not be read from the job database: %1</source>
        <translation>Не удалось прочитать текущую работу из базы работ: %1</translation>
    </message>
    <message>
        <source>The file was left where it is: %1</source>
        <translation>Файл оставлен на месте: %1</translation>
    </message>
    <message>
        <source>The injector could not be removed: %1</source>
        <translation>Не удалось удалить форсунку: %1</translation>
    </message>
    <message>
        <source>The injector could not be renamed: %1</source>
        <translation>Не удалось переименовать форсунку: %1</translation>
    </message>
    <message>
        <source>The injector could not be replaced: %1</source>
        <translation>Не удалось заменить форсунку: %1</translation>
    </message>
    <message>
        <source>The injector could not be saved in the job database: %1</source>
        <translation>Не удалось сохранить форсунку в базе работ: %1</translation>
    </message>
    <message>
        <source>The job could not be finished: %1</source>
        <translation>Не удалось завершить работу: %1</translation>
    </message>
    <message>
        <source>The job could not be saved: %1</source>
        <translation>Не удалось сохранить работу: %1</translation>
    </message>
    <message>
        <source>The job database could not be opened (%1): %2</source>
        <translation>Не удалось открыть базу работ (%1): %2</translation>
    </message>
    <message>
        <source>The job database could not be read (%1), so a new one was started. The old file was kept as %2.</source>
        <translation>Не удалось прочитать базу работ (%1), поэтому начата новая. Старый файл сохранён под именем %2.</translation>
    </message>
    <message>
        <source>The job database was written by a newer version of this program, so this version leaves it as it is: %1</source>
        <translation>База работ записана более новой версией программы, поэтому эта версия оставляет её без изменений: %1</translation>
    </message>
    <message>
        <source>the job database could not be opened</source>
        <translation>не удалось открыть базу работ</translation>
    </message>
</context>
<context>
    <name>TrendWindow</name>
    <message>
        <source>%1 in the jobs of %2</source>
        <translation>%1 в работах: %2</translation>
    </message>
    <message>
        <source>&amp;Value:</source>
        <translation>&amp;Значение:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Injector Trend</source>
        <translation>Тренд форсунки</translation>
    </message>
    <message>
        <source>Tested</source>
        <translation>Проверено</translation>
    </message>
    <message>
        <source>The trend could not be read from the job database: %1</source>
        <translation>Не удалось прочитать тренд из базы работ: %1</translation>
    </message>
    <message>
        <source>The value in each job</source>
        <translation>Значение в каждой работе</translation>
    </message>
    <message>
        <source>The value over time</source>
        <translation>Значение во времени</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>Value shown</source>
        <translation>Показываемое значение</translation>
    </message>
</context>
</TS>
