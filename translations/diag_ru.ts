<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>BaseButtonTest</name>
    <message>
        <source>Timeout — test failed.</source>
        <translation>Время истекло — тест не пройден.</translation>
    </message>
    <message>
        <source>Button test passed!</source>
        <translation>Тест кнопки пройден!</translation>
    </message>
    <message>
        <source>Ensure the %1 button is NOT pressed (released).</source>
        <translation>Убедитесь, что кнопка %1 НЕ нажата (отпущена).</translation>
    </message>
    <message>
        <source>Press and quickly release the %1 button once.</source>
        <translation>Один раз нажмите и быстро отпустите кнопку %1.</translation>
    </message>
    <message>
        <source>Press and HOLD the %1 button.</source>
        <translation>Нажмите и УДЕРЖИВАЙТЕ кнопку %1.</translation>
    </message>
    <message>
        <source>Release the %1 button now.</source>
        <translation>Теперь отпустите кнопку %1.</translation>
    </message>
    <message>
        <source>Step %1 of 4</source>
        <translation>Шаг %1 из 4</translation>
    </message>
</context>
<context>
    <name>BasePowerRailTest</name>
    <message>
        <source>Waiting for response...</source>
        <translation>Ожидание ответа...</translation>
    </message>
    <message>
        <source>Timeout — no response from device.</source>
        <translation>Время истекло — устройство не ответило.</translation>
    </message>
</context>
<context>
    <name>BaseResistanceTest</name>
    <message>
        <source>Connect a %1 resistor to the device.</source>
        <translation>Подключите к устройству резистор %1.</translation>
    </message>
    <message>
        <source>Measuring...</source>
        <translation>Измерение...</translation>
    </message>
    <message>
        <source>Timeout — no response from device.</source>
        <translation>Время истекло — устройство не ответило.</translation>
    </message>
    <message>
        <source>Measured: %1 Ω  (target: %2 Ω)</source>
        <translation>Измерено: %1 Ом  (номинал: %2 Ом)</translation>
    </message>
    <message>
        <source>Measured: %1 Ω  (expected: %2 Ω ± %3%)</source>
        <translation>Измерено: %1 Ом  (ожидалось: %2 Ом ± %3%)</translation>
    </message>
</context>
<context>
    <name>BaseScreenTest</name>
    <message>
        <source>Verify that the device screen matches the image above.</source>
        <translation>Убедитесь, что экран устройства совпадает с изображением выше.</translation>
    </message>
    <message>
        <source>Pass</source>
        <translation>Годен</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>Брак</translation>
    </message>
</context>
<context>
    <name>DiagnosticTest</name>
    <message>
        <source>Unnamed Test</source>
        <translation>Тест без названия</translation>
    </message>
    <message>
        <source>Start Button</source>
        <translation>Кнопка «Старт»</translation>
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
        <source>14V Power Supply</source>
        <translation>Питание 14 В</translation>
    </message>
    <message>
        <source>60V Power Supply</source>
        <translation>Питание 60 В</translation>
    </message>
    <message>
        <source>Open Circuit</source>
        <translation>Обрыв цепи</translation>
    </message>
    <message>
        <source>Short Circuit</source>
        <translation>Короткое замыкание</translation>
    </message>
    <message>
        <source>0.05 Ω</source>
        <translation>0.05 Ом</translation>
    </message>
    <message>
        <source>0.1 Ω</source>
        <translation>0.1 Ом</translation>
    </message>
    <message>
        <source>0.5 Ω</source>
        <translation>0.5 Ом</translation>
    </message>
    <message>
        <source>1 Ω</source>
        <translation>1 Ом</translation>
    </message>
    <message>
        <source>4 Ω</source>
        <translation>4 Ом</translation>
    </message>
    <message>
        <source>8 Ω</source>
        <translation>8 Ом</translation>
    </message>
    <message>
        <source>Screen: All Pixels</source>
        <translation>Экран: все пиксели</translation>
    </message>
    <message>
        <source>Screen: No Pixels</source>
        <translation>Экран: все пиксели погашены</translation>
    </message>
    <message>
        <source>Screen: 1st Horizontal Pixels</source>
        <translation>Экран: 1-е горизонтальные пиксели</translation>
    </message>
    <message>
        <source>Screen: 2nd Horizontal Pixels</source>
        <translation>Экран: 2-е горизонтальные пиксели</translation>
    </message>
    <message>
        <source>Screen: 1st Vertical Pixels</source>
        <translation>Экран: 1-е вертикальные пиксели</translation>
    </message>
    <message>
        <source>Screen: 2nd Vertical Pixels</source>
        <translation>Экран: 2-е вертикальные пиксели</translation>
    </message>
    <message>
        <source>USB Connection</source>
        <translation>USB-подключение</translation>
    </message>
