<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>cli</name>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Подробнее: «%1 --help».</translation>
    </message>
    <message>
        <source>no such command %1</source>
        <translation>нет такой команды %1</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>неизвестная команда %1</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 или %2</translation>
    </message>
    <message>
        <source>name a command: %1</source>
        <translation>укажите команду: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an address 1..255 or a range such as 7-9</source>
        <translation>«%1» — не адрес 1..255 и не диапазон вида 7-9</translation>
    </message>
    <message>
        <source>damaged: the settings block takes %1 bytes, the file ends at byte %2</source>
        <translation>повреждён: блок настроек занимает %1 байт, а файл кончается на байте %2</translation>
    </message>
    <message>
        <source>damaged: the count of list %1 is missing, the file ends at byte %2</source>
        <translation>повреждён: нет числа записей списка %1, файл кончается на байте %2</translation>
    </message>
    <message>
        <source>damaged: list %1 promises %2 records, the file ends at byte %3</source>
        <translation>повреждён: в списке %1 обещано %2 записей, а файл кончается на байте %3</translation>
    </message>
    <message>
        <source>missing (%1)</source>
        <translation>его нет (%1)</translation>
    </message>
    <message>
        <source>no permission to read it (%1)</source>
        <translation>нет права его читать (%1)</translation>
    </message>
    <message>
        <source>not an archive: %1</source>
        <translation>это не архив: %1</translation>
    </message>
    <message>
        <source>from standard input</source>
        <translation>со стандартного ввода</translation>
    </message>
    <message>
        <source>cannot read the archive file %1: %2</source>
        <translation>не могу прочитать файл архива %1: %2</translation>
    </message>
    <message>
        <source>name the archive file FILE.qv</source>
        <translation>укажите файл архива ФАЙЛ.qv</translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation>лишний аргумент %1</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>неизвестный параметр %1</translation>
    </message>
    <message>
        <source>%1 is given twice</source>
        <translation>%1 задан дважды</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 не принимает значения</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1: нужно значение</translation>
    </message>
    <message>
        <source>--list %1: expected all or 0..15</source>
        <translation>--list %1: ожидается all или 0..15</translation>
    </message>
    <message>
        <source>csv of all lists is a file per list; give --list N to write one list to standard output</source>
        <translation>csv всех списков — это файл на каждый список; укажите --list N, чтобы вывести один список на стандартный вывод</translation>
    </message>
    <message numerus="yes">
        <source>removed the %n file(s) already written</source>
        <translation>
            <numerusform>удалён %n уже записанный файл</numerusform>
            <numerusform>удалены %n уже записанных файла</numerusform>
            <numerusform>удалены %n уже записанных файлов</numerusform>
        </translation>
    </message>
    <message>
        <source>cannot write to standard output</source>
        <translation>не могу писать на стандартный вывод</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>не могу записать %1: %2</translation>
    </message>
    <message>
        <source>give --list or --kind, not both</source>
        <translation>укажите --list или --kind, но не оба</translation>
    </message>
    <message>
        <source>--list %1: expected 0..15</source>
        <translation>--list %1: ожидается 0..15</translation>
    </message>
    <message>
        <source>--kind %1: expected dips, excursions, excursion-values or daily</source>
        <translation>--kind %1: ожидается dips, excursions, excursion-values или daily</translation>
    </message>
    <message>
        <source>--from is after --to</source>
        <translation>--from позже --to</translation>
    </message>
    <message>
        <source>csv is one table: give --list N</source>
        <translation>csv — это одна таблица: укажите --list N</translation>
    </message>
    <message>
        <source>device</source>
        <translation>устройство</translation>
    </message>
    <message>
        <source>address</source>
        <translation>адрес</translation>
    </message>
    <message>
        <source>reads</source>
        <translation>чтений</translation>
    </message>
    <message>
        <source>first read</source>
        <translation>первое чтение</translation>
    </message>
    <message>
        <source>last read</source>
        <translation>последнее чтение</translation>
    </message>
    <message>
        <source>first event</source>
        <translation>первое событие</translation>
    </message>
    <message>
        <source>last event</source>
        <translation>последнее событие</translation>
    </message>
    <message>
        <source>: not kept in the history: </source>
        <translation>: не сохранено в истории: </translation>
    </message>
    <message>
        <source>%1: kept in %2 as &quot;%3&quot;: %4 new of %5 events, %6 days%7</source>
        <translation>%1: сохранено в %2 как «%3»: новых событий %4 из %5, дней %6%7</translation>
    </message>
    <message>
        <source> (this read was kept before)</source>
        <translation> (это чтение уже было сохранено)</translation>
    </message>
    <message>
        <source>--device NAME is required: the name the monitor is kept under</source>
        <translation>нужен --device ИМЯ: имя, под которым хранится монитор</translation>
    </message>
    <message>
        <source>name the archive files FILE.qv</source>
        <translation>укажите файлы архива ФАЙЛ.qv</translation>
    </message>
    <message>
        <source>--read-at is the moment of one read: give one file</source>
        <translation>--read-at — момент одного чтения: укажите один файл</translation>
    </message>
    <message>
        <source>to standard output</source>
        <translation>на стандартный вывод</translation>
    </message>
    <message>
        <source>it is closed or open for reading only</source>
        <translation>он закрыт или открыт только для чтения</translation>
    </message>
    <message>
        <source>--channel %1: expected 1..4</source>
        <translation>--channel %1: ожидается 1..4</translation>
    </message>
    <message>
        <source>name the channel with --channel 1..4</source>
        <translation>укажите канал: --channel 1..4</translation>
    </message>
    <message>
        <source>--out %1: expected a name ending in .png or .svg</source>
        <translation>--out %1: ожидается имя, оканчивающееся на .png или .svg</translation>
    </message>
    <message>
        <source>name the picture with --out FILE.png or FILE.svg</source>
        <translation>укажите рисунок: --out ФАЙЛ.png или ФАЙЛ.svg</translation>
    </message>
    <message>
        <source>%1 %2: expected %3..%4 pixels</source>
        <translation>%1 %2: ожидается %3..%4 пикселей</translation>
    </message>
    <message>
        <source>%1 %2: expected %3</source>
        <translation>%1 %2: ожидается %3</translation>
    </message>
    <message>
        <source>a device path such as /dev/ttyUSB0, COM1..COM4, tcp://HOST:PORT or rfc2217://HOST:PORT</source>
        <translation>путь устройства вида /dev/ttyUSB0, COM1..COM4, tcp://УЗЕЛ:ПОРТ или rfc2217://УЗЕЛ:ПОРТ</translation>
    </message>
    <message>
        <source>--port %1: %2</source>
        <translation>--port %1: %2</translation>
    </message>
    <message>
        <source>a rate in baud</source>
        <translation>скорость в бодах</translation>
    </message>
    <message>
        <source>none, odd, even, mark or space</source>
        <translation>none, odd, even, mark или space</translation>
    </message>
    <message>
        <source>1, 1.5 or 2</source>
        <translation>1, 1.5 или 2</translation>
    </message>
    <message>
        <source>configuration file %1 does not exist</source>
        <translation>файла настроек %1 нет</translation>
    </message>
    <message>
        <source>cannot read configuration file %1: %2</source>
        <translation>не могу прочитать файл настроек %1: %2</translation>
    </message>
    <message>
        <source>configuration file %1 gives WaitTime 0, a reply timeout that no reply can meet: set WaitTime to 1..65535 there, or give --wait-ms</source>
        <translation>в файле настроек %1 WaitTime 0 — время ожидания, в которое не уложится ни один ответ: задайте там WaitTime 1..65535 или укажите --wait-ms</translation>
    </message>
    <message>
        <source>--kind %1: expected all, dips, excursions, excursion-values, daily or settings</source>
        <translation>--kind %1: ожидается all, dips, excursions, excursion-values, daily или settings</translation>
    </message>
    <message>
        <source>--db needs --device NAME: the name the monitor is kept under</source>
        <translation>--db требует --device ИМЯ: имя, под которым хранится монитор</translation>
    </message>
    <message>
        <source>--out FILE.qv or --device NAME is required</source>
        <translation>нужен --out ФАЙЛ.qv или --device ИМЯ</translation>
    </message>
    <message>
        <source>nothing came within %1 ms</source>
        <translation>за %1 мс ничего не пришло</translation>
    </message>
    <message>
        <source>a reply of the wrong length, more than %1 bytes</source>
        <translation>ответ неверной длины, больше %1 байт</translation>
    </message>
    <message>
        <source>a reply of the wrong length, %1 bytes instead of %2</source>
        <translation>ответ неверной длины: %1 байт вместо %2</translation>
    </message>
    <message>
        <source>the line closed (hang-up or read error) after %1 bytes</source>
        <translation>линия закрылась (обрыв или ошибка чтения) после %1 байт</translation>
    </message>
    <message>
        <source>%1 bytes came, but the first two are not the echo of the request</source>
        <translation>пришло %1 байт, но первые два — не эхо запроса</translation>
    </message>
    <message>
        <source>the line never fell silent before the request, so none was sent</source>
        <translation>линия не затихала перед запросом, поэтому он не отправлен</translation>
    </message>
    <message>
        <source>the reply did not end within %1 ms of its first byte, the time the longest reply takes at half this rate with a pause of WaitTime for each KiB of it (%2 bytes came)</source>
        <translation>ответ не кончился за %1 мс от первого байта: время самого длинного ответа на половине этой скорости с паузой WaitTime на каждый КиБ (пришло %2 байт)</translation>
    </message>
    <message>
        <source>wrong data</source>
        <translation>неверные данные</translation>
    </message>
    <message>
        <source>no valid reply on %1: %2</source>
        <translation>нет верного ответа на %1: %2</translation>
    </message>
    <message>
        <source>device %1 on %2</source>
        <translation>устройство %1 на %2</translation>
    </message>
    <message>
        <source>: read into </source>
        <translation>: прочитано в </translation>
    </message>
    <message>
        <source>: read, but cannot write %1: %2</source>
        <translation>: прочитано, но не могу записать %1: %2</translation>
    </message>
    <message>
        <source>name the report with --out FILE.pdf</source>
        <translation>укажите отчёт: --out ФАЙЛ.pdf</translation>
    </message>
    <message>
        <source>%1 %2: expected an address 1..255</source>
        <translation>%1 %2: ожидается адрес 1..255</translation>
    </message>
    <message>
        <source>--from %1 is after --to %2</source>
        <translation>--from %1 больше --to %2</translation>
    </message>
    <message>
        <source>scanning %1</source>
        <translation>опрос %1</translation>
    </message>
    <message numerus="yes">
        <source>scan stopped at address %1; %n device(s) found</source>
        <translation>
            <numerusform>опрос остановлен на адресе %1; найдено %n устройство</numerusform>
            <numerusform>опрос остановлен на адресе %1; найдено %n устройства</numerusform>
            <numerusform>опрос остановлен на адресе %1; найдено %n устройств</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s) answered on %1</source>
        <translation>
            <numerusform>на %1 ответило %n устройство</numerusform>
            <numerusform>на %1 ответили %n устройства</numerusform>
            <numerusform>на %1 ответили %n устройств</numerusform>
        </translation>
    </message>
    <message>
        <source>--format %1: expected tsv, csv or json</source>
        <translation>--format %1: ожидается tsv, csv или json</translation>
    </message>
    <message>
        <source>--sep is for --format csv</source>
        <translation>--sep только для --format csv</translation>
    </message>
    <message>
        <source>--sep %1: expected one character other than a double quote or a line end</source>
        <translation>--sep %1: ожидается один символ, кроме двойной кавычки и конца строки</translation>
    </message>
    <message>
        <source>aborted</source>
        <translation>прервано</translation>
    </message>
    <message>
        <source>%1 %2: expected a day YYYY-MM-DD</source>
        <translation>%1 %2: ожидается день ГГГГ-ММ-ДД</translation>
    </message>
    <message>
        <source>--read-at %1: expected %2</source>
        <translation>--read-at %1: ожидается %2</translation>
    </message>
    <message>
        <source>YYYY-MM-DD, YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS in local time, or followed by Z or +HH:MM/-HH:MM</source>
        <translation>ГГГГ-ММ-ДД, ГГГГ-ММ-ДДTЧЧ:ММ или ГГГГ-ММ-ДДTЧЧ:ММ:СС по местному времени, либо с Z или +ЧЧ:ММ/-ЧЧ:ММ в конце</translation>
    </message>
    <message>
        <source>internal error: %1</source>
        <translation>внутренняя ошибка: %1</translation>
    </message>
    <message>
        <source>read devices into archive files</source>
        <translation>прочитать устройства в файлы архива</translation>
    </message>
    <message>
        <source>write the lists of an archive file as tsv, csv or json</source>
        <translation>записать списки файла архива в tsv, csv или json</translation>
    </message>
    <message>
        <source>print the settings block of an archive file</source>
        <translation>напечатать блок настроек файла архива</translation>
    </message>
    <message>
        <source>find the devices that answer on a port</source>
        <translation>найти устройства, отвечающие на порту</translation>
    </message>
    <message>
        <source>count and classify what happened on each channel of an archive file</source>
        <translation>подсчитать и разобрать события каждого канала файла архива</translation>
    </message>
    <message>
        <source>draw the chart of a channel as PNG or SVG</source>
        <translation>нарисовать график канала в PNG или SVG</translation>
    </message>
    <message>
        <source>write a PDF with the settings, the summary and the charts</source>
        <translation>записать PDF с настройками, сводкой и графиками</translation>
    </message>
    <message>
        <source>keep archive files in the history of reads</source>
        <translation>сохранить файлы архива в истории чтений</translation>
    </message>
    <message>
        <source>a device&apos;s kept records, with real years, or the known devices</source>
        <translation>записи устройства из истории или список известных устройств</translation>
    </message>
    <message>
        <source>this text, or the options of a command (also: COMMAND --help)</source>
        <translation>этот текст или параметры команды (также: КОМАНДА --help)</translation>
    </message>
    <message>
        <source>wrote %1: %2</source>
        <translation>записан %1: %2</translation>
    </message>
    <message>
        <source>the known devices of the history %1</source>
        <translation>известные устройства истории %1</translation>
    </message>
    <message>
        <source>  --port DEVICE      a device path (/dev/ttyUSB0) or COM1..COM4, resolved as the
                     window resolves it (ZIDAVE_COMn, the mapping in Config.ini,
                     /dev/ttyS0..3); or a converter on the network:
                     tcp://HOST:PORT (the bytes as they are) or
                     rfc2217://HOST:PORT (the line settings sent along)
  --baud RATE        line speed in baud
  --parity P         none, odd, even, mark or space
  --stop-bits N      1, 1.5 or 2
  --line-control N   transmitter line around the request: 0 not switched, 1 RTS
                     on while sending, 2 RTS off while sending, 3 DTR on while
                     sending, 4 DTR off while sending
  --wait-ms N        reply timeout: silence in milliseconds that ends a reply,
                     1..65535
  --config FILE      port defaults from FILE instead of the program&apos;s Config.ini

