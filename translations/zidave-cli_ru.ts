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
        <source>give --device NAME, or --devices for the list of devices</source>
        <translation>укажите --device ИМЯ или --devices для списка устройств</translation>
    </message>
    <message>
        <source>--devices takes no --from, --to, --list or --kind</source>
        <translation>--devices не сочетается с --from, --to, --list и --kind</translation>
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
        <source>%1 %2: expected 100..%3 pixels</source>
        <translation>%1 %2: ожидается 100..%3 пикселей</translation>
    </message>
    <message>
        <source>%1 %2: expected %3</source>
        <translation>%1 %2: ожидается %3</translation>
    </message>
    <message>
        <source>a device path such as /dev/ttyUSB0, or COM1..COM4</source>
        <translation>путь устройства вида /dev/ttyUSB0 или COM1..COM4</translation>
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
        <source>cannot open the port </source>
        <translation>не могу открыть порт </translation>
    </message>
    <message>
        <source> (there is no such device)</source>
        <translation> (такого устройства нет)</translation>
    </message>
    <message>
        <source>
Only its owner &quot;%1&quot; may use the device; joining its group &quot;%2&quot; would not help. Run the tool as %1, or give the device a group with a udev rule, for instance in /etc/udev/rules.d/99-zidave.rules:
  %3</source>
        <translation>
Устройством может пользоваться только его владелец «%1»; вступление в его группу «%2» не поможет. Запустите программу от имени %1 или дайте устройству группу правилом udev, например в /etc/udev/rules.d/99-zidave.rules:
  %3</translation>
    </message>
    <message>
        <source>
The device belongs to the group &quot;%1&quot;. To use it, add yourself to that group and log in again:
  sudo usermod -aG %1 $USER</source>
        <translation>
Устройство принадлежит группе «%1». Чтобы пользоваться им, вступите в эту группу и войдите в систему заново:
  sudo usermod -aG %1 $USER</translation>
    </message>
    <message>
        <source> (another program is using it)</source>
        <translation> (им пользуется другая программа)</translation>
    </message>
    <message>
        <source> (it is not a serial device)</source>
        <translation> (это не последовательный порт)</translation>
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
        <source>the reply did not end in the time the longest one takes at this rate (%1 bytes came)</source>
        <translation>ответ не кончился за время самого длинного ответа на этой скорости (пришло %1 байт)</translation>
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
</context>
</TS>
