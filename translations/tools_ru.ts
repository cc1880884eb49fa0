<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AheWindow</name>
    <message>
        <source>AHE</source>
        <translation>AHE</translation>
    </message>
    <message>
        <source>Current (A)</source>
        <translation>Ток (А)</translation>
    </message>
    <message>
        <source>Length (s)</source>
        <translation>Длительность (с)</translation>
    </message>
    <message>
        <source>Slope (%)</source>
        <translation>Наклон (%)</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Пуск</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>СТОП</translation>
    </message>
</context>
<context>
    <name>CycleTestWindow</name>
    <message>
        <source>Cycle Test</source>
        <translation>Циклический тест</translation>
    </message>
    <message>
        <source>Boost Current (A)</source>
        <translation>Ток форсирования (А)</translation>
    </message>
    <message>
        <source>Hold Current (A)</source>
        <translation>Ток удержания (А)</translation>
    </message>
    <message>
        <source>Length (μs)</source>
        <translation>Длительность (мкс)</translation>
    </message>
    <message>
        <source>Pulse Count</source>
        <translation>Число импульсов</translation>
    </message>
    <message>
        <source>Pulses Per Minute</source>
        <translation>Импульсов в минуту</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Пуск</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>СТОП</translation>
    </message>
</context>
</TS>