Port settings not given come from the program&apos;s Config.ini (next to zidave-cli,
else $XDG_CONFIG_HOME/ro-zidave/Config.ini), or without one: COM1, 57600 baud,
no parity, one stop bit, line control 1, 500 ms.
</source>
        <translation>  --port УСТРОЙСТВО  путь устройства (/dev/ttyUSB0) или COM1..COM4, как их
                     понимает окно (ZIDAVE_COMn, соответствие в Config.ini,
                     /dev/ttyS0..3); или преобразователь в сети:
                     tcp://УЗЕЛ:ПОРТ (байты как есть) или
                     rfc2217://УЗЕЛ:ПОРТ (с настройками линии)
  --baud СКОРОСТЬ    скорость линии в бодах
  --parity P         none, odd, even, mark или space
  --stop-bits N      1, 1.5 или 2
  --line-control N   управление передатчиком при запросе: 0 не переключать, 1
                     RTS включён при передаче, 2 RTS выключен при передаче, 3
                     DTR включён при передаче, 4 DTR выключен при передаче
  --wait-ms N        время ожидания: тишина в миллисекундах, которая завершает
                     ответ, 1..65535
  --config ФАЙЛ      настройки порта из ФАЙЛА вместо Config.ini программы

Не указанные настройки порта берутся из Config.ini программы (рядом с
zidave-cli, иначе $XDG_CONFIG_HOME/ro-zidave/Config.ini), а без него: COM1,
57600 бод, без чётности, один стоповый бит, управление линией 1, 500 мс.
</translation>
    </message>
    <message>
        <source>Usage: zidave-cli read [--port DEVICE] [--address LIST] [--kind KIND]
                      [PORT OPTIONS] [--out FILE.qv]
                      [--device NAME [--db [DB]]]
