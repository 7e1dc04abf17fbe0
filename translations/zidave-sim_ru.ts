<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>sim</name>
    <message>
        <source>Usage: zidave-sim [OPTIONS]
Serves the archives of a voltage monitor on a pseudo-terminal and prints its path.

  --address N        device address to answer, 1..255 (default 1)
  --bus-address N    one more device on the same line at address N (may be repeated)
  --scenario NAME    demo (default), empty or full
  --echo             the line echoes the two request bytes before the reply
  --baud N           pace the reply at N baud (default: as fast as the line takes it)
  --parity-bit       a frame of 11 bits instead of 10 for the pacing
  --fault NAME       silent, short, long, overlong, gap, noise, hangup or stale
  --gap-ms N         pause of the gap fault, in milliseconds (default 1000)
  --link PATH        also make PATH a symbolic link to the pseudo-terminal
  --log FILE         write every request received to FILE, in hex, one a line
  --help             this text
  --version          the version of zidave-sim
</source>
        <translation>Использование: zidave-sim [ПАРАМЕТРЫ]
Отдаёт архивы монитора напряжения на псевдотерминале и печатает его путь.

  --address N        адрес, на который отвечать, 1..255 (по умолчанию 1)
  --bus-address N    ещё одно устройство на той же линии с адресом N (можно
                     повторять)
  --scenario ИМЯ     demo (по умолчанию), empty или full
  --echo             линия повторяет два байта запроса перед ответом
  --baud N           темп ответа N бод (по умолчанию: как быстро примет линия)
  --parity-bit       кадр 11 бит вместо 10 для темпа
  --fault ИМЯ        silent, short, long, overlong, gap, noise, hangup или stale
  --gap-ms N         пауза неисправности gap, в миллисекундах (по умолчанию 1000)
  --link ПУТЬ        сделать ещё ПУТЬ символической ссылкой на псевдотерминал
  --log ФАЙЛ         писать каждый принятый запрос в ФАЙЛ, в hex, по одному в строке
  --help             этот текст
  --version          версия zidave-sim
</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1: нужно значение</translation>
    </message>
    <message>
        <source>unknown argument %1</source>
        <translation>неизвестный аргумент %1</translation>
    </message>
    <message>
        <source>bad argument %1 %2</source>
        <translation>неверный аргумент %1 %2</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>неизвестный параметр %1</translation>
    </message>
    <message>
        <source>unknown option %1; did you mean %2?</source>
        <translation>неизвестный параметр %1; может быть, %2?</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>не могу записать %1</translation>
    </message>
    <message>
        <source>cannot link %1</source>
        <translation>не могу создать ссылку %1</translation>
    </message>
    <message>
        <source>already started</source>
        <translation>уже запущено</translation>
    </message>
    <message>
        <source>cannot open a pseudo-terminal</source>
        <translation>не могу открыть псевдотерминал</translation>
    </message>
    <message>
        <source>cannot prepare the pseudo-terminal</source>
        <translation>не могу подготовить псевдотерминал</translation>
    </message>
    <message>
        <source>cannot set the pseudo-terminal to raw mode</source>
        <translation>не могу перевести псевдотерминал в сырой режим</translation>
    </message>
    <message>
        <source>cannot open %1</source>
        <translation>не могу открыть %1</translation>
    </message>
    <message>
        <source>cannot set %1 to raw mode</source>
        <translation>не могу перевести %1 в сырой режим</translation>
    </message>
    <message>
        <source>cannot create a pipe</source>
        <translation>не могу создать канал</translation>
    </message>
</context>
</TS>
