<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="et_EE">
<context>
    <name>AheWindow</name>
    <message>
        <source>AHE</source>
        <translation>AHE</translation>
    </message>
    <message>
        <source>Current (A)</source>
        <translation>Vool (A)</translation>
    </message>
    <message>
        <source>Length (s)</source>
        <translation>Kestus (s)</translation>
    </message>
    <message>
        <source>Slope (%)</source>
        <translation>Kalle (%)</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Lähtesta</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Käivita</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>STOPP</translation>
    </message>
</context>
<context>
    <name>CycleTestWindow</name>
    <message>
        <source>Cycle Test</source>
        <translation>Tsüklitest</translation>
    </message>
    <message>
        <source>Boost Current (A)</source>
        <translation>Forsseerimisvool (A)</translation>
    </message>
    <message>
        <source>Hold Current (A)</source>
        <translation>Hoidevool (A)</translation>
    </message>
    <message>
        <source>Length (μs)</source>
        <translation>Kestus (μs)</translation>
    </message>
    <message>
        <source>Pulse Count</source>
        <translation>Impulsside arv</translation>
    </message>
    <message>
        <source>Pulses Per Minute</source>
        <translation>Impulssi minutis</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Lähtesta</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Käivita</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>STOPP</translation>
    </message>
</context>
</TS>