Reads devices and writes what each holds into an archive file, as the window
saves it, and/or keeps it in the history of reads.

  --address LIST     device addresses 1..255: 5, or a list such as 1,3,7-9
                     (default 1); the devices are read in turn, and a device
                     that fails does not stop the rest
  --kind KIND        all (default: settings, daily values, excursion values,
                     excursions, dips), dips, excursions, excursion-values,
                     daily or settings
  --out FILE.qv      the archive file. With several addresses each device gets
                     its own file, FILE-ADDR.qv, or the name with {addr}
                     replaced by the address
  --device NAME      keep the read in the history under this name (with several
                     addresses NAME-ADDR, or {addr} in NAME replaced by the
                     address)
  --db [DB]          the history: an SQLite file or
                     postgresql://USER@HOST[:PORT]/NAME (password from
                     PGPASSWORD or ~/.pgpass); alone or left out: the default,
                     $ZIDAVE_HISTORY_DB or
                     $XDG_DATA_HOME/ro-zidave/history.sqlite
  --help             this text
%1
Progress goes to standard error: a bar on a terminal, a line at every tenth
otherwise. Ctrl-C, SIGTERM or SIGHUP aborts the read, and a write into the
history that has not been committed, which keeps nothing of it. A device that
fails gets no file and nothing in the history: an existing file stays as it
was. Every output file is checked before the first request.

Exit status: 0 every device was read; 1 the port cannot be opened; 2 wrong data
(no reply, or a reply of the wrong length); 3 aborted; 64 bad usage, or
Config.ini sets WaitTime 0; 66 the configuration file cannot be read; 73 an
archive file cannot be written; 74 the history cannot be opened or written; 75
the history was locked by another program for too long. With several devices:
the first failure&apos;s status.
</source>
        <translation>Использование: zidave-cli read [--port УСТРОЙСТВО] [--address СПИСОК]
                               [--kind ВИД] [ПАРАМЕТРЫ ПОРТА] [--out ФАЙЛ.qv]
                               [--device ИМЯ [--db [БД]]]
Читает устройства и записывает содержимое каждого в файл архива, как его
сохраняет окно, и/или сохраняет его в истории чтений.

  --address СПИСОК   адреса устройств 1..255: 5 или список вида 1,3,7-9 (по
                     умолчанию 1); устройства читаются по очереди, и сбой одного
                     не останавливает остальные
  --kind ВИД         all (по умолчанию: настройки, суточные значения, значения
                     выходов, выходы за допуск, провалы), dips, excursions,
                     excursion-values, daily или settings
  --out ФАЙЛ.qv      файл архива. При нескольких адресах у каждого устройства
                     свой файл, ФАЙЛ-АДРЕС.qv, или имя, в котором {addr} заменён
                     адресом
  --device ИМЯ       сохранить чтение в истории под этим именем (при нескольких
                     адресах ИМЯ-АДРЕС, или {addr} в ИМЕНИ заменяется адресом)
  --db [БД]          история: файл SQLite или
                     postgresql://ПОЛЬЗОВАТЕЛЬ@ХОСТ[:ПОРТ]/ИМЯ (пароль из
                     PGPASSWORD или ~/.pgpass); без значения или без параметра:
                     история по умолчанию, $ZIDAVE_HISTORY_DB или
                     $XDG_DATA_HOME/ro-zidave/history.sqlite
  --help             этот текст
%1
Ход чтения выводится на стандартный вывод ошибок: полоса на терминале, иначе
строка на каждую десятую часть. Ctrl-C, SIGTERM или SIGHUP прерывают чтение и
ещё не завершённую запись в историю, от которой тогда ничего не остаётся.
Устройство со сбоем не получает ни файла, ни записи в истории: существующий файл
остаётся прежним. Каждый выходной файл проверяется до первого запроса.

Код выхода: 0 все устройства прочитаны; 1 порт не открывается; 2 неверные данные
(нет ответа или ответ неверной длины); 3 прервано; 64 неверный вызов или в
Config.ini WaitTime 0; 66 файл настроек не читается; 73 файл архива не
записывается; 74 история не открывается или не записывается; 75 история слишком
долго занята другой программой. При нескольких устройствах: код первого сбоя.
</translation>
    </message>
    <message>
        <source>Usage: zidave-cli export FILE.qv [--list all|0..15] [--format tsv|csv|json]
                        [--out PATH|-] [--sep CHAR]
Writes the lists of an archive file as tables whose header rows and cells are
the texts that the window shows, in the regional formats of the current locale
(LC_ALL, LANG).

  --list N           one list 0..15, or all (default). List = archive * 4 +
                     channel - 1: 0-3 dips, 4-7 excursions, 8-11 excursion
                     values, 12-15 daily values, channels 1 to 4 in order
  --format F         tsv (default): UTF-8, tab-separated, each table after a
                     line naming its archive and channel
                     csv: &apos;;&apos;-separated, RFC 4180 quoting, UTF-8 with a byte
                       order mark; a file per list, or one stream with --list
                     json: the raw values and the texts, for programs
  --out PATH         the output file, or - for standard output (the default,
                     except for csv of all lists). For csv of all lists: {list}
                     in PATH is replaced by the two-digit list number, else -NN
                     goes before the extension; without --out the files are
                     FILE-00.csv ... FILE-15.csv beside FILE.qv. Each file of a
                     set is named on standard error with the table it holds
  --sep CHAR         csv separator instead of &apos;;&apos; (&apos;,&apos; for locales with a
                     decimal point)
  --help             this text

FILE.qv may be - for standard input. Devices and FIFOs are written in place (a
FIFO only while a process reads it); a file is replaced only once complete, and
when one file of a set cannot be written, the files already written are removed.

