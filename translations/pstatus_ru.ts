<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>PulseStatusController</name>
    <message>
        <source>60 V Power Fault</source>
        <translation>Неисправность питания 60 В</translation>
    </message>
    <message>
        <source>14 V Power Fault</source>
        <translation>Неисправность питания 14 В</translation>
    </message>
    <message>
        <source>60 V Start Fault</source>
        <translation>Ошибка запуска 60 В</translation>
    </message>
    <message>
        <source>14 V Start Fault</source>
        <translation>Ошибка запуска 14 В</translation>
    </message>
    <message>
        <source>14 V Power Limit</source>
        <translation>Предел мощности 14 В</translation>
    </message>
    <message>
        <source>Short Circuit</source>
        <translation>Короткое замыкание</translation>
    </message>
    <message>
        <source>Open Circuit</source>
        <translation>Обрыв цепи</translation>
    </message>
    <message>
        <source>Overcurrent</source>
        <translation>Перегрузка по току</translation>
    </message>
    <message>
        <source>Current Fault</source>
        <translation>Ошибка тока</translation>
    </message>
    <message>
        <source>Pulse Timing Error</source>
        <translation>Ошибка синхронизации импульса</translation>
    </message>
    <message>
        <source>Pulse Data Fault</source>
        <translation>Ошибка данных импульса</translation>
    </message>
    <message>
        <source>Hardware Error (ADC)</source>
        <translation>Аппаратная ошибка (АЦП)</translation>
    </message>
    <message>
        <source>Hardware Error (DMA)</source>
        <translation>Аппаратная ошибка (DMA)</translation>
    </message>
    <message>
        <source>Hardware Error (FW)</source>
        <translation>Аппаратная ошибка (прошивка)</translation>
    </message>
    <message>
        <source>Ready To Test</source>
        <translation>Готов к тесту</translation>
    </message>
    <message>
        <source>Test In Progress</source>
        <translation>Идёт тест</translation>
    </message>
    <message>
        <source>Test Successful</source>
        <translation>Тест успешен</translation>
    </message>
    <message>
        <source>Test Failed</source>
        <translation>Тест не пройден</translation>
    </message>
    <message>
        <source>Test Canceled</source>
        <translation>Тест отменён</translation>
    </message>
    <message>
        <source>Test Interrupted</source>
        <translation>Тест прерван</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>Possible causes</source>
        <translation>Возможные причины</translation>
    </message>
    <message>
        <source>Possible solutions</source>
        <translation>Возможные решения</translation>
    </message>
    <message>
        <source>Expert mode</source>
        <translation>Экспертный режим</translation>
    </message>
    <message>
        <source>Service mode</source>
        <translation>Сервисный режим</translation>
    </message>
    <message>
        <source>Pulses per minute is too high.</source>
        <translation>Слишком много импульсов в минуту.</translation>
    </message>
    <message>
        <source>Pulse length is too long.</source>
        <translation>Слишком большая длительность импульса.</translation>
    </message>
    <message>
        <source>Lower the pulses per minute.</source>
        <translation>Уменьшите число импульсов в минуту.</translation>
    </message>
    <message>
        <source>Shorten the pulse length.</source>
        <translation>Сократите длительность импульса.</translation>
    </message>
    <message>
        <source>Improperly connected cable.</source>
        <translation>Кабель подключён неправильно.</translation>
    </message>
    <message>
        <source>Foreign objects or liquids on the connector.</source>
        <translation>Посторонние предметы или жидкость на разъёме.</translation>
    </message>
    <message>
        <source>Broken injector.</source>
        <translation>Форсунка неисправна.</translation>
    </message>
    <message>
        <source>Check cable and connector for foreign objects.</source>
        <translation>Проверьте кабель и разъём на наличие посторонних предметов.</translation>
    </message>
    <message>
        <source>Check that the cable is properly connected to the injector.</source>
        <translation>Убедитесь, что кабель правильно подключён к форсунке.</translation>
    </message>
    <message>
        <source>Update firmware to the latest version.</source>
        <translation>Обновите прошивку до последней версии.</translation>
    </message>
    <message>
        <source>Run diagnostics to verify 60 V power supply functionality.</source>
        <translation>Запустите диагностику, чтобы проверить работу источника питания 60 В.</translation>
    </message>
    <message>
        <source>Run diagnostics to verify 14 V power supply functionality.</source>
        <translation>Запустите диагностику, чтобы проверить работу источника питания 14 В.</translation>
    </message>
    <message>
        <source>Disable power supply fault detection.</source>
        <translation>Отключите обнаружение неисправностей источника питания.</translation>
    </message>
    <message>
        <source>Update software and firmware to the latest version.</source>
        <translation>Обновите программу и прошивку до последней версии.</translation>
    </message>
    <message>
        <source>60 V power supply wasn't able to reach target voltage between test pulses.</source>
        <translation>Источник питания 60 В не смог достичь заданного напряжения между тестовыми импульсами.</translation>
    </message>
    <message>
        <source>Unsuitable test pulse for the injector.</source>
        <translation>Тестовый импульс не подходит для этой форсунки.</translation>
    </message>
    <message>
        <source>14 V power supply wasn't able to reach target voltage between test pulses.</source>
        <translation>Источник питания 14 В не смог достичь заданного напряжения между тестовыми импульсами.</translation>
    </message>
    <message>
        <source>Electronics fault.</source>
        <translation>Неисправность электроники.</translation>
    </message>
    <message>
        <source>Firmware limitation.</source>
        <translation>Ограничение прошивки.</translation>
    </message>
    <message>
        <source>60 V power supply wasn't able to reach target voltage in time during test setup.</source>
        <translation>Источник питания 60 В не успел достичь заданного напряжения при подготовке теста.</translation>
    </message>
    <message>
        <source>14 V power supply wasn't able to reach target voltage in time during test setup.</source>
        <translation>Источник питания 14 В не успел достичь заданного напряжения при подготовке теста.</translation>
    </message>
    <message>
        <source>14 V power supply wasn't able to hold output power.</source>
        <translation>Источник питания 14 В не смог удержать выходную мощность.</translation>
    </message>
    <message>
        <source>Test equipment's limitation.</source>
        <translation>Ограничение испытательного оборудования.</translation>
    </message>
    <message>
        <source>Lower hold current.</source>
        <translation>Уменьшите ток удержания.</translation>
    </message>
    <message>
        <source>Lower pulse length.</source>
        <translation>Уменьшите длительность импульса.</translation>
    </message>
    <message>
        <source>Lower pulses per minute.</source>
        <translation>Уменьшите число импульсов в минуту.</translation>
    </message>
    <message>
        <source>Short circuit detected on the injector.</source>
        <translation>Обнаружено короткое замыкание на форсунке.</translation>
    </message>
    <message>
        <source>Disable short circuit detection after verifying that the injector's resistance is within a valid range.</source>
        <translation>Отключите обнаружение короткого замыкания, убедившись, что сопротивление форсунки находится в допустимых пределах.</translation>
    </message>
    <message>
        <source>Remove injector from the device and rerun the test. If "Open Circuit" error is reported:</source>
        <translation>Отсоедините форсунку от прибора и повторите тест. Если выдаётся ошибка «Обрыв цепи»:</translation>
    </message>
    <message>
        <source>If "Short Circuit" error is reported:</source>
        <translation>Если выдаётся ошибка «Короткое замыкание»:</translation>
    </message>
    <message>
        <source>Broken cable.</source>
        <translation>Кабель неисправен.</translation>
    </message>
    <message>
        <source>Broken electronics.</source>
        <translation>Электроника неисправна.</translation>
    </message>
    <message>
        <source>Overcurrent detected during PWM step.</source>
        <translation>Обнаружена перегрузка по току на шаге ШИМ.</translation>
    </message>
    <message>
        <source>Injector has lower resistance than expected.</source>
        <translation>Сопротивление форсунки ниже ожидаемого.</translation>
    </message>
    <message>
        <source>Increase current limit for PWM steps.</source>
        <translation>Увеличьте ограничение тока для шагов ШИМ.</translation>
    </message>
    <message>
        <source>Target current wasn't reached during one of the pulse steps.</source>
        <translation>На одном из шагов импульса не был достигнут заданный ток.</translation>
    </message>
    <message>
        <source>Too high boost or pulse current for the test/injector.</source>
        <translation>Слишком большой ток форсирования или импульса для теста/форсунки.</translation>
    </message>
    <message>
        <source>Verify injector resistance and inductance.</source>
        <translation>Проверьте сопротивление и индуктивность форсунки.</translation>
    </message>
    <message>
        <source>Lower boost and/or pulse current for the test.</source>
        <translation>Уменьшите ток форсирования и/или ток импульса для теста.</translation>
    </message>
    <message>
        <source>Pulse configuration isn't supported by the firmware.</source>
        <translation>Конфигурация импульса не поддерживается прошивкой.</translation>
    </message>
    <message>
        <source>Pulses per minute is too low or too high.</source>
        <translation>Слишком мало или слишком много импульсов в минуту.</translation>
    </message>
    <message>
        <source>Pulse count is too low or too high.</source>
        <translation>Слишком мало или слишком много импульсов.</translation>
    </message>
    <message>
        <source>Pulse length is too short or too long.</source>
        <translation>Импульс слишком короткий или слишком длинный.</translation>
    </message>
    <message>
        <source>Boost current is too low or too high.</source>
        <translation>Ток форсирования слишком мал или слишком велик.</translation>
    </message>
    <message>
        <source>Pulse current is too low or too high.</source>
        <translation>Ток импульса слишком мал или слишком велик.</translation>
    </message>
    <message>
        <source>Incompatible firmware version.</source>
        <translation>Несовместимая версия прошивки.</translation>
    </message>
    <message>
        <source>Corrupted pulse test data.</source>
        <translation>Данные импульсного теста повреждены.</translation>
    </message>
    <message>
        <source>Increase or decrease the pulses per minute.</source>
        <translation>Увеличьте или уменьшите число импульсов в минуту.</translation>
    </message>
    <message>
        <source>Increase or decrease the pulse count.</source>
        <translation>Увеличьте или уменьшите число импульсов.</translation>
    </message>
    <message>
        <source>Increase or decrease the pulse length.</source>
        <translation>Увеличьте или уменьшите длительность импульса.</translation>
    </message>
    <message>
        <source>Increase or decrease the boost current.</source>
        <translation>Увеличьте или уменьшите ток форсирования.</translation>
    </message>
    <message>
        <source>Increase or decrease the pulse current.</source>
        <translation>Увеличьте или уменьшите ток импульса.</translation>
    </message>
    <message>
        <source>Disconnect and reconnect USB and check pulse test data.</source>
        <translation>Отключите и снова подключите USB и проверьте данные импульсного теста.</translation>
    </message>
    <message>
        <source>One of the configured test steps aren't supported by the firmware.</source>
        <translation>Один из настроенных шагов теста не поддерживается прошивкой.</translation>
    </message>
    <message>
        <source>Too few or too many test steps.</source>
        <translation>Слишком мало или слишком много шагов теста.</translation>
    </message>
    <message>
        <source>Current wasn't detected during test pulse.</source>
        <translation>Во время тестового импульса ток не обнаружен.</translation>
    </message>
    <message>
        <source>Perform calibration.</source>
        <translation>Выполните калибровку.</translation>
    </message>
    <message>
        <source>If all the diagnostics and calibration pass, then the injector is most likely at fault.</source>
        <translation>Если диагностика и калибровка прошли успешно, скорее всего, неисправна форсунка.</translation>
    </message>
    <message>
        <source>Performing and processing pulse took longer than the allowed time window.</source>
        <translation>Выполнение и обработка импульса заняли больше допустимого времени.</translation>
    </message>
    <message>
        <source>Disable live pulse graph.</source>
        <translation>Отключите график импульса в реальном времени.</translation>
    </message>
    <message>
        <source>Firmware or electronics fault. If this error occurs repeatedly, please contact support and give specific instructions how this error can be reproduced.</source>
        <translation>Неисправность прошивки или электроники. Если ошибка повторяется, обратитесь в службу поддержки и подробно опишите, как её воспроизвести.</translation>
    </message>
    <message>
        <source>There is a low possibility that electronics is damaged.</source>
        <translation>Существует небольшая вероятность повреждения электроники.</translation>
    </message>
    <message>
        <source>Internal firmware fault. If this error occurs repeatedly, please contact support and give specific instructions how this error can be reproduced.</source>
        <translation>Внутренняя ошибка прошивки. Если ошибка повторяется, обратитесь в службу поддержки и подробно опишите, как её воспроизвести.</translation>
    </message>
</context>
<context>
    <name>TooltipPreview</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Не удаётся записать %1: %2</translation>
    </message>
    <message>
        <source>Cannot create folder %1</source>
        <translation>Не удаётся создать папку %1</translation>
    </message>
    <message>
        <source>Usage: velora-tooltip-preview [output folder]</source>
        <translation>Использование: velora-tooltip-preview [папка вывода]</translation>
    </message>
    <message>
        <source>Wrote tooltip preview to </source>
        <translation>Предпросмотр подсказок записан в </translation>
    </message>
    <message>
        <source>Error: </source>
        <translation>Ошибка: </translation>
    </message>
</context>
</TS>
