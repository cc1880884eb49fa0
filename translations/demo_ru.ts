<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="ru_RU">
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