Exit status: 0 written; 64 bad usage; 66 the archive file cannot be read
(missing, no permission, too large or damaged, with the reason); 73 an output
file cannot be written.
</source>
        <translation>Использование: zidave-cli export ФАЙЛ.qv [--list all|0..15]
                                 [--format tsv|csv|json] [--out ПУТЬ|-]
                                 [--sep СИМВОЛ]
Записывает списки файла архива таблицами, чьи заголовки и ячейки — тексты,
которые показывает окно, в региональных форматах текущей локали (LC_ALL, LANG).

  --list N           один список 0..15 или all (по умолчанию). Список = архив *
                     4 + канал - 1: 0-3 провалы, 4-7 выходы за допуск, 8-11
                     значения выходов, 12-15 суточные значения, каналы с 1 по 4
                     по порядку
  --format F         tsv (по умолчанию): UTF-8, через табуляцию, каждая таблица
                     после строки с названием её архива и канала
                     csv: через &apos;;&apos;, кавычки по RFC 4180, UTF-8 с меткой порядка
                       байтов; по файлу на список или один поток с --list
                     json: исходные значения и тексты, для программ
  --out ПУТЬ         выходной файл или - для стандартного вывода (по умолчанию,
                     кроме csv всех списков). Для csv всех списков: {list} в
                     ПУТИ заменяется двузначным номером списка, иначе -NN
                     ставится перед расширением; без --out файлы называются
                     ФАЙЛ-00.csv ... ФАЙЛ-15.csv рядом с ФАЙЛ.qv. Каждый файл
                     набора называется на стандартном выводе ошибок вместе с
                     таблицей, которую он содержит
  --sep СИМВОЛ       разделитель csv вместо &apos;;&apos; (&apos;,&apos; для локалей с десятичной
                     точкой)
  --help             этот текст

ФАЙЛ.qv может быть - для стандартного ввода. Устройства и FIFO записываются на
месте (FIFO — только пока его читает процесс); файл заменяется только целиком, а
если один файл набора не записывается, уже записанные удаляются.

Код выхода: 0 записано; 64 неверный вызов; 66 файл архива не читается (нет
файла, нет права, слишком велик или повреждён, с причиной); 73 выходной файл не
записывается.
</translation>
    </message>
    <message>
        <source>Usage: zidave-cli settings FILE.qv
Prints the settings block of an archive file as the window&apos;s settings page shows
it: device address, archive period and each channel&apos;s setpoints, coefficient and
zero level.

  --help             this text

FILE.qv may be - for standard input.

Exit status: 0 printed; 64 bad usage; 66 the archive file cannot be read.
</source>
        <translation>Использование: zidave-cli settings ФАЙЛ.qv
Печатает блок настроек файла архива так, как его показывает страница настроек
окна: адрес устройства, период архива и уставки, коэффициент и уровень нуля
каждого канала.

  --help             этот текст

ФАЙЛ.qv может быть - для стандартного ввода.

Код выхода: 0 напечатано; 64 неверный вызов; 66 файл архива не читается.
</translation>
    </message>
    <message>
        <source>Usage: zidave-cli scan [--port DEVICE] [--from N] [--to N] [PORT OPTIONS]
Asks every address in turn for its settings and lists the devices that answer: a
header line, then one tab-separated line per device with the address asked, the
device address in its settings and its archive period in seconds. An address
that stays silent costs the reply timeout (--wait-ms). Ctrl-C, SIGTERM or SIGHUP
stops the scan and keeps what was found so far.

  --from N           first address, 1..255 (default 1)
  --to N             last address, 1..255 (default 255)
  --help             this text
%1
Exit status: 0 a device answered; 1 the port cannot be opened; 2 no device
answered; 3 stopped by a signal; 64 bad usage, or Config.ini sets WaitTime 0; 66
the configuration file cannot be read; 73 standard output is closed.
</source>
        <translation>Использование: zidave-cli scan [--port УСТРОЙСТВО] [--from N] [--to N]
                               [ПАРАМЕТРЫ ПОРТА]
Запрашивает настройки по каждому адресу по очереди и перечисляет ответившие
устройства: строка заголовка, затем по строке через табуляцию на устройство с
опрошенным адресом, адресом устройства в его настройках и периодом его архива в
секундах. Молчащий адрес стоит времени ожидания (--wait-ms). Ctrl-C, SIGTERM или
SIGHUP останавливают опрос, найденное сохраняется.

  --from N           первый адрес, 1..255 (по умолчанию 1)
  --to N             последний адрес, 1..255 (по умолчанию 255)
  --help             этот текст
%1
Код выхода: 0 устройство ответило; 1 порт не открывается; 2 ни одно устройство
не ответило; 3 остановлено сигналом; 64 неверный вызов или в Config.ini WaitTime
0; 66 файл настроек не читается; 73 стандартный вывод закрыт.
</translation>
    </message>
    <message>
        <source>Usage: zidave-cli summary FILE.qv [--format tsv|csv|json] [--out PATH|-]
                        [--sep CHAR]
Prints the summary of each channel, as the chart window shows it: the numbers of
dips, excursions out of tolerance and power-ons, the time out of tolerance (each
&quot;Выход за допуск&quot; paired with the next &quot;Вход в допуск&quot;; one still open counts to
the channel&apos;s last record), its longest period, the deepest dip, the lowest and
highest daily values, the first and last date with data, and the dips by
residual voltage in percent of nominal (indicative: the device reports no
durations). Texts follow the regional formats of the current locale.

  --format F         tsv (default), csv (&apos;;&apos;-separated, UTF-8 with a byte order
                     mark) or json (the numbers, and the texts beside them)
  --out PATH         the output file, or - for standard output (the default)
  --sep CHAR         csv separator instead of &apos;;&apos;
  --help             this text

Exit status: 0 written; 64 bad usage; 66 the archive file cannot be read; 73 the
output cannot be written.
</source>
        <translation>Использование: zidave-cli summary ФАЙЛ.qv [--format tsv|csv|json]
                                  [--out ПУТЬ|-] [--sep СИМВОЛ]
Печатает сводку каждого канала, как её показывает окно графиков: число провалов,
выходов за допуск и включений питания, время вне допуска (каждый &quot;Выход за
допуск&quot; в паре со следующим &quot;Вход в допуск&quot;; незакрытый считается до последней
записи канала), самый длинный период, самый глубокий провал, наименьшее и
наибольшее суточные значения, первую и последнюю даты с данными и провалы по
остаточному напряжению в процентах от номинала (ориентировочно: устройство не
сообщает длительностей). Тексты следуют региональным форматам текущей локали.

  --format F         tsv (по умолчанию), csv (через &apos;;&apos;, UTF-8 с меткой порядка
                     байтов) или json (числа и тексты рядом с ними)
  --out ПУТЬ         выходной файл или - для стандартного вывода (по умолчанию)
  --sep СИМВОЛ       разделитель csv вместо &apos;;&apos;
  --help             этот текст

Код выхода: 0 записано; 64 неверный вызов; 66 файл архива не читается; 73 вывод
не записывается.
</translation>
    </message>
    <message>
        <source>Usage: zidave-cli plot FILE.qv --channel N --out FILE.png|FILE.svg
                      [--width PIXELS] [--height PIXELS]
Draws the chart of a channel as the chart window shows it: the daily minimum and
maximum, the nominal voltage and the setpoints, and the channel&apos;s events. Needs
no display.

  --channel N        the channel, 1..4
  --out FILE         the picture; .png or .svg decides the format
  --width PIXELS     400..10000 (default 1200)
  --height PIXELS    300..10000 (default 700)
  --help             this text

