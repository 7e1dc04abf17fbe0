<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>cli</name>
    <message numerus="yes">
        <source>removed the %n file(s) already written</source>
        <translation>
            <numerusform>removed the %n file already written</numerusform>
            <numerusform>removed the %n files already written</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>scan stopped at address %1; %n device(s) found</source>
        <translation>
            <numerusform>scan stopped at address %1; %n device found</numerusform>
            <numerusform>scan stopped at address %1; %n devices found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s) answered on %1</source>
        <translation>
            <numerusform>%n device answered on %1</numerusform>
            <numerusform>%n devices answered on %1</numerusform>
        </translation>
    </message>
</context>
</TS>
