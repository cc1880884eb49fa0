<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>GraphWidget</name>
    <message>
        <source>Injector Current</source>
        <translation>Ток форсунки</translation>
    </message>
    <message>
        <source>Injector Voltage</source>
        <translation>Напряжение форсунки</translation>
    </message>
    <message>
        <source>Battery Voltage</source>
        <translation>Напряжение АКБ</translation>
    </message>
    <message>
        <source>Injector Resistance</source>
        <translation>Сопротивление форсунки</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Ток</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>Напряжение</translation>
    </message>
    <message>
        <source>Resistance</source>
        <translation>Сопротивление</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Data not available</source>
        <translation>Нет данных</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Not Detected</source>
        <translation>Не обнаружена</translation>
    </message>
    <message>
        <source>Short Circuit</source>
        <translation>Короткое замыкание</translation>
    </message>
    <message>
        <source>Coil</source>
        <translation>Катушка</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Injector Type</source>
        <translation>Тип форсунки</translation>
    </message>
    <message>
        <source>Resistance</source>
        <translation>Сопротивление</translation>
    </message>
    <message>
        <source>Inductance</source>
        <translation>Индуктивность</translation>
    </message>
    <message>
        <source>Opening Current</source>
        <translation>Ток открытия</translation>
    </message>
    <message>
        <source>Opening Time</source>
        <translation>Время открытия</translation>
    </message>
    <message>
        <source>No Data</source>
        <translation>Нет данных</translation>
    </message>
    <message>
        <source>No data available to save.</source>
        <translation>Нет данных для сохранения.</translation>
    </message>
    <message>
        <source>Save Raw Data</source>
        <translation>Сохранить исходные данные</translation>
    </message>
    <message>
        <source>JSON Files (*.json)</source>
        <translation>Файлы JSON (*.json)</translation>
    </message>
    <message>
        <source>Failed to save file</source>
        <translation>Не удалось сохранить файл</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>The data was saved as %1.</source>
        <translation>Данные сохранены в файл %1.</translation>
    </message>
    <message>
        <source>Save Graph</source>
        <translation>Сохранить график</translation>
    </message>
    <message>
        <source>PNG Files (*.png);;JPEG Files (*.jpg)</source>
        <translation>Файлы PNG (*.png);;Файлы JPEG (*.jpg)</translation>
    </message>
    <message>
        <source>Failed to save image</source>
        <translation>Не удалось сохранить изображение</translation>
    </message>
    <message>
        <source>Image saved successfully.</source>
        <translation>Изображение сохранено.</translation>
    </message>
    <message>
        <source>No Screen</source>
        <translation>Нет изображения экрана</translation>
    </message>
    <message>
        <source>No screen frame available to save.</source>
        <translation>Нет изображения экрана для сохранения.</translation>
    </message>
    <message>
        <source>Save Screen</source>
        <translation>Сохранить экран</translation>
    </message>
</context>
</TS>