Exit status: 0 written; 64 bad usage; 66 the archive file cannot be read; 73 the
picture cannot be written.
</source>
        <translation>Использование: zidave-cli plot ФАЙЛ.qv --channel N --out ФАЙЛ.png|ФАЙЛ.svg
                               [--width ПИКСЕЛИ] [--height ПИКСЕЛИ]
Рисует график канала, как его показывает окно графиков: суточные минимум и
максимум, номинальное напряжение и уставки, события канала. Дисплей не нужен.

  --channel N        канал, 1..4
  --out ФАЙЛ         рисунок; формат задаёт .png или .svg
  --width ПИКСЕЛИ    400..10000 (по умолчанию 1200)
  --height ПИКСЕЛИ   300..10000 (по умолчанию 700)
  --help             этот текст

Код выхода: 0 записано; 64 неверный вызов; 66 файл архива не читается; 73
рисунок не записывается.
</translation>
    </message>
    <message>
        <source>Usage: zidave-cli report FILE.qv --out FILE.pdf
Writes one PDF, landscape A4, every page headed by the file, the device&apos;s
address, the period covered and when the file was written, and numbered: a page
with the device&apos;s settings and the summary of the four channels, then a page per
channel with its chart and its dips by residual voltage and duration, in the
regional formats of the current locale. Needs no display.

  --out FILE.pdf     the report
  --help             this text

Exit status: 0 written; 64 bad usage; 66 the archive file cannot be read; 73 the
report cannot be written.
</source>
        <translation>Использование: zidave-cli report ФАЙЛ.qv --out ФАЙЛ.pdf
Записывает один PDF, A4 альбомной ориентации, с заголовком на каждой странице
(файл, адрес прибора, охваченный период, когда записан файл) и номерами страниц:
страница с настройками устройства и сводкой четырёх каналов, затем по странице
на канал с его графиком и провалами по остаточному напряжению и длительности, в
региональных форматах текущей локали. Дисплей не нужен.

  --out ФАЙЛ.pdf     отчёт
  --help             этот текст

Код выхода: 0 записано; 64 неверный вызов; 66 файл архива не читается; 73 отчёт
не записывается.
</translation>
    </message>
    <message>
        <source>  --db [DB]          the history: an SQLite file, or
                     postgresql://USER@HOST[:PORT]/NAME for a shared server (the
                     password from PGPASSWORD or ~/.pgpass, never here).
                     Default: $ZIDAVE_HISTORY_DB, else
                     $XDG_DATA_HOME/ro-zidave/history.sqlite
                     (~/.local/share/...). A server that leaves a statement
                     unanswered for $ZIDAVE_HISTORY_TIMEOUT seconds (1..60,
                     default 45) ends the command with 74
</source>
        <translation>  --db [БД]          история: файл SQLite или
                     postgresql://ПОЛЬЗОВАТЕЛЬ@ХОСТ[:ПОРТ]/ИМЯ для общего
                     сервера (пароль из PGPASSWORD или ~/.pgpass, никогда не
                     здесь). По умолчанию: $ZIDAVE_HISTORY_DB, иначе
                     $XDG_DATA_HOME/ro-zidave/history.sqlite
                     (~/.local/share/...). Сервер, оставивший запрос без ответа
                     на $ZIDAVE_HISTORY_TIMEOUT секунд (1..60, по умолчанию 45),
                     завершает команду с кодом 74
</translation>
    </message>
    <message>
        <source>Usage: zidave-cli import FILE.qv... --device NAME [--read-at TIME] [--db DB]
Keeps archive files in the history of reads: each event once, dated in its real
year, each day once with the values of its latest read. Each file is one
transaction: a damaged file adds nothing, and the other files go on.

  --device NAME      the name the monitor is kept under
  --read-at TIME     when the file was read (one file only): YYYY-MM-DD,
                     YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS in local time, or
                     with Z or +HH:MM/-HH:MM after the time, converted to local
                     time; default: the file&apos;s modification time. The real years
                     of the events depend on it
%1  --help             this text

Ctrl-C, SIGTERM or SIGHUP aborts the import: the file being written keeps
nothing, the files after it are not begun, the files before it stay kept.

Exit status: 0 every file was kept; 3 aborted by a signal; 64 bad usage; 66 a
file cannot be read (missing, unreadable or damaged); 74 the history cannot be
opened, is damaged, is not a history, is of a newer version, or the write
failed; 75 the history was locked by another program for too long (try again
later). With several files: the first failure&apos;s status.
</source>
        <translation>Использование: zidave-cli import ФАЙЛ.qv... --device ИМЯ [--read-at ВРЕМЯ]
                                 [--db БД]
Сохраняет файлы архива в истории чтений: каждое событие один раз, с его
настоящим годом, каждый день один раз со значениями его последнего чтения.
Каждый файл — одна транзакция: повреждённый файл ничего не добавляет, а
остальные файлы продолжаются.

  --device ИМЯ       имя, под которым хранится монитор
  --read-at ВРЕМЯ    когда файл был прочитан (только один файл): ГГГГ-ММ-ДД,
                     ГГГГ-ММ-ДДTЧЧ:ММ или ГГГГ-ММ-ДДTЧЧ:ММ:СС по местному
                     времени, либо с Z или +ЧЧ:ММ/-ЧЧ:ММ после времени, с
                     переводом в местное время; по умолчанию: время изменения
                     файла. От него зависят настоящие годы событий
%1  --help             этот текст

Ctrl-C, SIGTERM или SIGHUP прерывают импорт: от файла, который записывается,
ничего не остаётся, следующие файлы не начинаются, предыдущие остаются.

Код выхода: 0 все файлы сохранены; 3 прервано сигналом; 64 неверный вызов; 66
файл не читается (нет файла, не читается или повреждён); 74 история не
открывается, повреждена, не является историей, более новой версии, или запись
не удалась; 75 история слишком долго занята другой программой (повторите
позже). При нескольких файлах: код первого сбоя.
</translation>
    </message>
    <message>
        <source>Usage: zidave-cli history --device NAME [--from DATE] [--to DATE]
                         [--list N | --kind KIND] [--format tsv|csv|json]
                         [--db DB]
       zidave-cli history --devices [--format tsv|csv|json] [--db DB]
       zidave-cli history --status [--fleet FILE] [--format tsv|csv|json]
                         [--db DB]
Prints what the history keeps of a device as the window&apos;s grids show it, with
real years, in the regional formats of the current locale; or the known devices
with their addresses, reads and the span of their events; or where each monitor
of the fleet file stands.

  --device NAME      the device
  --from DATE        the first day, YYYY-MM-DD (default: the first kept)
  --to DATE          the last day, YYYY-MM-DD (default: the last kept)
  --list N           one list 0..15 (as in export), or
  --kind KIND        dips, excursions, excursion-values or daily: its four
                     channels
  --format F         tsv (default), csv (one list: needs --list), json
  --devices          the known devices instead; the history they come from is
                     named on standard error
  --status           each monitor of the fleet file: its last good read, the
                     last attempt of collect with its outcome, and whether it is
                     overdue (exit status 1 when one is)
  --fleet FILE       the fleet file of --status (default
                     /etc/ro-zidave/fleet.ini)
%1  --help             this text

Values are scaled by the coefficients of the device&apos;s latest settings read up to
--to.

The history is opened read-only: a user who may not write the file or its
folder can read it.

