<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="ru_RU">
<context>
    <name>CommandLine</name>
    <message>
        <source>--demo-seed needs a number.</source>
        <translation>--demo-seed требует число.</translation>
    </message>
    <message>
        <source>The option %1 needs a value.</source>
        <translation>Параметру %1 нужно значение.</translation>
    </message>
    <message>
        <source>Unknown option: %1</source>
        <translation>Неизвестный параметр: %1</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>Неожиданный аргумент: %1</translation>
    </message>
    <message>
        <source>Usage: %1 [--demo] [--demo-seed N] [Qt options]</source>
        <translation>Использование: %1 [--demo] [--demo-seed N] [параметры Qt]</translation>
    </message>
    <message>
        <source>The desktop companion of the Velora II fuel injector tester.</source>
        <translation>Программа для тестера топливных форсунок Velora II.</translation>
    </message>
    <message>
        <source>  --demo          run against the built-in demo instrument</source>
        <translation>  --demo          работать со встроенным демонстрационным прибором</translation>
    </message>
    <message>
        <source>  --demo-seed N   run the demo instrument with the seed N (0 to 4294967295)</source>
        <translation>  --demo-seed N   демонстрационный прибор с начальным числом N (от 0 до 4294967295)</translation>
    </message>
    <message>
        <source>  --help          print this help and exit</source>
        <translation>  --help          показать эту справку и выйти</translation>
    </message>
    <message>
        <source>  --version       print the version and exit</source>
        <translation>  --version       показать версию и выйти</translation>
    </message>
    <message>
        <source>Qt's own options such as -platform and -style are passed to Qt. See velora-ii(1).</source>
        <translation>Собственные параметры Qt, например -platform и -style, передаются Qt. См. velora-ii(1).</translation>
    </message>
</context>
<context>
    <name>DemoMenu</name>
    <message>
        <source>%1 (demo instrument)</source>
        <translation>%1 (демо-прибор)</translation>
    </message>
    <message>
        <source>Demo</source>
        <translation>Демо</translation>
    </message>
    <message>
        <source>Pull the Cable (reconnects after 3 s)</source>
        <translation>Отключить кабель (подключится снова через 3 с)</translation>
    </message>
    <message>
        <source>Fault in the Next Test</source>
        <translation>Неисправность в следующем тесте</translation>
    </message>
    <message>
        <source>Next Injector Reads Out of Line</source>
        <translation>Следующая форсунка покажет отклонение</translation>
    </message>
    <message>
        <source>Answer the Next Request Slowly</source>
        <translation>Ответить на следующий запрос с задержкой</translation>
    </message>
    <message>
        <source>Do Not Answer the Next Request</source>
        <translation>Не отвечать на следующий запрос</translation>
    </message>
    <message>
        <source>Connected to the Outputs</source>
        <translation>Подключено к выходам</translation>
    </message>
    <message>
        <source>Injector</source>
        <translation>Форсунка</translation>
    </message>
    <message>
        <source>Nothing (open outputs)</source>
        <translation>Ничего (выходы разомкнуты)</translation>
    </message>
    <message>
        <source>Shunt (short circuit)</source>
        <translation>Шунт (короткое замыкание)</translation>
    </message>
    <message>
        <source>%1 Ω Resistor</source>
        <translation>Резистор %1 Ом</translation>
    </message>
    <message>
        <source>Press and Hold a Button</source>
        <translation>Нажать и удерживать кнопку</translation>
    </message>
    <message>
        <source>Up Button</source>
        <translation>Кнопка «Вверх»</translation>
    </message>
    <message>
        <source>Down Button</source>
        <translation>Кнопка «Вниз»</translation>
    </message>
    <message>
        <source>Left Button</source>
        <translation>Кнопка «Влево»</translation>
    </message>
    <message>
        <source>Right Button</source>
        <translation>Кнопка «Вправо»</translation>
    </message>
    <message>
        <source>Start Button</source>
        <translation>Кнопка «Старт»</translation>
    </message>
    <message>
        <source>Diagnostics Read Out of Line</source>
        <translation>Диагностика покажет отклонения</translation>
    </message>
</context>
<context>
    <name>DemoWorker</name>
    <message>
        <source>--demo-seed needs a whole number from 0 to 4294967295, not "%1".</source>
        <translation>Для --demo-seed нужно целое число от 0 до 4294967295, а не «%1».</translation>
    </message>
</context>
</TS>