</context>
<context>
    <name>DiagnosticWindow</name>
    <message>
        <source>Diagnostics</source>
        <translation>Диагностика</translation>
    </message>
    <message>
        <source>Reset All</source>
        <translation>Сбросить всё</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Старт</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Далее</translation>
    </message>
    <message>
        <source>Diagnostic Summary</source>
        <translation>Итоги диагностики</translation>
    </message>
    <message>
        <source>Passed: %1</source>
        <translation>Пройдено: %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Не пройдено: %1</translation>
    </message>
    <message>
        <source>Warnings: %1</source>
        <translation>Предупреждений: %1</translation>
    </message>
    <message>
        <source>Not run: %1</source>
        <translation>Не выполнено: %1</translation>
    </message>
    <message>
        <source>Total: %1</source>
        <translation>Всего: %1</translation>
    </message>
    <message>
        <source>All tests passed!</source>
        <translation>Все тесты пройдены!</translation>
    </message>
    <message>
        <source>Some tests failed.</source>
        <translation>Некоторые тесты не пройдены.</translation>
    </message>
    <message>
        <source>Tests completed with warnings or skipped tests.</source>
        <translation>Тесты завершены с предупреждениями или пропущенными тестами.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Завершить</translation>
    </message>
</context>
<context>
    <name>OpenCircuitTest</name>
    <message>
        <source>Remove the injector or shunt from the device. The step passes as soon as the outputs read open.</source>
        <translation>Отсоедините форсунку или шунт от устройства. Шаг пройден, как только выходы покажут обрыв.</translation>
    </message>
    <message>
        <source>Waiting for open circuit response...</source>
        <translation>Ожидание ответа об обрыве цепи...</translation>
    </message>
    <message>
        <source>Open circuit detected.</source>
        <translation>Обрыв цепи обнаружен.</translation>
    </message>
    <message>
        <source>Timeout — open circuit not detected.</source>
        <translation>Время истекло — обрыв цепи не обнаружен.</translation>
    </message>
</context>
<context>
    <name>Power14VTest</name>
    <message>
        <source>Testing 14V power rail. Sending measurement command to device.</source>
        <translation>Проверка линии питания 14 В. Отправка команды измерения на устройство.</translation>
    </message>
</context>
<context>
    <name>Power60VTest</name>
    <message>
        <source>Testing 60V power rail. Sending measurement command to device.</source>
        <translation>Проверка линии питания 60 В. Отправка команды измерения на устройство.</translation>
    </message>
</context>
<context>
    <name>ShortCircuitTest</name>
    <message>
        <source>Connect the shunt to the device. The step passes as soon as the outputs read shorted.</source>
        <translation>Подключите шунт к устройству. Шаг пройден, как только выходы покажут замыкание.</translation>
    </message>
    <message>
        <source>Waiting for short circuit response...</source>
        <translation>Ожидание ответа о коротком замыкании...</translation>
    </message>
    <message>
        <source>Short circuit detected.</source>
        <translation>Короткое замыкание обнаружено.</translation>
    </message>
    <message>
        <source>Timeout — short circuit not detected.</source>
        <translation>Время истекло — короткое замыкание не обнаружено.</translation>
    </message>
</context>
<context>
    <name>UsbConnectionTest</name>
    <message>
        <source>USB not connected</source>
        <translation>USB не подключён</translation>
    </message>
    <message>
        <source>Firmware version missing</source>
        <translation>Нет версии прошивки</translation>
    </message>
    <message>
        <source>Hardware revision missing</source>
        <translation>Нет ревизии оборудования</translation>
    </message>
    <message>
        <source>Serial number missing</source>
        <translation>Нет серийного номера</translation>
    </message>
    <message>
        <source>Checking USB connection...</source>
        <translation>Проверка USB-подключения...</translation>
    </message>
    <message>
        <source>Successful</source>
        <translation>Успешно</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Ошибка</translation>
    </message>
</context>
</TS>