Exit status: 0 printed; 3 aborted by Ctrl-C, SIGTERM or SIGHUP; 64 bad usage;
66 no such device; 74 the history cannot be opened, is damaged, is not a history
or is of a newer version; 75 the history was locked by another program for too
long (try again later).
</source>
        <translation>Использование: zidave-cli history --device ИМЯ [--from ДАТА] [--to ДАТА]
                                  [--list N | --kind ВИД]
                                  [--format tsv|csv|json] [--db БД]
               zidave-cli history --devices [--format tsv|csv|json] [--db БД]
               zidave-cli history --status [--fleet ФАЙЛ]
                                  [--format tsv|csv|json] [--db БД]
Печатает то, что история хранит об устройстве, как это показывают таблицы окна,
с настоящими годами, в региональных форматах текущей локали; или известные
устройства с их адресами, чтениями и промежутком их событий; или состояние
каждого прибора из файла парка.

  --device ИМЯ       устройство
  --from ДАТА        первый день, ГГГГ-ММ-ДД (по умолчанию: первый сохранённый)
  --to ДАТА          последний день, ГГГГ-ММ-ДД (по умолчанию: последний
                     сохранённый)
  --list N           один список 0..15 (как в export), или
  --kind ВИД         dips, excursions, excursion-values или daily: его четыре
                     канала
  --format F         tsv (по умолчанию), csv (один список: нужен --list), json
  --devices          вместо этого известные устройства; история, из которой они
                     взяты, называется на стандартном выводе ошибок
  --status           каждый прибор из файла парка: последнее удачное чтение,
                     последняя попытка collect с её исходом и не просрочен ли
                     он (код выхода 1, если просрочен хоть один)
  --fleet ФАЙЛ       файл парка для --status (по умолчанию
                     /etc/ro-zidave/fleet.ini)
%1  --help             этот текст

Значения пересчитываются по коэффициентам последних настроек устройства,
прочитанных до --to.

История открывается только для чтения: её может читать и пользователь, которому
нельзя писать ни в файл, ни в его папку.

Код выхода: 0 напечатано; 3 прервано Ctrl-C, SIGTERM или SIGHUP; 64 неверный
вызов; 66 нет такого устройства; 74 история не открывается, повреждена, не
является историей или более новой версии; 75 история слишком долго занята
другой программой (повторите позже).
</translation>
    </message>
    <message>
        <source>Usage: zidave-cli help [COMMAND]
Shows the commands, or the options of COMMAND.
</source>
        <translation>Использование: zidave-cli help [КОМАНДА]
Показывает команды или параметры КОМАНДЫ.
</translation>
    </message>
    <message>
        <source>Usage: zidave-cli COMMAND [OPTIONS]
Reads the archives of four-channel voltage monitors over a serial line and
exports archive files (*.qv) for spreadsheets and programs.

Commands:
</source>
        <translation>Использование: zidave-cli КОМАНДА [ПАРАМЕТРЫ]
Читает архивы четырёхканальных мониторов напряжения по последовательной линии и
выгружает файлы архива (*.qv) для электронных таблиц и программ.

Команды:
</translation>
    </message>
    <message>
        <source>
Options:
  --version  the version of zidave-cli
</source>
        <translation>
Параметры:
  --version  версия zidave-cli
</translation>
    </message>
    <message>
        <source> [COMMAND]</source>
        <translation> [КОМАНДА]</translation>
    </message>
    <message>
        <source>unknown option %1; did you mean %2?</source>
        <translation>неизвестный параметр %1; может быть, %2?</translation>
    </message>
    <message>
        <source>unknown command %1; did you mean %2?</source>
        <translation>неизвестная команда %1; может быть, %2?</translation>
    </message>
    <message>
        <source>cannot open the port %1</source>
        <translation>не могу открыть порт %1</translation>
    </message>
    <message>
        <source>--parallel %1: expected 1..256 lines at once</source>
        <translation>--parallel %1: ожидается 1..256 линий одновременно</translation>
    </message>
    <message>
        <source>%1: read by another collect meanwhile</source>
        <translation>%1: тем временем прочитан другим collect</translation>
    </message>
    <message>
        <source>%1: read and kept (try %2)</source>
        <translation>%1: прочитан и сохранён (попытка %2)</translation>
    </message>
    <message>
        <source>%1: %2 at try %3: %4</source>
        <translation>%1: %2 на попытке %3: %4</translation>
    </message>
    <message>
        <source> (the attempt was not recorded: %1)</source>
        <translation> (попытка не записана: %1)</translation>
    </message>
    <message>
        <source>%1: skipped: %2 (%3)</source>
        <translation>%1: пропущен: %2 (%3)</translation>
    </message>
    <message>
        <source>%1: not due (last good read %2, every %3)</source>
        <translation>%1: ещё не пора (последнее удачное чтение %2, каждые %3)</translation>
    </message>
    <message>
        <source>%1: due, would be read at address %2 on %3 (last good read %4)</source>
        <translation>%1: пора, был бы прочитан по адресу %2 на %3 (последнее удачное чтение %4)</translation>
    </message>
    <message>
        <source>never</source>
        <translation>никогда</translation>
    </message>
    <message>
        <source>read the monitors of the fleet file that are due, into the history</source>
        <translation>прочитать в историю мониторы из файла парка, которым пора</translation>
    </message>
    <message>
        <source>monitor</source>
        <translation>монитор</translation>
    </message>
    <message>
        <source>every</source>
        <translation>каждые</translation>
    </message>
    <message>
        <source>last good read</source>
        <translation>последнее удачное чтение</translation>
    </message>
    <message>
        <source>overdue</source>
        <translation>просрочен</translation>
    </message>
    <message>
        <source>last attempt</source>
        <translation>последняя попытка</translation>
    </message>
    <message>
        <source>outcome</source>
        <translation>итог</translation>
    </message>
    <message>
        <source>reason</source>
        <translation>причина</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>да</translation>
    </message>
    <message>
        <source>no</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>overdue: %1</source>
        <translation>просрочено: %1</translation>
    </message>
    <message>
        <source>give --device NAME, --devices for the list of devices, or --status for the monitors of the fleet file</source>
        <translation>укажите --device ИМЯ, --devices для списка устройств или --status для мониторов файла парка</translation>
    </message>
    <message>
        <source>--fleet goes with --status</source>
        <translation>--fleet указывается вместе с --status</translation>
    </message>
    <message>
        <source>%1 takes no --from, --to, --list or --kind</source>
        <translation>%1 не сочетается с --from, --to, --list и --kind</translation>
    </message>
    <message>
        <source>cannot make the folder of the line locks %1</source>
        <translation>не могу создать папку блокировок линий %1</translation>
    </message>
    <message>
        <source>cannot open the line lock %1: %2</source>
        <translation>не могу открыть блокировку линии %1: %2</translation>
    </message>
    <message>
        <source>cannot lock %1: %2</source>
        <translation>не могу заблокировать %1: %2</translation>
    </message>
    <message>
        <source>another collect is reading this line</source>
        <translation>эту линию читает другой collect</translation>
    </message>
    <message>
        <source>aborted while waiting for another collect on this line</source>
        <translation>прервано во время ожидания другого collect на этой линии</translation>
    </message>
    <message>
        <source>the time limit of %1 passed</source>
        <translation>истёк предел времени %1</translation>
    </message>
    <message>
        <source>Usage: zidave-cli collect [--fleet FILE] [--db DB] [--config FILE] [--dry-run]
                         [--wait] [--lock-dir DIR] [--parallel N]
Reads every monitor of the fleet file that has no good read within its interval
(every = ... of its section): one at a time on each line, the lines in parallel.
A failed try is tried again after 1 s, then 2 s, 4 s ... within the monitor&apos;s
time limit. Every try is recorded in the history (see history --status), each
good read kept there as read --device keeps it. One line per monitor on
standard error.

  --fleet FILE       the fleet file (default /etc/ro-zidave/fleet.ini)
%1  --config FILE      port defaults from FILE instead of the program&apos;s Config.ini
  --dry-run          say which monitors are due and where they would be read
  --wait             wait for a line that another collect is reading (default:
                     leave its monitors to the next run)
  --lock-dir DIR     the folder of the line locks (default
                     $XDG_RUNTIME_DIR/ro-zidave)
  --parallel N       at most N lines at once (default 16)
  --help             this text

Exit status: 0 every due monitor read and kept (or none due), 1 some failed or
were left, 2 none of them could be read, 3 aborted, 66 the fleet file cannot be
read or is wrong (the message names its line and key), 74/75 the history.
</source>
        <translation>Использование: zidave-cli collect [--fleet ФАЙЛ] [--db БД] [--config ФАЙЛ]
                                  [--dry-run] [--wait] [--lock-dir ПАПКА]
                                  [--parallel N]
Читает каждый монитор файла парка, у которого нет удачного чтения в пределах его
интервала (every = ... его раздела): по одному на каждой линии, линии
параллельно. Неудачная попытка повторяется через 1 с, затем 2 с, 4 с ... в
пределах времени монитора. Каждая попытка записывается в историю (см. history
--status), каждое удачное чтение сохраняется там, как его сохраняет read
--device. По строке на монитор на стандартный вывод ошибок.

  --fleet ФАЙЛ       файл парка (по умолчанию /etc/ro-zidave/fleet.ini)
%1  --config ФАЙЛ      настройки порта из ФАЙЛА вместо Config.ini программы
  --dry-run          сказать, каким мониторам пора и где они были бы прочитаны
  --wait             ждать линию, которую читает другой collect (по умолчанию:
                     оставить её мониторы следующему запуску)
  --lock-dir ПАПКА   папка блокировок линий (по умолчанию
                     $XDG_RUNTIME_DIR/ro-zidave)
  --parallel N       не больше N линий одновременно (по умолчанию 16)
  --help             этот текст

Код выхода: 0 все мониторы, которым пора, прочитаны и сохранены (или таким нет),
1 некоторые не прочитаны или оставлены, 2 ни один не прочитан, 3 прервано, 66
файл парка не читается или неверен (сообщение называет его строку и ключ), 74/75
история.
</translation>
    </message>
</context>
<context>
    <name>data</name>
    <message>
        <source>a read is running</source>
        <translation>идёт чтение</translation>
    </message>
    <message>
        <source>a list holds more than %1 records</source>
        <translation>в списке больше %1 записей</translation>
    </message>
</context>
<context>
    <name>devices</name>
    <message>
        <source>there is no such device</source>
        <translation>такого устройства нет</translation>
    </message>
    <message>
        <source>the device belongs to the group &quot;%1&quot;: add yourself to it with sudo usermod -aG %1 $USER and log in again</source>
        <translation>устройство принадлежит группе «%1»: вступите в неё командой sudo usermod -aG %1 $USER и войдите в систему заново</translation>
    </message>
    <message>
        <source>only its owner &quot;%1&quot; may use this pseudo-terminal: run the program as %1</source>
        <translation>этим псевдотерминалом может пользоваться только его владелец «%1»: запустите программу от имени %1</translation>
    </message>
    <message>
        <source>only its owner &quot;%1&quot; may use the device, and joining its group &quot;%2&quot; would not help: run the program as %1, or give the device a group with a udev rule in /etc/udev/rules.d/99-zidave.rules: %3</source>
        <translation>устройством может пользоваться только его владелец «%1», и вступление в его группу «%2» не поможет: запустите программу от имени %1 или дайте устройству группу правилом udev в /etc/udev/rules.d/99-zidave.rules: %3</translation>
    </message>
    <message>
        <source>another program is using it</source>
        <translation>им пользуется другая программа</translation>
    </message>
    <message>
        <source>%1 is using it</source>
        <translation>им пользуется %1</translation>
    </message>
    <message>
        <source>it is not a serial device</source>
        <translation>это не последовательный порт</translation>
    </message>
</context>
<context>
    <name>files</name>
    <message>
        <source>it is a folder</source>
        <translation>это папка</translation>
    </message>
    <message>
        <source>it is %1 bytes, more than the %2 bytes it can be</source>
        <translation>в нём %1 байт, больше возможных %2 байт</translation>
    </message>
    <message>
        <source>it goes on past the %1 bytes it can be</source>
        <translation>он длиннее возможных %1 байт</translation>
    </message>
    <message>
        <source>it is a FIFO that no process reads</source>
        <translation>это FIFO, которое не читает ни один процесс</translation>
    </message>
    <message>
        <source>it changed while being opened</source>
        <translation>он изменился, пока открывался</translation>
    </message>
    <message>
        <source>it is a socket; write to a file, a device or a FIFO</source>
        <translation>это сокет; пишите в файл, устройство или FIFO</translation>
    </message>
    <message>
        <source>it is a block device; an archive is never written onto a disk</source>
        <translation>это блочное устройство; архив никогда не пишется на диск</translation>
    </message>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>папки %1 нет</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 — не папка</translation>
    </message>
    <message>
        <source>no new file may be made in %1 (%2)</source>
        <translation>в %1 нельзя создать новый файл (%2)</translation>
    </message>
</context>
<context>
    <name>fleet</name>
    <message>
        <source>line %1: %2</source>
        <translation>строка %1: %2</translation>
    </message>
    <message>
        <source>line %1: not UTF-8 text</source>
        <translation>строка %1: не текст UTF-8</translation>
    </message>
    <message>
        <source>holds no monitor: add a section [NAME] with port and every</source>
        <translation>в нём нет ни одного монитора: добавьте раздел [ИМЯ] с port и every</translation>
    </message>
    <message>
        <source>expected [NAME], KEY = VALUE or a comment</source>
        <translation>ожидается [ИМЯ], КЛЮЧ = ЗНАЧЕНИЕ или комментарий</translation>
    </message>
    <message>
        <source>a value without a key</source>
        <translation>значение без ключа</translation>
    </message>
    <message>
        <source>comes before the first [NAME] section</source>
        <translation>стоит до первого раздела [ИМЯ]</translation>
    </message>
    <message>
        <source>given twice for [%1]</source>
        <translation>задан дважды для [%1]</translation>
    </message>
    <message>
        <source>a section header ends with ]</source>
        <translation>заголовок раздела кончается на ]</translation>
    </message>
    <message>
        <source>a monitor needs a name: [NAME]</source>
        <translation>монитору нужно имя: [ИМЯ]</translation>
    </message>
    <message>
        <source>the name holds a control character</source>
        <translation>в имени есть управляющий символ</translation>
    </message>
    <message>
        <source>the monitor [%1] is named twice</source>
        <translation>монитор [%1] назван дважды</translation>
    </message>
    <message>
        <source>expected a device path, COM1..COM4, tcp://HOST:PORT or rfc2217://HOST:PORT</source>
        <translation>ожидается путь устройства, COM1..COM4, tcp://УЗЕЛ:ПОРТ или rfc2217://УЗЕЛ:ПОРТ</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a device path, COM1..COM4, tcp://HOST:PORT or rfc2217://HOST:PORT</source>
        <translation>«%1» — не путь устройства, не COM1..COM4, не tcp://УЗЕЛ:ПОРТ и не rfc2217://УЗЕЛ:ПОРТ</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an address 1..255</source>
        <translation>«%1» — не адрес 1..255</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: expected all, or a list of settings, daily, dips, excursions, excursion-values</source>
        <translation>«%1»: ожидается all или список из settings, daily, dips, excursions, excursion-values</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: expected a time such as 1d, 12h, 30m or 90s (at most 366d)</source>
        <translation>«%1»: ожидается время вида 1d, 12h, 30m или 90s (не больше 366d)</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: expected 0..10</source>
        <translation>«%1»: ожидается 0..10</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a rate in baud</source>
        <translation>«%1» — не скорость в бодах</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: expected none, odd, even, mark or space</source>
        <translation>«%1»: ожидается none, odd, even, mark или space</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: expected 1, 1.5 or 2</source>
        <translation>«%1»: ожидается 1, 1.5 или 2</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: expected 0..4</source>
        <translation>«%1»: ожидается 0..4</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: expected 1..65535</source>
        <translation>«%1»: ожидается 1..65535</translation>
    </message>
    <message>
        <source>unknown key; known: port, address, kinds, every, time-limit, retries, baud, parity, stop-bits, line-control, wait-ms</source>
        <translation>неизвестный ключ; известны: port, address, kinds, every, time-limit, retries, baud, parity, stop-bits, line-control, wait-ms</translation>
    </message>
    <message>
        <source>[%1] names no port (port = ...)</source>
        <translation>в [%1] не указан порт (port = ...)</translation>
    </message>
    <message>
        <source>[%1] says not how often (every = 1d, 12h, ...)</source>
        <translation>в [%1] не сказано, как часто (every = 1d, 12h, ...)</translation>
    </message>
</context>
<context>
    <name>history</name>
    <message>
        <source>the disk is full (%1 KiB free; %2)</source>
        <translation>диск заполнен (свободно %1 КиБ; %2)</translation>
    </message>
    <message>
        <source>damaged: %1</source>
        <translation>повреждена: %1</translation>
    </message>
    <message>
        <source>%1: the Qt SQL driver %2 is not installed (%3)</source>
        <translation>%1: драйвер Qt SQL %2 не установлен (%3)</translation>
    </message>
    <message>
        <source>%1: no history here yet</source>
        <translation>%1: здесь ещё нет истории</translation>
    </message>
    <message>
        <source>%1: %2; left as it is</source>
        <translation>%1: %2; оставлена как есть</translation>
    </message>
    <message>
        <source>%1: cannot open the history: %2</source>
        <translation>%1: не могу открыть историю: %2</translation>
    </message>
    <message>
        <source>%1: not a history database: %2</source>
        <translation>%1: это не база истории: %2</translation>
    </message>
    <message>
        <source>%1: the history is damaged: %2; left as it is</source>
        <translation>%1: история повреждена: %2; оставлена как есть</translation>
    </message>
    <message>
        <source>%1: cannot connect: %2</source>
        <translation>%1: не могу подключиться: %2</translation>
    </message>
    <message>
        <source>%1: interrupted by a signal</source>
        <translation>%1: прервано сигналом</translation>
    </message>
    <message>
        <source>%1: the server did not answer within %2 s; nothing of this write is kept (ZIDAVE_HISTORY_TIMEOUT sets the bound)</source>
        <translation>%1: сервер не ответил за %2 с; ничего из этой записи не сохранено (предел задаёт ZIDAVE_HISTORY_TIMEOUT)</translation>
    </message>
    <message>
        <source>%1: the history is locked by another writer; try again later (%2)</source>
        <translation>%1: история заблокирована другой записывающей программой; попробуйте позже (%2)</translation>
    </message>
    <message>
        <source>not a history database: not an SQLite file</source>
        <translation>это не база истории: не файл SQLite</translation>
    </message>
    <message>
        <source>the history is damaged: its header gives a page size of %1 bytes</source>
        <translation>история повреждена: её заголовок даёт размер страницы %1 байт</translation>
    </message>
    <message>
        <source>the history is damaged: the file is %1 bytes, but its header gives %2 pages of %3 bytes (cut short?)</source>
        <translation>история повреждена: в файле %1 байт, а заголовок даёт %2 страниц по %3 байт (файл обрезан?)</translation>
    </message>
    <message>
        <source>the database URL takes no password: give it in PGPASSWORD or ~/.pgpass</source>
        <translation>адрес базы не принимает пароль: укажите его в PGPASSWORD или ~/.pgpass</translation>
    </message>
    <message>
        <source>%1: the port must be 1..65535</source>
        <translation>%1: порт должен быть 1..65535</translation>
    </message>
    <message>
        <source>%1: expected postgresql://USER@HOST[:PORT]/NAME</source>
        <translation>%1: ожидается postgresql://ПОЛЬЗОВАТЕЛЬ@ХОСТ[:ПОРТ]/ИМЯ</translation>
    </message>
    <message>
        <source>%1: only postgresql:// URLs or SQLite files</source>
        <translation>%1: только адреса postgresql:// или файлы SQLite</translation>
    </message>
    <message>
        <source>no device &quot;%1&quot;: the history holds no device yet</source>
        <translation>нет устройства «%1»: в истории ещё нет ни одного устройства</translation>
    </message>
    <message>
        <source>no device &quot;%1&quot; in the history; known: %2</source>
        <translation>в истории нет устройства «%1»; известны: %2</translation>
    </message>
    <message>
        <source>%1: the history has schema version %2, newer than this program&apos;s %3; use a newer program (the database is left as it is)</source>
        <translation>%1: у истории версия схемы %2, новее версии этой программы %3; возьмите программу новее (база оставлена как есть)</translation>
    </message>
    <message>
        <source>%1: not a history database: it holds %2 tables of another program; left as it is</source>
        <translation>%1: это не база истории: в ней таблицы другой программы (%2); оставлена как есть</translation>
    </message>
    <message>
        <source>%1: holds no history</source>
        <translation>%1: истории в ней нет</translation>
    </message>
    <message>
        <source>%1: a row just written is not there</source>
        <translation>%1: только что записанной строки нет</translation>
    </message>
    <message>
        <source>is not valid text (a lone surrogate)</source>
        <translation>— не правильный текст (одиночный суррогат)</translation>
    </message>
    <message>
        <source>is longer than %1 characters</source>
        <translation>длиннее %1 символов</translation>
    </message>
    <message>
        <source>is not valid UTF-8 (%1 stands for bytes that are not)</source>
        <translation>— не правильный UTF-8 (%1 стоит вместо таких байтов)</translation>
    </message>
    <message>
        <source>holds a control character (%1)</source>
        <translation>содержит управляющий символ (%1)</translation>
    </message>
    <message>
        <source>holds a line break (%1)</source>
        <translation>содержит перевод строки (%1)</translation>
    </message>
    <message>
        <source>holds a bidirectional control character (%1)</source>
        <translation>содержит символ управления направлением письма (%1)</translation>
    </message>
    <message>
        <source>holds an invisible character (%1)</source>
        <translation>содержит невидимый символ (%1)</translation>
    </message>
    <message>
        <source>the device needs a name</source>
        <translation>устройству нужно имя</translation>
    </message>
    <message>
        <source>the device name %1</source>
        <translation>имя устройства %1</translation>
    </message>
    <message>
        <source>the moment of the read is not a date</source>
        <translation>момент чтения — не дата</translation>
    </message>
    <message>
        <source>the archive is damaged: list %1 holds a time that is not a number</source>
        <translation>архив повреждён: в списке %1 время, которое не число</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>недостаточно памяти</translation>
    </message>
    <message>
        <source>no answer within %1 s</source>
        <translation>нет ответа за %1 с</translation>
    </message>
</context>
</TS>
