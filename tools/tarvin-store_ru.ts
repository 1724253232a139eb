<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Tx</name>
    <message>
        <source>a task line begins with expect, not a name</source>
        <translation>строка задания начинается со слова expect, а не с имени</translation>
    </message>
    <message>
        <source>unknown word &apos;%1&apos;: a task line begins with expect</source>
        <translation>неизвестное слово «%1»: строка задания начинается со слова expect</translation>
    </message>
    <message>
        <source>points needs a whole number, 0 or more</source>
        <translation>после points нужно целое число, 0 или больше</translation>
    </message>
    <message>
        <source>points needs a whole number, 0 or more, found %1</source>
        <translation>после points нужно целое число, 0 или больше, а стоит %1</translation>
    </message>
    <message>
        <source>unexpected %1: points comes last on the line</source>
        <translation>лишнее %1: points стоит в конце строки</translation>
    </message>
    <message>
        <source>%1 is empty</source>
        <translation>%1: пусто</translation>
    </message>
    <message>
        <source>unexpected %1 after %2</source>
        <translation>лишнее %1 после: %2</translation>
    </message>
    <message>
        <source>expect no needs subject, object, rights or journal%1</source>
        <translation>после expect no нужно subject, object, rights или journal%1</translation>
    </message>
    <message>
        <source>, found %1</source>
        <translation>, а стоит %1</translation>
    </message>
    <message>
        <source>unknown word &apos;%1&apos; after expect no: subject, object, rights or journal</source>
        <translation>неизвестное слово «%1» после expect no: нужно subject, object, rights или journal</translation>
    </message>
    <message>
        <source>the object&apos;s name</source>
        <translation>имя объекта</translation>
    </message>
    <message>
        <source>the subject&apos;s name</source>
        <translation>имя субъекта</translation>
    </message>
    <message>
        <source>unexpected name %1</source>
        <translation>лишнее имя %1</translation>
    </message>
    <message>
        <source>level is given twice</source>
        <translation>уровень (level) задан дважды</translation>
    </message>
    <message>
        <source>categories are given twice</source>
        <translation>категории (categories) заданы дважды</translation>
    </message>
    <message>
        <source>parent is given twice</source>
        <translation>родитель (parent) задан дважды</translation>
    </message>
    <message>
        <source>the parent&apos;s name (or none for a root)</source>
        <translation>имя родителя (или none для корневого объекта)</translation>
    </message>
    <message>
        <source>unknown word &apos;%1&apos; in an expect object line (expected level, categories, parent or points)</source>
        <translation>неизвестное слово «%1» в строке expect object (ожидалось level, categories, parent или points)</translation>
    </message>
    <message>
        <source>unknown word &apos;%1&apos; in an expect subject line (expected level, categories or points)</source>
        <translation>неизвестное слово «%1» в строке expect subject (ожидалось level, categories или points)</translation>
    </message>
    <message>
        <source>the rights are missing (letters of r e w a c; expect no rights for none)</source>
        <translation>не указаны права (буквы r e w a c; для отсутствия прав — expect no rights)</translation>
    </message>
    <message>
        <source>the rights</source>
        <translation>права</translation>
    </message>
    <message>
        <source>expected one right letter (r, e, w, a or c) after the object</source>
        <translation>после объекта ожидалась одна буква права (r, e, w, a или c)</translation>
    </message>
    <message>
        <source>expected &apos;by&apos; and the name of the subject that passed the right</source>
        <translation>ожидалось by и имя субъекта, передавшего право</translation>
    </message>
    <message>
        <source>the grantor&apos;s name</source>
        <translation>имя передавшего право</translation>
    </message>
    <message>
        <source>expected who: a subject&apos;s name in double quotes, administrator or program, found %1</source>
        <translation>ожидалось, кто: имя субъекта в двойных кавычках, administrator или program, а стоит %1</translation>
    </message>
    <message>
        <source>the act is missing after who: one of %1</source>
        <translation>после «кто» не указано действие: одно из %1</translation>
    </message>
    <message>
        <source>unknown act &apos;%1&apos;: one of %2</source>
        <translation>неизвестное действие «%1»: одно из %2</translation>
    </message>
    <message>
        <source>unknown verdict &apos;%1&apos;: %2</source>
        <translation>неизвестный итог «%1»: %2</translation>
    </message>
    <message>
        <source>because needs a reason: %1 or a text in double quotes</source>
        <translation>после because нужна причина: %1 или текст в двойных кавычках</translation>
    </message>
    <message>
        <source>the reason&apos;s text is empty</source>
        <translation>текст причины пуст</translation>
    </message>
    <message>
        <source>unknown reason &apos;%1&apos;: %2 or a text in double quotes</source>
        <translation>неизвестная причина «%1»: %2 или текст в двойных кавычках</translation>
    </message>
    <message>
        <source>the reason</source>
        <translation>причина</translation>
    </message>
    <message>
        <source>the verdict</source>
        <translation>итог</translation>
    </message>
    <message>
        <source>the act</source>
        <translation>действие</translation>
    </message>
    <message>
        <source>level %1</source>
        <translation>уровень %1</translation>
    </message>
    <message>
        <source>categories %1</source>
        <translation>категории %1</translation>
    </message>
    <message>
        <source>parent %1</source>
        <translation>родитель %1</translation>
    </message>
    <message>
        <source>found %1</source>
        <translation>найдено: %1</translation>
    </message>
    <message>
        <source>no journal in the folder</source>
        <translation>в папке нет журнала</translation>
    </message>
    <message>
        <source>no matching journal line; the nearest: %1</source>
        <translation>подходящей строки журнала нет; ближайшая: %1</translation>
    </message>
    <message>
        <source>no matching journal line</source>
        <translation>подходящей строки журнала нет</translation>
    </message>
    <message>
        <source>the subject is there</source>
        <translation>субъект есть</translation>
    </message>
    <message>
        <source>no such subject</source>
        <translation>такого субъекта нет</translation>
    </message>
    <message>
        <source>the object is there</source>
        <translation>объект есть</translation>
    </message>
    <message>
        <source>no such object</source>
        <translation>такого объекта нет</translation>
    </message>
    <message>
        <source>no such subject, no such object</source>
        <translation>такого субъекта нет, такого объекта нет</translation>
    </message>
    <message>
        <source>found no right %1</source>
        <translation>права %1 нет</translation>
    </message>
    <message>
        <source>found no grantor</source>
        <translation>передавший право не записан</translation>
    </message>
    <message>
        <source>found grantor %1</source>
        <translation>право передал %1</translation>
    </message>
    <message>
        <source>found no rights</source>
        <translation>прав нет</translation>
    </message>
    <message>
        <source>found rights %1</source>
        <translation>права: %1</translation>
    </message>
    <message>
        <source>1 point</source>
        <translation>1 балл</translation>
    </message>
    <message numerus="yes">
        <source>%n points</source>
        <translation>
            <numerusform>%n балл</numerusform>
            <numerusform>%n балла</numerusform>
            <numerusform>%n баллов</numerusform>
        </translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>не обычный файл</translation>
    </message>
    <message>
        <source>the name is not valid UTF-8</source>
        <translation>имя не в кодировке UTF-8</translation>
    </message>
    <message>
        <source>the character &apos;%1&apos; has no place in Windows-1251: no subject&apos;s name holds it</source>
        <translation>символа «%1» нет в Windows-1251: ни в одном имени субъекта его быть не может</translation>
    </message>
    <message>
        <source>the name is empty</source>
        <translation>имя пустое</translation>
    </message>
    <message>
        <source>a line begins with subject, object, rights, grantor or raw, not a name</source>
        <translation>строка начинается со слова subject, object, rights, grantor или raw, а не с имени</translation>
    </message>
    <message>
        <source>unknown word &apos;%1&apos;: a line begins with subject, object, rights, grantor or raw</source>
        <translation>неизвестное слово «%1»: строка начинается со слова subject, object, rights, grantor или raw</translation>
    </message>
    <message>
        <source>subject slot 0 does not exist: slots count from 1</source>
        <translation>ячейки субъекта 0 нет: ячейки считаются с 1</translation>
    </message>
    <message>
        <source>object slot 0 does not exist: slots count from 1</source>
        <translation>ячейки объекта 0 нет: ячейки считаются с 1</translation>
    </message>
    <message>
        <source>expected a slot number or the subject&apos;s name, found %1</source>
        <translation>ожидался номер ячейки или имя субъекта, а стоит %1</translation>
    </message>
    <message>
        <source>expected a slot number or the object&apos;s name, found %1</source>
        <translation>ожидался номер ячейки или имя объекта, а стоит %1</translation>
    </message>
    <message>
        <source>the subject&apos;s name is empty: an empty name marks a free slot</source>
        <translation>имя субъекта пустое: пустое имя означает свободную ячейку</translation>
    </message>
    <message>
        <source>the object&apos;s name is empty: an empty name marks a free slot</source>
        <translation>имя объекта пустое: пустое имя означает свободную ячейку</translation>
    </message>
    <message>
        <source>the parent&apos;s name</source>
        <translation>имя родителя</translation>
    </message>
    <message>
        <source>the parent&apos;s name is empty: leave parent out for a root</source>
        <translation>имя родителя пустое: у корневого объекта parent не пишут</translation>
    </message>
    <message>
        <source>unknown word &apos;%1&apos; in a subject line (expected level, categories)</source>
        <translation>неизвестное слово «%1» в строке субъекта (ожидалось level, categories)</translation>
    </message>
    <message>
        <source>unknown word &apos;%1&apos; in a object line (expected level, categories, parent)</source>
        <translation>неизвестное слово «%1» в строке объекта (ожидалось level, categories, parent)</translation>
    </message>
    <message>
        <source>the subject&apos;s level is missing (level 1..4)</source>
        <translation>не указан уровень субъекта (level 1..4)</translation>
    </message>
    <message>
        <source>the object&apos;s level is missing (level 1..4)</source>
        <translation>не указан уровень объекта (level 1..4)</translation>
    </message>
    <message>
        <source>the subject is missing (a name in double quotes or a slot number)</source>
        <translation>не указан субъект (имя в двойных кавычках или номер ячейки)</translation>
    </message>
    <message>
        <source>the object is missing (a name in double quotes or a slot number)</source>
        <translation>не указан объект (имя в двойных кавычках или номер ячейки)</translation>
    </message>
    <message>
        <source>expected the subject (a name in double quotes or a slot number), found %1</source>
        <translation>ожидался субъект (имя в двойных кавычках или номер ячейки), а стоит %1</translation>
    </message>
    <message>
        <source>expected the object (a name in double quotes or a slot number), found %1</source>
        <translation>ожидался объект (имя в двойных кавычках или номер ячейки), а стоит %1</translation>
    </message>
    <message>
        <source>the rights are missing (letters of r e w a c)</source>
        <translation>не указаны права (буквы r e w a c)</translation>
    </message>
    <message>
        <source>unexpected %1 after the rights</source>
        <translation>лишнее %1 после прав</translation>
    </message>
    <message>
        <source>the grantor&apos;s name is empty: leave the line out when nobody passed the right</source>
        <translation>имя передавшего право пустое: если право никто не передавал, строку не пишут</translation>
    </message>
    <message>
        <source>unexpected %1 after the grantor</source>
        <translation>лишнее %1 после передавшего право</translation>
    </message>
    <message>
        <source>expected subject, object or matrix after raw</source>
        <translation>после raw ожидалось subject, object или matrix</translation>
    </message>
    <message>
        <source>expected a subject slot 1..%1</source>
        <translation>ожидался номер ячейки субъекта 1..%1</translation>
    </message>
    <message>
        <source>expected a object slot 1..%1</source>
        <translation>ожидался номер ячейки объекта 1..%1</translation>
    </message>
    <message>
        <source>unknown table &apos;%1&apos; after raw (subject, object or matrix)</source>
        <translation>неизвестная таблица «%1» после raw (subject, object или matrix)</translation>
    </message>
    <message>
        <source>expected +OFFSET, the first byte&apos;s place in the record</source>
        <translation>ожидалось +СМЕЩЕНИЕ, место первого байта в записи</translation>
    </message>
    <message>
        <source>expected the bytes as pairs of hex digits</source>
        <translation>ожидались байты парами шестнадцатеричных цифр</translation>
    </message>
    <message>
        <source>the bytes run past the end of the matrix record (%1 bytes)</source>
        <translation>байты выходят за конец матрицы (её длина в байтах — %1)</translation>
    </message>
    <message>
        <source>the bytes run past the end of the subject record (%1 bytes)</source>
        <translation>байты выходят за конец записи субъекта (её длина в байтах — %1)</translation>
    </message>
    <message>
        <source>the bytes run past the end of the object record (%1 bytes)</source>
        <translation>байты выходят за конец записи объекта (её длина в байтах — %1)</translation>
    </message>
    <message>
        <source>unexpected %1 after the bytes</source>
        <translation>лишнее %1 после байтов</translation>
    </message>
    <message>
        <source>subject slot %1 is past the table&apos;s %2 slots</source>
        <translation>ячейка субъекта %1 за пределами таблицы из %2 ячеек</translation>
    </message>
    <message>
        <source>object slot %1 is past the table&apos;s %2 slots</source>
        <translation>ячейка объекта %1 за пределами таблицы из %2 ячеек</translation>
    </message>
    <message>
        <source>subject slot %1 is already used at line %2</source>
        <translation>ячейка субъекта %1 уже занята в строке %2</translation>
    </message>
    <message>
        <source>object slot %1 is already used at line %2</source>
        <translation>ячейка объекта %1 уже занята в строке %2</translation>
    </message>
    <message>
        <source>the table of subjects is full: it has %1 slots</source>
        <translation>таблица субъектов заполнена: в ней %1 ячеек</translation>
    </message>
    <message>
        <source>the table of objects is full: it has %1 slots</source>
        <translation>таблица объектов заполнена: в ней %1 ячеек</translation>
    </message>
    <message>
        <source>subject slot %1 is not in the scenario</source>
        <translation>ячейки субъекта %1 нет в сценарии</translation>
    </message>
    <message>
        <source>object slot %1 is not in the scenario</source>
        <translation>ячейки объекта %1 нет в сценарии</translation>
    </message>
    <message>
        <source>subject %1 is not in the scenario</source>
        <translation>субъекта %1 нет в сценарии</translation>
    </message>
    <message>
        <source>object %1 is not in the scenario</source>
        <translation>объекта %1 нет в сценарии</translation>
    </message>
    <message>
        <source>subject %1 is borne by more than one subject (slots %2 and %3); name it by its slot</source>
        <translation>имя %1 носят несколько субъектов (ячейки %2 и %3); укажите субъект номером ячейки</translation>
    </message>
    <message>
        <source>object %1 is borne by more than one object (slots %2 and %3); name it by its slot</source>
        <translation>имя %1 носят несколько объектов (ячейки %2 и %3); укажите объект номером ячейки</translation>
    </message>
    <message>
        <source>the rights of subject %1 on object %2 are already given at line %3</source>
        <translation>права субъекта %1 на объект %2 уже заданы в строке %3</translation>
    </message>
    <message>
        <source>the grantor of right %1 of subject %2 on object %3 is already given at line %4</source>
        <translation>передавший право %1 субъекту %2 на объект %3 уже задан в строке %4</translation>
    </message>
    <message>
        <source>the current level (bytes +64..+67) is not 1: the program saves it as 1</source>
        <translation>текущий уровень (байты +64..+67) не 1: программа сохраняет его как 1</translation>
    </message>
    <message>
        <source>, record %1</source>
        <translation>, запись %1</translation>
    </message>
    <message>
        <source>the file is missing</source>
        <translation>файла нет</translation>
    </message>
    <message>
        <source>record %1 ends after %2 of its %3 bytes</source>
        <translation>запись %1 обрывается после %2 из %3 байт</translation>
    </message>
    <message>
        <source>it ends after record %1</source>
        <translation>он кончается после записи %1</translation>
    </message>
    <message>
        <source>the file is %1 bytes, short of %2: %3; the program stops loading there</source>
        <translation>длина файла в байтах — %1, меньше %2: %3; программа на этом прекращает загрузку</translation>
    </message>
    <message>
        <source>the file is %1 bytes: the %2 bytes after record %3 are never read; the program keeps the whole file as a .bak copy when it saves</source>
        <translation>длина файла в байтах — %1: байты после записи %3, всего %2, не читаются; при сохранении программа оставляет весь файл копией .bak</translation>
    </message>
    <message>
        <source>%1 %2 is out of range 1..4</source>
        <translation>%1 %2 вне диапазона 1..4</translation>
    </message>
    <message>
        <source>category %1 flag is %2, not 0 or 1</source>
        <translation>флаг категории %1 равен %2, а не 0 или 1</translation>
    </message>
    <message>
        <source>%1 length %2 is over 50 (the program refuses to load the file)</source>
        <translation>%1: длина %2 больше 50 (программа не загрузит файл)</translation>
    </message>
    <message>
        <source>name</source>
        <translation>имя</translation>
    </message>
    <message>
        <source>grantor of right %1 on object slot %2</source>
        <translation>передавший право %1 на объект в ячейке %2</translation>
    </message>
    <message>
        <source>base level</source>
        <translation>базовый уровень</translation>
    </message>
    <message>
        <source>current level</source>
        <translation>текущий уровень</translation>
    </message>
    <message>
        <source>name %1 is also borne by subject %2</source>
        <translation>имя %1 носит и субъект %2</translation>
    </message>
    <message>
        <source>grantor %1 of right %2 on object slot %3 names no subject</source>
        <translation>право %2 на объект в ячейке %3 передал %1, а такого субъекта нет</translation>
    </message>
    <message>
        <source>parent name</source>
        <translation>имя родителя</translation>
    </message>
    <message>
        <source>level</source>
        <translation>уровень</translation>
    </message>
    <message>
        <source>name %1 is also borne by object %2</source>
        <translation>имя %1 носит и объект %2</translation>
    </message>
    <message>
        <source>parent %1 names no object</source>
        <translation>родитель %1: такого объекта нет</translation>
    </message>
    <message>
        <source>object %1 names itself as its parent</source>
        <translation>объект %1 назван своим же родителем</translation>
    </message>
    <message>
        <source>level %1 is above level %2 of its parent %3 (object %4)</source>
        <translation>уровень %1 выше уровня %2 его родителя %3 (объект %4)</translation>
    </message>
    <message>
        <source> and </source>
        <translation> и </translation>
    </message>
    <message>
        <source>objects %1 form a cycle of parents: %2</source>
        <translation>объекты %1 образуют цикл родителей: %2</translation>
    </message>
    <message>
        <source>object slot %1, subject slot %2, right %3 holds %4, not 0 or 1</source>
        <translation>объект в ячейке %1, субъект в ячейке %2, право %3: значение %4, а не 0 или 1</translation>
    </message>
    <message>
        <source>%1: not a folder</source>
        <translation>%1: не папка</translation>
    </message>
    <message>
        <source>Usage: tarvin-store dump [--all] [DIR]
Prints the store in DIR (default: the current folder) as a scenario text in UTF-8:
every live subject and object, the matrix cells that hold a right and the
recorded grantors. &apos;tarvin-store build&apos; reads the same text back.

  --all   also print, as &apos;raw&apos; lines, the bytes the other lines do not hold:
          free slots that keep bytes, bytes behind the end of a name, gap and
          reserved bytes, and matrix cells of free slots; with them a build
          gives back the very same files

Exit codes: 0 printed, 1 the store is damaged (see &apos;tarvin-store check&apos;),
2 bad command line, 3 a store file is missing or cannot be read.
</source>
        <translation>Использование: tarvin-store dump [--all] [ПАПКА]
Выводит модель из ПАПКИ (по умолчанию текущей) текстом сценария в UTF-8: каждый
живой субъект и объект, клетки матрицы, в которых есть право, и записанных
передавших права. «tarvin-store build» читает этот текст обратно.

  --all   вывести строками raw и байты, которых нет в остальных строках:
          свободные ячейки с байтами, байты за концом имени, байты промежутков и
          резерва, клетки матрицы свободных ячеек; с ними build возвращает
          те же самые файлы

Коды выхода: 0 выведено, 1 модель повреждена (см. «tarvin-store check»),
2 ошибка в командной строке, 3 файла модели нет или он не читается.
</translation>
    </message>
    <message>
        <source>Usage: tarvin-store dot [DIR]
Prints the store in DIR (default: the current folder) as a Graphviz graph in
UTF-8: every object a box with its level and categories and an arrow to its
parent (a parent that names no object is drawn dashed), every subject an ellipse
with its clearance and categories and a dotted arrow, labelled with the letters
of r e w a c, to each object it holds a right on. For a picture:
  tarvin-store dot DIR | dot -Tsvg &gt; model.svg

Exit codes: 0 printed, 1 the store is damaged (see &apos;tarvin-store check&apos;),
2 bad command line, 3 a store file is missing or cannot be read.
</source>
        <translation>Использование: tarvin-store dot [ПАПКА]
Выводит модель из ПАПКИ (по умолчанию текущей) графом Graphviz в UTF-8: каждый
объект — прямоугольник с уровнем и категориями и стрелкой к родителю (родитель,
который не объект, рисуется пунктиром), каждый субъект — эллипс с допуском и
категориями и точечной стрелкой с буквами r e w a c к каждому объекту, на
который у него есть право. Для картинки:
  tarvin-store dot ПАПКА | dot -Tsvg &gt; model.svg

Коды выхода: 0 выведено, 1 модель повреждена (см. «tarvin-store check»),
2 ошибка в командной строке, 3 файла модели нет или он не читается.
</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; needs a value</source>
        <translation>у параметра «%1» нет значения</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; is given twice</source>
        <translation>параметр «%1» задан дважды</translation>
    </message>
    <message>
        <source>Try &apos;%1&apos;.</source>
        <translation>Справка: «%1».</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>неизвестный параметр «%1»</translation>
    </message>
    <message>
        <source>too many arguments (unexpected &apos;%1&apos;)</source>
        <translation>слишком много аргументов (лишний «%1»)</translation>
    </message>
    <message>
        <source>%1: no such folder</source>
        <translation>%1: нет такой папки</translation>
    </message>
    <message numerus="yes">
        <source>... and %n more</source>
        <translation>
            <numerusform>... и ещё %n</numerusform>
            <numerusform>... и ещё %n</numerusform>
            <numerusform>... и ещё %n</numerusform>
        </translation>
    </message>
    <message>
        <source>1 error</source>
        <translation>1 ошибка</translation>
    </message>
    <message numerus="yes">
        <source>%n errors</source>
        <translation>
            <numerusform>%n ошибка</numerusform>
            <numerusform>%n ошибки</numerusform>
            <numerusform>%n ошибок</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2 is missing</source>
        <translation>%1: нет файла %2</translation>
    </message>
    <message>
        <source>the store is damaged; &apos;tarvin-store check&apos; tells all that is wrong</source>
        <translation>модель повреждена; всё, что не так, покажет «tarvin-store check»</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>не читается</translation>
    </message>
    <message>
        <source>the scenario file is missing</source>
        <translation>не указан файл сценария</translation>
    </message>
    <message>
        <source>%1; nothing was written</source>
        <translation>%1; ничего не записано</translation>
    </message>
    <message>
        <source>warning: </source>
        <translation>предупреждение: </translation>
    </message>
    <message>
        <source>%1 already holds %2; nothing was written (--force replaces them)</source>
        <translation>в %1 уже есть %2; ничего не записано (--force их заменит)</translation>
    </message>
    <message>
        <source>Wrote %1, %2 and %3 into %4</source>
        <translation>Записаны %1, %2 и %3 в %4</translation>
    </message>
    <message>
        <source>No findings.</source>
        <translation>Замечаний нет.</translation>
    </message>
    <message>
        <source>1 finding.</source>
        <translation>1 замечание.</translation>
    </message>
    <message numerus="yes">
        <source>%n findings.</source>
        <translation>
            <numerusform>%n замечание.</numerusform>
            <numerusform>%n замечания.</numerusform>
            <numerusform>%n замечаний.</numerusform>
        </translation>
    </message>
    <message>
        <source>--since &apos;%1&apos; is not a time (YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS)</source>
        <translation>--since «%1» — не время (ГГГГ-ММ-ДД, ГГГГ-ММ-ДД ЧЧ:ММ или ГГГГ-ММ-ДД ЧЧ:ММ:СС)</translation>
    </message>
    <message>
        <source>not a journal line, left out</source>
        <translation>не строка журнала, пропущена</translation>
    </message>
    <message>
        <source>no line of the journal is by %1</source>
        <translation>в журнале нет ни одной строки %1</translation>
    </message>
    <message>
        <source>no line of the journal passes %1</source>
        <translation>ни одна строка журнала не проходит %1</translation>
    </message>
    <message>
        <source>--subject and --since</source>
        <translation>--subject и --since</translation>
    </message>
    <message>
        <source>--separator goes with --csv</source>
        <translation>--separator задают вместе с --csv</translation>
    </message>
    <message>
        <source>--separator &apos;%1&apos;: the separator is &apos;;&apos;, &apos;,&apos; or tab</source>
        <translation>--separator «%1»: разделитель — &apos;;&apos;, &apos;,&apos; или tab</translation>
    </message>
    <message>
        <source>the task file is missing</source>
        <translation>не указан файл задания</translation>
    </message>
    <message>
        <source>no folder to grade: name one or more after the task</source>
        <translation>нет папки для проверки: укажите одну или несколько после задания</translation>
    </message>
    <message>
        <source>%1; nothing was graded</source>
        <translation>%1; ничего не проверено</translation>
    </message>
    <message>
        <source>%1 holds no expectation; nothing was graded</source>
        <translation>в %1 нет ни одного ожидания; ничего не проверено</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>папка</translation>
    </message>
    <message>
        <source>status</source>
        <translation>состояние</translation>
    </message>
    <message>
        <source>points</source>
        <translation>баллы</translation>
    </message>
    <message>
        <source>max</source>
        <translation>из</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>не выполнено</translation>
    </message>
    <message>
        <source>no such folder</source>
        <translation>нет такой папки</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>не папка</translation>
    </message>
    <message>
        <source>the store does not load: %1</source>
        <translation>модель не загружается: %1</translation>
    </message>
    <message>
        <source>the journal cannot be read: %1</source>
        <translation>журнал не читается: %1</translation>
    </message>
    <message>
        <source>graded</source>
        <translation>проверена</translation>
    </message>
    <message>
        <source>not graded</source>
        <translation>не проверена</translation>
    </message>
    <message>
        <source>%1: %2 of %3</source>
        <translation>%1: %2 из %3</translation>
    </message>
    <message>
        <source>not graded: %1</source>
        <translation>не проверена: %1</translation>
    </message>
    <message>
        <source>line %1, %2: %3</source>
        <translation>строка %1, %2: %3</translation>
    </message>
    <message>
        <source>%1 of 1 folder not graded</source>
        <translation>не проверена %1 из 1 папки</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n folders not graded</source>
        <translation>
            <numerusform>не проверено %1 из %n папки</numerusform>
            <numerusform>не проверено %1 из %n папок</numerusform>
            <numerusform>не проверено %1 из %n папок</numerusform>
        </translation>
    </message>
    <message>
        <source>the line is not valid UTF-8</source>
        <translation>строка не в кодировке UTF-8</translation>
    </message>
    <message>
        <source>the name holds the control character %1 at column %2 (write a byte of the store as \xHH)</source>
        <translation>в имени управляющий символ %1 в столбце %2 (байт модели пишут как \xHH)</translation>
    </message>
    <message>
        <source>unknown escape \%1 in a name (write \&quot;, \\ or \xHH)</source>
        <translation>неизвестная последовательность \%1 в имени (пишут \&quot;, \\ или \xHH)</translation>
    </message>
    <message>
        <source>the character &apos;%1&apos; (%2) has no place in Windows-1251</source>
        <translation>символа «%1» (%2) нет в Windows-1251</translation>
    </message>
    <message>
        <source>a name&apos;s closing double quote is missing</source>
        <translation>у имени нет закрывающей двойной кавычки</translation>
    </message>
    <message>
        <source>expected %1 in double quotes, found %2</source>
        <translation>ожидалось %1 в двойных кавычках, а стоит %2</translation>
    </message>
    <message>
        <source>expected %1 in double quotes</source>
        <translation>ожидалось %1 в двойных кавычках</translation>
    </message>
    <message>
        <source>level needs a number 1..4</source>
        <translation>после level нужно число 1..4</translation>
    </message>
    <message>
        <source>unknown level %1: a level is 1 unclassified, 2 confidential, 3 secret or 4 top secret</source>
        <translation>неизвестный уровень %1: уровень — 1 несекретно, 2 конфиденциально, 3 секретно или 4 совершенно секретно</translation>
    </message>
    <message>
        <source>category %1 is given twice</source>
        <translation>категория %1 задана дважды</translation>
    </message>
    <message>
        <source>unknown category &apos;%1&apos;: categories are atomic, military, other or none</source>
        <translation>неизвестная категория «%1»: категории — atomic, military, other или none</translation>
    </message>
    <message>
        <source>categories none cannot stand beside a category</source>
        <translation>categories none не ставят рядом с категорией</translation>
    </message>
    <message>
        <source>categories needs atomic, military, other or none</source>
        <translation>после categories нужно atomic, military, other или none</translation>
    </message>
    <message>
        <source>unknown right &apos;%1&apos;: rights are r read, e execute, w write, a modify, c control</source>
        <translation>неизвестное право «%1»: права — r чтение, e исполнение, w запись, a модификация, c управление</translation>
    </message>
    <message>
        <source>right %1 is given twice</source>
        <translation>право %1 задано дважды</translation>
    </message>
    <message>
        <source>not awarded: the journal is not trusted</source>
        <translation>не засчитано: журналу нельзя доверять</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>нет файла %1</translation>
    </message>
    <message>
        <source>%1 has %2 bytes, not %3</source>
        <translation>длина %1 в байтах — %2, а не %3</translation>
    </message>
    <message>
        <source>it has no check value, yet lines before it have one</source>
        <translation>у неё нет контрольного значения, хотя у строк до неё оно есть</translation>
    </message>
    <message>
        <source>its check value does not follow from the lines before it</source>
        <translation>её контрольное значение не следует из строк до неё</translation>
    </message>
    <message>
        <source>the journal holds no line in the journal&apos;s form</source>
        <translation>в журнале нет ни одной строки в форме журнала</translation>
    </message>
    <message>
        <source>%1 breaks the chain: %2</source>
        <translation>%1 рвёт цепочку: %2</translation>
    </message>
    <message>
        <source>no line has a check value: the journal was written before lines had one, or by hand</source>
        <translation>ни у одной строки нет контрольного значения: журнал написан до того, как они появились, или вручную</translation>
    </message>
    <message>
        <source>no start or save line with a check value names the store files&apos; digest</source>
        <translation>ни одна строка запуска или сохранения с контрольным значением не называет отпечаток файлов модели</translation>
    </message>
    <message>
        <source>the store files cannot be matched to the last save, %1: %2</source>
        <translation>файлы модели не сверить с последним сохранением, %1: %2</translation>
    </message>
    <message>
        <source>the store files do not match the last save, %1: they were changed after it</source>
        <translation>файлы модели не сходятся с последним сохранением, %1: их изменили после него</translation>
    </message>
    <message>
        <source>1 line</source>
        <translation>1 строка</translation>
    </message>
    <message numerus="yes">
        <source>%n lines</source>
        <translation>
            <numerusform>%n строка</numerusform>
            <numerusform>%n строки</numerusform>
            <numerusform>%n строк</numerusform>
        </translation>
    </message>
    <message>
        <source>not trusted: %1</source>
        <translation>нельзя доверять: %1</translation>
    </message>
    <message>
        <source>whole: %1 chained, the store files match the last save, %2</source>
        <translation>цел: в цепочке %1, файлы модели сходятся с последним сохранением, %2</translation>
    </message>
    <message>
        <source>%1 at the start written without a check value (unchained), not counted</source>
        <translation>%1 в начале записаны без контрольного значения (вне цепочки), не учитываются</translation>
    </message>
    <message>
        <source>%1 follows an older part of the journal that was moved away: it is taken as it stands</source>
        <translation>%1 следует за старой частью журнала, которую убрали: она принята как есть</translation>
    </message>
    <message>
        <source>the store files changed outside the program between %1 and %2</source>
        <translation>файлы модели изменены вне программы между %1 и %2</translation>
    </message>
    <message>
        <source>%1 tells of lines the program could not write before it</source>
        <translation>%1 сообщает о строках, которые программа не смогла записать перед ней</translation>
    </message>
    <message>
        <source>same work as: %1</source>
        <translation>та же работа, что у: %1</translation>
    </message>
    <message>
        <source>the program is running in this folder (process %1): grade it once the program has been closed</source>
        <translation>в этой папке работает программа (процесс %1): оцените её, когда программу закроют</translation>
    </message>
    <message>
        <source>--check takes neither --subject nor --since</source>
        <translation>--check не сочетается ни с --subject, ни с --since</translation>
    </message>
    <message>
        <source>journal not trusted: %1</source>
        <translation>журналу нельзя доверять: %1</translation>
    </message>
    <message>
        <source>%1: a save that was cut short could not be finished; the files may come from two saves</source>
        <translation>%1: прерванное сохранение не удалось завершить; файлы могут быть от двух разных сохранений</translation>
    </message>
    <message>
        <source>%1: cannot be locked</source>
        <translation>%1: папку не удалось заблокировать</translation>
    </message>
    <message>
        <source>%1: the program is running in this folder (%2 is held); nothing was written. Close the program there, then build again.</source>
        <translation>%1: в этой папке работает программа (%2 занят); ничего не записано. Закройте там программу и запустите build снова.</translation>
    </message>
    <message>
        <source>--count &apos;%1&apos;: the number of questions is a whole number from 1 to %2</source>
        <translation>--count «%1»: число вопросов — целое число от 1 до %2</translation>
    </message>
    <message>
        <source>--seed &apos;%1&apos;: the seed is a whole number from 0 to %2</source>
        <translation>--seed «%1»: начальное число — целое число от 0 до %2</translation>
    </message>
    <message>
        <source>read</source>
        <comment>a request</comment>
        <translation>чтение</translation>
    </message>
    <message>
        <source>write</source>
        <comment>a request</comment>
        <translation>запись</translation>
    </message>
    <message>
        <source>modify</source>
        <comment>a request</comment>
        <translation>модификация</translation>
    </message>
    <message>
        <source>execute</source>
        <comment>a request</comment>
        <translation>исполнение</translation>
    </message>
    <message>
        <source>the right in the access matrix</source>
        <comment>a test</comment>
        <translation>право в матрице доступа</translation>
    </message>
    <message>
        <source>categories</source>
        <comment>a test</comment>
        <translation>категории</translation>
    </message>
    <message>
        <source>full list of current accesses</source>
        <comment>a test</comment>
        <translation>полный список текущих доступов</translation>
    </message>
    <message>
        <source>Subject %1: base level %2, categories: %3.</source>
        <translation>Субъект %1: базовый уровень %2, категории: %3.</translation>
    </message>
    <message>
        <source>Its current level: %1.</source>
        <translation>Его текущий уровень: %1.</translation>
    </message>
    <message>
        <source>Object %1: level %2, categories: %3.</source>
        <translation>Объект %1: уровень %2, категории: %3.</translation>
    </message>
    <message>
        <source>Rights of the subject on the object in the matrix: %1.</source>
        <translation>Права субъекта на объект в матрице: %1.</translation>
    </message>
    <message>
        <source>none</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>Request: %1.</source>
        <translation>Запрос: %1.</translation>
    </message>
    <message>
        <source>granted</source>
        <translation>монитор разрешит</translation>
    </message>
    <message>
        <source>refused by: %1</source>
        <translation>монитор откажет, по проверкам: %1</translation>
    </message>
    <message>
        <source>Quiz on the model in %1 (seed %2)</source>
        <translation>Тест по модели в папке %1 (начальное число %2)</translation>
    </message>
    <message>
        <source>%1: answers</source>
        <translation>%1: ответы</translation>
    </message>
    <message>
        <source>Questions: %1</source>
        <translation>Вопросов: %1</translation>
    </message>
    <message>
        <source>a grant</source>
        <translation>разрешение</translation>
    </message>
    <message>
        <source>a refusal by %1</source>
        <translation>отказ (%1)</translation>
    </message>
    <message>
        <source>Not in this quiz, since the model gives no such answer: %1.</source>
        <translation>В этом тесте нет, потому что модель не даёт такого ответа: %1.</translation>
    </message>
    <message>
        <source>Not in this quiz, for want of questions (--count %1): %2.</source>
        <translation>В этом тесте нет, не хватило вопросов (--count %1): %2.</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Фамилия, имя:</translation>
    </message>
    <message>
        <source>Answer:</source>
        <translation>Ответ:</translation>
    </message>
    <message>
        <source>refused by:</source>
        <translation>монитор откажет, по проверкам:</translation>
    </message>
    <message>
        <source>en</source>
        <comment>the language of the quiz page</comment>
        <translation>ru</translation>
    </message>
    <message>
        <source>%1: the model holds no subject or no object to ask about</source>
        <translation>%1: в модели нет субъектов или объектов, о которых можно спросить</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos; (dump, build, check, dot, journal, grade or quiz)</source>
        <translation>неизвестная команда «%1» (dump, build, check, dot, journal, grade или quiz)</translation>
    </message>
    <message>
        <source>Fewer questions than asked for: the model gives %1 different ones.</source>
        <translation>Вопросов меньше, чем запрошено: всего разных вопросов в модели — %1.</translation>
    </message>
    <message>
        <source>For each request tell whether the security monitor grants it and, when it refuses it, which tests refuse it.</source>
        <translation>Для каждого запроса укажите, разрешит ли его монитор безопасности, а если откажет, то по каким проверкам.</translation>
    </message>
    <message>
        <source>Rights in the matrix: r read, e execute, w write, a modify, c control.</source>
        <translation>Права в матрице: r чтение, e исполнение, w запись, a модификация, c управление.</translation>
    </message>
    <message>
        <source>expect needs subject, object, rights, grantor, journal, prediction or predictions%1</source>
        <translation>после expect нужно subject, object, rights, grantor, journal, prediction или predictions%1</translation>
    </message>
    <message>
        <source>unknown word &apos;%1&apos; after expect: subject, object, rights, grantor, journal, prediction or predictions</source>
        <translation>неизвестное слово «%1» после expect: нужно subject, object, rights, grantor, journal, prediction или predictions</translation>
    </message>
    <message>
        <source>the request is missing after the subject&apos;s name: read, write, modify or execute</source>
        <translation>после имени субъекта нет запроса: read, write, modify или execute</translation>
    </message>
    <message>
        <source>unknown request &apos;%1&apos;: read, write, modify or execute</source>
        <translation>неизвестный запрос «%1»: read, write, modify или execute</translation>
    </message>
    <message>
        <source>the verdict is missing after the object&apos;s name: right or wrong</source>
        <translation>после имени объекта нет итога: right или wrong</translation>
    </message>
    <message>
        <source>unknown verdict &apos;%1&apos; of a prediction: right or wrong</source>
        <translation>неизвестный итог прогноза «%1»: right или wrong</translation>
    </message>
    <message>
        <source>expected &apos;at least&apos; and a share after the subject&apos;s name, such as at least 80%1</source>
        <translation>после имени субъекта ожидалось «at least» и доля, например at least 80%1</translation>
    </message>
    <message>
        <source>%, found %1</source>
        <translation>%, а найдено %1</translation>
    </message>
    <message>
        <source>at least needs a share: a whole percentage from 0% to 100%, such as 80%</source>
        <translation>после at least нужна доля: целое число процентов от 0% до 100%, например 80%</translation>
    </message>
    <message>
        <source>unknown share %1: a whole percentage from 0% to 100%, such as 80%</source>
        <translation>неизвестная доля %1: нужно целое число процентов от 0% до 100%, например 80%</translation>
    </message>
    <message>
        <source>the share</source>
        <translation>доли</translation>
    </message>
    <message>
        <source>no matching prediction; the nearest: %1</source>
        <translation>нет подходящего прогноза; ближайший: %1</translation>
    </message>
    <message>
        <source>no prediction of %1 on %2 for %3 in the journal</source>
        <translation>в журнале нет прогноза %1 об объекте %2 для запроса %3</translation>
    </message>
    <message>
        <source>no prediction of %1 in the journal: there is no share to take</source>
        <translation>в журнале нет ни одного прогноза %1: долю взять не из чего</translation>
    </message>
    <message>
        <source>found %1 of %2 predictions right, %3%</source>
        <translation>верных прогнозов: %1 из %2, %3%</translation>
    </message>
    <message numerus="yes">
        <source>the name has %n characters: no subject&apos;s name is over 50</source>
        <translation>
            <numerusform>в имени %n символ: имя субъекта не длиннее 50</numerusform>
            <numerusform>в имени %n символа: имя субъекта не длиннее 50</numerusform>
            <numerusform>в имени %n символов: имя субъекта не длиннее 50</numerusform>
        </translation>
    </message>
    <message>
        <source>the file is in Windows-1251 (cp1251), not UTF-8; convert it with: iconv -f cp1251 -t utf-8 %1 &gt; %2</source>
        <translation>файл в кодировке Windows-1251 (cp1251), а не UTF-8; перекодируйте его: iconv -f cp1251 -t utf-8 %1 &gt; %2</translation>
    </message>
    <message>
        <source>a subject named %1 can never log in: the login window takes the name for the administrator</source>
        <translation>под субъектом %1 никогда не войти: окно входа принимает это имя за администратора</translation>
    </message>
    <message>
        <source>Usage: tarvin-store journal [DIR] [--subject NAME] [--since TIME]
       tarvin-store journal --check [DIR...]
Prints the journal of the program&apos;s events in DIR (default: the current folder),
journal.1.txt (the older part, moved aside at 1 MiB) before journal.txt, so that
the newest line comes last. Each line reads
  TIME | WHO | WHAT | ON | VERDICT | REASON
and ends in the file with its check value, &apos; | #&apos; and 16 hex digits, which is
not printed.

  --check         print no lines: tell, for each DIR, whether the chain of check
                  values is whole and the store files match the last save the
                  journal names, else the first line that breaks it or the
                  mismatch; and name together folders whose journals are the
                  same work (the same chain, or an identical run)
  --subject NAME  only the lines of that subject, its name as the program shows
                  it (&apos;Администратор&apos; for the administrator&apos;s lines,
                  &apos;Программа&apos; for the program&apos;s own: start and save)
  --since TIME    only the lines at or after TIME: YYYY-MM-DD, YYYY-MM-DD HH:MM
                  or YYYY-MM-DD HH:MM:SS (&apos;T&apos; in place of the blank too)
Given both, a line is printed when it passes both.

A line not in the journal&apos;s form (the torn last line of a run that stopped while
writing it) is left out and named on standard error with its file and line.

Exit codes: 0 printed (--check: every journal whole and matching its store),
1 lines not in the journal&apos;s form were left out, or no line passes --subject
and --since (which is said), 2 bad command line, 3 DIR is not a folder, holds
no journal, or a journal file cannot be read, 4 --check: a journal cannot be
trusted, or folders are the same work.
</source>
        <translation>Использование: tarvin-store journal [ПАПКА] [--subject ИМЯ] [--since ВРЕМЯ]
               tarvin-store journal --check [ПАПКА...]
Выводит журнал событий программы в ПАПКЕ (по умолчанию текущей): journal.1.txt
(старая часть, отложенная при 1 МиБ) перед journal.txt, так что самая новая
строка — последняя. Каждая строка такова:
  ВРЕМЯ | КТО | ЧТО | НАД ЧЕМ | ИТОГ | ПРИЧИНА
а в файле кончается контрольным значением, « | #» и 16 шестнадцатеричных цифр,
которое не выводится.

  --check         не выводить строк, а сказать для каждой ПАПКИ, цела ли цепочка
                  контрольных значений и сходятся ли файлы модели с последним
                  сохранением, названным в журнале, иначе — первую строку, что
                  рвёт цепочку, или расхождение; и назвать вместе папки, журналы
                  которых — одна и та же работа (та же цепочка или тот же запуск)
  --subject ИМЯ   только строки этого субъекта, имя — как его показывает
                  программа («Администратор» для строк администратора,
                  «Программа» для её собственных: запуска и сохранения)
  --since ВРЕМЯ   только строки начиная с ВРЕМЕНИ: ГГГГ-ММ-ДД, ГГГГ-ММ-ДД ЧЧ:ММ
                  или ГГГГ-ММ-ДД ЧЧ:ММ:СС (можно «T» вместо пробела)
Если заданы оба, строка выводится, когда проходит оба.

Строка не в форме журнала (оборванная последняя строка запуска, прерванного на
её записи) пропускается и называется в стандартном потоке ошибок с файлом и
номером строки.

Коды выхода: 0 выведено (--check: каждый журнал цел и сходится со своей моделью),
1 пропущены строки не в форме журнала или ни одна строка не проходит --subject
и --since (об этом сказано), 2 ошибка в командной строке, 3 ПАПКА — не папка, в
ней нет журнала или файл журнала не читается, 4 --check: журналу нельзя
доверять, или в папках одна и та же работа.
</translation>
    </message>
    <message>
        <source>%1 in the task</source>
        <translation>%1 в задании</translation>
    </message>
    <message>
        <source>Every line of the task can be met on this model.</source>
        <translation>Каждую строку задания можно выполнить на этой модели.</translation>
    </message>
    <message>
        <source>1 line cannot be met.</source>
        <translation>1 строку не выполнить.</translation>
    </message>
    <message numerus="yes">
        <source>%n lines cannot be met.</source>
        <translation>
            <numerusform>%n строку не выполнить.</numerusform>
            <numerusform>%n строки не выполнить.</numerusform>
            <numerusform>%n строк не выполнить.</numerusform>
        </translation>
    </message>
    <message>
        <source>no folder holds an object named %1: the line cannot be met</source>
        <translation>ни в одной папке нет объекта %1: строку не выполнить</translation>
    </message>
    <message>
        <source>no folder holds a subject named %1: the line cannot be met</source>
        <translation>ни в одной папке нет субъекта %1: строку не выполнить</translation>
    </message>
    <message>
        <source>the model holds no object named %1, and no line of the task expects one made</source>
        <translation>в модели нет объекта %1, и ни одна строка задания не ждёт, что его создадут</translation>
    </message>
    <message>
        <source>the model holds no subject named %1, and no line of the task expects one made</source>
        <translation>в модели нет субъекта %1, и ни одна строка задания не ждёт, что его создадут</translation>
    </message>
    <message>
        <source>the program writes no %1 line: its lines are %2</source>
        <translation>программа не пишет строк %1: её строки — %2</translation>
    </message>
    <message>
        <source>the administrator writes no %1 line: the administrator&apos;s lines are %2</source>
        <translation>администратор не пишет строк %1: его строки — %2</translation>
    </message>
    <message>
        <source>a subject writes no %1 line: a subject&apos;s lines are %2</source>
        <translation>субъект не пишет строк %1: строки субъекта — %2</translation>
    </message>
    <message>
        <source>no %1 line is %2: its verdict is one of %3</source>
        <translation>строка %1 не бывает %2: её итог — один из %3</translation>
    </message>
    <message>
        <source>no %1 line names a rule as its reason, %2 or another</source>
        <translation>строка %1 не называет в причине правила, ни %2, ни другого</translation>
    </message>
    <message>
        <source>no %1 line names the %2 rule as its reason</source>
        <translation>строка %1 не называет в причине правила %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 has %n characters, over 50: %2...</source>
        <translation>
            <numerusform>%1: %n символ, больше 50: %2...</numerusform>
            <numerusform>%1: %n символа, больше 50: %2...</numerusform>
            <numerusform>%1: %n символов, больше 50: %2...</numerusform>
        </translation>
    </message>
    <message>
        <source>Another object bears this name too (slot %1): the request names the first of them, slot %2.</source>
        <translation>Это имя носит и другой объект (позиция %1): запрос называет первый из них, позицию %2.</translation>
    </message>
    <message>
        <source>A read or a write that the matrix right or the categories refuse runs no level test, so its refusal names no level; a modify runs the current-level test in any case; an execute has no level test.</source>
        <translation>Чтение или запись, которым отказали право в матрице или категории, проверку уровней не проходят, и отказ уровня не называет; модификация проходит проверку текущего уровня в любом случае; у исполнения проверки уровней нет.</translation>
    </message>
    <message>
        <source>Usage: tarvin-store quiz [DIR] [--count N] [--seed S] [--answers] [--html]
Writes a quiz on the model in DIR (default: the current folder): N questions, each
a subject at a current level the question names (from 1 up to its base level),
an object and a request (read, write, modify or execute), with what the question
needs to be answered: the levels, the categories and the subject&apos;s rights on the
object. The answers are the monitor&apos;s own: each request is run by the program&apos;s
rules on a copy of the store at that current level, and the answer names the
tests that refused it with the values they compared.
The questions are chosen so that every kind of answer the model gives comes up
(a grant, a refusal by the matrix right, by the categories, by the base level,
by the current level), as far as N allows; a kind the model cannot give is named
at the end of the answers. The others are drawn mostly from the cells where the
subject holds the right the request needs, and a subject, an object and a
request are asked once while others remain. A question on an object whose name
another object bears too says so. The introduction tells the order of the
tests: a read or a write refused by the matrix or the categories runs no level
test, while a modify always runs the current-level test.
A refusal by the full list of current accesses is never asked: the list is not
saved in the store files, so a model read from them starts with it empty. The
same model and seed give the very same quiz.

  --count N   the number of questions, 1 to 200 (10 by default)
  --seed S    the seed of the choice, a whole number (1 by default)
  --answers   the questions with their answers, for the teacher; without it
              each question has a place for the answer, to hand out, and the
              notes on kinds left out go to standard error
  --html      a printable HTML page (UTF-8, one file) in place of the text
Names are printed in UTF-8 in double quotes, as the journal writes them; the
levels, categories and reasons are the program&apos;s own words.

Exit codes: 0 written, 1 the store is damaged (see &apos;tarvin-store check&apos;) or
holds no subject or no object to ask about, 2 bad command line, 3 a store
file is missing or cannot be read.
</source>
        <translation>Использование: tarvin-store quiz [ПАПКА] [--count N] [--seed S] [--answers] [--html]
Составляет тест по модели в ПАПКЕ (по умолчанию в текущей): N вопросов, в каждом
субъект с текущим уровнем, который называет вопрос (от 1 до его базового уровня),
объект и запрос (чтение, запись, модификация или исполнение), и всё, что нужно для
ответа: уровни, категории и права субъекта на объект. Ответы даёт сам монитор:
каждый запрос выполняется по правилам программы на копии модели с этим текущим
уровнем, и ответ называет отказавшие проверки со сравнёнными значениями.
Вопросы подбираются так, чтобы встретился каждый вид ответа, который даёт модель
(разрешение, отказ по праву в матрице, по категориям, по базовому уровню, по
текущему уровню), насколько позволяет N; вид, которого модель дать не может,
назван в конце ответов. Остальные вопросы берутся большей частью из клеток, где
у субъекта есть право, нужное запросу, и субъект, объект и запрос спрашиваются
один раз, пока есть другие. Вопрос об объекте, имя которого носит и другой
объект, говорит об этом. Введение называет порядок проверок: чтение или запись,
которым отказали матрица или категории, проверку уровней не проходят, а
модификация проверку текущего уровня проходит всегда. Отказа по полному списку
текущих доступов в тесте не бывает: список не сохраняется в файлах модели, и
модель, прочитанная из них, начинает с пустым списком. Одна и та же модель и
начальное число дают один и тот же тест.

  --count N   число вопросов, от 1 до 200 (по умолчанию 10)
  --seed S    начальное число выбора, целое (по умолчанию 1)
  --answers   вопросы с ответами, для преподавателя; без него у каждого вопроса
              место для ответа, для раздачи, а замечания о пропущенных видах
              ответа выводятся в стандартный поток ошибок
  --html      страница HTML для печати (UTF-8, один файл) вместо текста
Имена выводятся в UTF-8 в двойных кавычках, как их пишет журнал; уровни,
категории и причины — собственные слова программы.

Коды выхода: 0 тест выведен, 1 модель повреждена (см. «tarvin-store check») или
в ней нет субъектов или объектов, о которых можно спросить, 2 ошибка в командной
строке, 3 файла модели нет или его не удалось прочитать.
</translation>
    </message>
    <message>
        <source>it follows lines that are gone, yet its part holds more than the program lets a journal grow to before moving it aside: the part&apos;s head was cut</source>
        <translation>она следует за строками, которых нет, но её часть больше, чем программа даёт журналу вырасти, прежде чем убрать его: начало части отрезано</translation>
    </message>
    <message>
        <source>it is not in the journal&apos;s form, and the line after it is not one the program writes after a line it could not end</source>
        <translation>она не в форме журнала, а строка после неё не та, что программа пишет после строки, которую не смогла дописать</translation>
    </message>
    <message>
        <source>it is not in the journal&apos;s form, nor the beginning of a line the program could not end, yet lines before it are chained</source>
        <translation>она не в форме журнала и не начало строки, которую программа не смогла дописать, а строки до неё сцеплены</translation>
    </message>
    <message>
        <source>it marks a save that was cut short, and %1 holds neither the marked bytes nor a staged copy of them: the save cannot be finished, and the store files may come from two saves</source>
        <translation>отмечает прерванное сохранение, а в %1 нет ни отмеченных байтов, ни их подготовленной копии: сохранение не завершить, и файлы модели могут быть от двух разных сохранений</translation>
    </message>
    <message>
        <source>not a regular file: every save of the program fails while it stands there</source>
        <translation>не обычный файл: пока он здесь, ни одно сохранение программы не удастся</translation>
    </message>
    <message>
        <source>%1 torn by a write cut short (the disk full or the program stopped), from %2: passed over, not counted</source>
        <translation>строки, оборванные прерванной записью (диск полон или программа остановлена): %1, первая — %2; пропущены, не засчитаны</translation>
    </message>
    <message>
        <source>a save was cut short after its commit: the store files are taken as the program&apos;s next start will finish it, which the journal tells only then</source>
        <translation>сохранение прервано после отметки: файлы модели взяты такими, какими их сделает следующий запуск программы, а журнал скажет об этом только тогда</translation>
    </message>
    <message>
        <source>an identity needs a folder and a student after it</source>
        <translation>после идентификатора нужны папка и студент</translation>
    </message>
    <message>
        <source>%1 is not a folder name of the class</source>
        <translation>%1 — не имя папки класса</translation>
    </message>
    <message>
        <source>the identity is also that of line %1</source>
        <translation>этот идентификатор есть и в строке %1</translation>
    </message>
    <message>
        <source>the folder %1 is also that of line %2</source>
        <translation>папка %1 есть и в строке %2</translation>
    </message>
    <message>
        <source>Made %1 for %2</source>
        <translation>Сделана папка %1 для %2</translation>
    </message>
    <message>
        <source>%1: the identities could not be written (%2); the folders made are not in the roster</source>
        <translation>%1: идентификаторы не удалось записать (%2); сделанных папок нет в списке</translation>
    </message>
    <message numerus="yes">
        <source>Wrote the identities of %n folders into %1</source>
        <translation>
            <numerusform>Идентификаторы %n папки записаны в %1</numerusform>
            <numerusform>Идентификаторы %n папок записаны в %1</numerusform>
            <numerusform>Идентификаторы %n папок записаны в %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Every student of %1 has a folder already; nothing was written</source>
        <translation>У каждого студента из %1 папка уже есть; ничего не записано</translation>
    </message>
    <message>
        <source>--class takes a roster file, not standard input</source>
        <translation>--class берёт файл списка класса, а не стандартный ввод</translation>
    </message>
    <message>
        <source>the roster holds neither the folder&apos;s name nor its identity</source>
        <translation>в списке класса нет ни имени папки, ни её идентификатора</translation>
    </message>
    <message>
        <source>it was written in the folder %1 of %2</source>
        <translation>он написан в папке %1 студента %2</translation>
    </message>
    <message>
        <source>it was written in a folder with the identity %1, which the roster does not hold</source>
        <translation>он написан в папке с идентификатором %1, которого нет в списке класса</translation>
    </message>
    <message>
        <source>no start line names the identity of the folder %1 of %2</source>
        <translation>ни одна строка запуска не называет идентификатор папки %1 студента %2</translation>
    </message>
    <message>
        <source>journal of %1, written in the folder %2</source>
        <translation>журнал студента %1, написан в папке %2</translation>
    </message>
    <message>
        <source>student</source>
        <translation>студент</translation>
    </message>
    <message>
        <source>journal not the folder&apos;s own: %1</source>
        <translation>журнал не свой для папки: %1</translation>
    </message>
    <message>
        <source>base level</source>
        <comment>a test</comment>
        <translation>базовый уровень</translation>
    </message>
    <message>
        <source>current level</source>
        <comment>a test</comment>
        <translation>текущий уровень</translation>
    </message>
    <message>
        <source>Usage: tarvin-store build [--force] [--strict] [--class ROSTER] SCENARIO [DIR]
Writes subjects.txt, objects.txt and matrix.txt into DIR (default: the current
folder, made when it is not there) from the scenario text SCENARIO (&apos;-&apos; reads
standard input). Nothing is written when the scenario has an error; every
error names its line and column (the first 100 are told, then how many more
there are). A file in Windows-1251 is one error, with the line that converts it.
Every record the program loads is built, also those its windows cannot make
(namesakes, a parent that names no object, a cycle of parents, a level out of
1..4): each is told as a warning, and the files are written.

  --force   replace store files that are already in DIR (without it, build
            refuses to touch an existing store)
  --class ROSTER  ROSTER is the class, one student a line (&apos;#&apos; a comment): for
            each student with no folder yet, make one in DIR named after the
            student, with the store and a random identity in .tarvin.id, which
            each start of the program names in the journal; the roster&apos;s line
            becomes the identity, the folder and the student. Keep the roster:
            &apos;grade --class&apos; checks the folders against it
  --strict  take every warning as an error: build only a model the windows
            could have made

Scenario lines (&apos;#&apos; starts a comment; names are in double quotes, with \&quot;, \\
and \xHH for a store byte; a slot may be left out to take the next free one):
  subject [SLOT] &quot;NAME&quot; level LEVEL [categories atomic military other | none]
  object [SLOT] &quot;NAME&quot; level LEVEL [categories ...] [parent &quot;NAME&quot;]
  rights SUBJECT OBJECT LETTERS        letters of r e w a c
  grantor SUBJECT OBJECT LETTER by &quot;NAME&quot;
  raw subject|object SLOT +OFFSET HEX  raw matrix +OFFSET HEX
SUBJECT and OBJECT are a name in double quotes or a slot number; LEVEL is 1..4
(another whole number is built with a warning). A control character in a
name is written \xHH: one typed as it is, a line break or NUL, is an error.
A subject named &quot;Администратор&quot; is a warning: nobody can log in as it.

The three files are replaced together or not at all, as the program saves them.
A folder where the program is running is refused: the program saves there after
every change.

Exit codes: 0 written, 1 errors in the scenario, 2 bad command line, the store
files exist already or the program is running in DIR, 3 the scenario cannot be
read or a file cannot be written.
</source>
        <translation>Использование: tarvin-store build [--force] [--strict] [--class СПИСОК] СЦЕНАРИЙ [ПАПКА]
Записывает subjects.txt, objects.txt и matrix.txt в ПАПКУ (по умолчанию текущую;
её создают, если её нет) по тексту сценария СЦЕНАРИЙ («-» читает стандартный
ввод). Если в сценарии есть ошибка, ничего не записывается; каждая ошибка
называет свою строку и столбец (показываются первые 100, затем — сколько их
ещё). Файл в Windows-1251 — одна ошибка, со строкой, которая его перекодирует.
Строится каждая запись, которую загружает программа, и те, что её окна создать
не могут (тёзки, родитель, который не объект, цикл родителей, уровень вне 1..4):
о каждой говорится предупреждением, и файлы записываются.

  --force   заменить файлы модели, которые уже есть в ПАПКЕ (без него build
            не трогает существующую модель)
  --class СПИСОК  СПИСОК — класс, один студент в строке («#» — комментарий):
            каждому студенту без папки сделать в ПАПКЕ папку, названную по
            студенту, с моделью и случайным идентификатором в .tarvin.id,
            который каждый запуск программы называет в журнале; строка списка
            становится идентификатором, папкой и студентом. Храните список:
            по нему папки проверяет «grade --class»
  --strict  считать каждое предупреждение ошибкой: строить только модель,
            которую могли бы создать окна программы

Строки сценария («#» начинает комментарий; имена в двойных кавычках, с \&quot;, \\
и \xHH для байта модели; ячейку можно не указывать — берётся следующая свободная):
  subject [ЯЧЕЙКА] &quot;ИМЯ&quot; level УРОВЕНЬ [categories atomic military other | none]
  object [ЯЧЕЙКА] &quot;ИМЯ&quot; level УРОВЕНЬ [categories ...] [parent &quot;ИМЯ&quot;]
  rights СУБЪЕКТ ОБЪЕКТ БУКВЫ          буквы r e w a c
  grantor СУБЪЕКТ ОБЪЕКТ БУКВА by &quot;ИМЯ&quot;
  raw subject|object ЯЧЕЙКА +СМЕЩЕНИЕ HEX  raw matrix +СМЕЩЕНИЕ HEX
СУБЪЕКТ и ОБЪЕКТ — имя в двойных кавычках или номер ячейки; УРОВЕНЬ — 1..4
(другое целое число строится с предупреждением). Управляющий символ в имени
пишут как \xHH: набранный как есть, перевод строки или NUL, — ошибка.
Субъект с именем &quot;Администратор&quot; — предупреждение: войти под ним нельзя.

Три файла заменяются вместе или не заменяются вовсе, так же как их сохраняет
программа. Папка, где работает программа, отвергается: программа сохраняет там
модель после каждого изменения.

Коды выхода: 0 записано, 1 ошибки в сценарии, 2 ошибка в командной строке, файлы
модели уже есть или в ПАПКЕ работает программа, 3 сценарий не читается или файл
не удалось записать.
</translation>
    </message>
    <message>
        <source>Usage: tarvin-store check [DIR]
       tarvin-store check TASK [DIR]
Checks the store in DIR (default: the current folder) and reports, each with its
file and record: missing, short or overlong files, names longer than 50,
levels out of 1..4, category flags and matrix bytes other than 0 or 1, duplicate
names, objects that bear a subject&apos;s name, parents that name no object, a child
above its parent&apos;s level, cycles of parents, grantors that name no subject; a save
cut short that cannot be finished, and an entry at a staging name or the commit
marker&apos;s that is not a regular file. A save cut short is read as the program&apos;s
next start will finish it; the folder is left as it is.

Given a lab task (a file, &apos;-&apos; for standard input), checks the task against the
teacher&apos;s model in DIR instead, before the class: it tells, with its line and
column, every line no folder can meet, a subject or an object that is not in
the model and that no line of the task expects made (expect subject, expect
object), a journal line that its writer never writes (the program writes only
start and save), a verdict its act never has, or a rule its act never tests
(no execute is refused because of the level). &apos;tarvin-store grade&apos; tells the
same, as warnings, of the names no graded folder holds.

Exit codes: 0 nothing found (every line of the task can be met), 1 something
found, or errors in the task, 2 bad command line, 3 DIR, a store file or the
task cannot be read.
</source>
        <translation>Использование: tarvin-store check [ПАПКА]
               tarvin-store check ЗАДАНИЕ [ПАПКА]
Проверяет модель в ПАПКЕ (по умолчанию текущей) и сообщает, называя файл и
запись: отсутствующие, короткие и слишком длинные файлы, имена длиннее 50,
уровни вне 1..4, флаги категорий и байты матрицы, отличные от 0 и 1, повторные
имена, объекты с именем субъекта, родителей, которые не объекты, потомков выше
уровня родителя, циклы родителей, передавших права, которые не субъекты;
прерванное сохранение, которое не завершить, и запись на месте подготовленного
файла или отметки, которая не обычный файл. Прерванное сохранение читается так,
как его завершит следующий запуск программы; папка остаётся как есть.

С лабораторным заданием (файл, «-» — стандартный ввод) проверяет вместо этого
задание по модели преподавателя в ПАПКЕ, до занятия: называет, со строкой и
столбцом, каждую строку, которую ни одна папка не выполнит: субъект или объект,
которого нет в модели и создания которого не ждёт ни одна строка задания (expect
subject, expect object); строку журнала, которую её автор никогда не пишет
(программа пишет только start и save); итог, которого у действия не бывает;
правило, которое действие не проверяет (исполнение никогда не запрещает
уровень). «tarvin-store grade» говорит о том же предупреждениями — об именах,
которых нет ни в одной проверяемой папке.

Коды выхода: 0 ничего не найдено (каждую строку задания можно выполнить),
1 что-то найдено или в задании ошибки, 2 ошибка в командной строке, 3 ПАПКА,
файл модели или задание не читается.
</translation>
    </message>
    <message>
        <source>Usage: tarvin-store grade TASK DIR... [--class ROSTER] [--csv [--separator SEP]]
Grades each folder DIR against the lab task TASK (&apos;-&apos; reads standard input):
loads the store there as the program does, reads its journal, and prints the
points of the expectations that hold out of all, and each expectation that
failed with its line and what the folder holds instead. Nothing is graded when
the task has an error; every error names its line. Before any folder is graded,
each line none of the folders can meet is told as a warning with its line and
column (see &apos;tarvin-store check TASK&apos;).

  --csv   print a table, one line per folder: folder, status (graded or not
          graded), points, max, failed (the failed task lines joined by &quot; / &quot;,
          or why the folder was not graded), quoted where needed. It begins with
          a UTF-8 byte-order mark and its fields are parted by &apos;;&apos;, as a
          spreadsheet in a Russian locale (LibreOffice Calc, Excel) reads it on
          a double click
  --separator SEP  part the fields by SEP instead: &apos;;&apos;, &apos;,&apos; or tab (&apos;,&apos; for a
          spreadsheet in an English locale)

Task lines (&apos;#&apos; starts a comment; names in double quotes as in a scenario):
  expect subject &quot;NAME&quot; [level 1..4] [categories atomic military other | none]
  expect object &quot;NAME&quot; [level 1..4] [categories ...] [parent &quot;NAME&quot; | none]
  expect rights &quot;SUBJECT&quot; &quot;OBJECT&quot; LETTERS      exactly these of r e w a c
  expect grantor &quot;SUBJECT&quot; &quot;OBJECT&quot; LETTER by &quot;NAME&quot;
  expect journal WHO ACT [&quot;OBJECT&quot;] [VERDICT] [because REASON]
                                 some journal line says so
  expect prediction &quot;SUBJECT&quot; REQUEST &quot;OBJECT&quot; right | wrong
                                 the training mode&apos;s prediction line of that
                                 request (read, write, modify or execute) says so
  expect predictions &quot;SUBJECT&quot; at least N%   at least N% of the subject&apos;s
                                 prediction lines are right (and there is one)
  expect no subject &quot;NAME&quot;    expect no object &quot;NAME&quot;
  expect no rights &quot;SUBJECT&quot; &quot;OBJECT&quot;    expect no journal WHO ACT ...
each may end in &apos;points N&apos; (1 without it). WHO is &quot;NAME&quot;, administrator or
program; ACT is start, login, read, write, modify, execute, control, create,
replace, delete, create-subject, replace-subject, delete-subject, rights, pass,
withdraw, release, level, save or predict (a prediction of the training mode);
VERDICT is granted, refused, done or failed (right or wrong for predict);
REASON is level, matrix or categories (the rule the journal&apos;s reason names:
&quot;уровень ...&quot;, &quot;нет права ... в матрице&quot;, &quot;категории субъекта ...&quot;) or a
text in double quotes that the reason holds.

Journal and prediction expectations are awarded only from a journal whose chain
of check values is whole and whose last save matches the folder&apos;s store files
(see &apos;tarvin-store journal --check&apos;), &apos;expect no journal&apos; too (a folder with no
journal earns none); otherwise they get 0 points and the folder&apos;s report says why.
  --class ROSTER  the roster &apos;build --class&apos; wrote: each folder&apos;s student is
          named (a column &apos;student&apos; in --csv), and a journal that is not the
          folder&apos;s own (its starts name another folder&apos;s identity, or none)
          gets no journal points
Folders whose journals are the same work are named together on each one&apos;s line.

Exit codes: 0 graded, 1 errors in the task, 2 bad command line, 3 the task
cannot be read, or a folder was not graded (it is not there, the program is
running in it, its store does not load or its journal cannot be read; it gets
0 points and the others are still graded).
</source>
        <translation>Использование: tarvin-store grade ЗАДАНИЕ ПАПКА... [--class СПИСОК] [--csv [--separator РАЗДЕЛИТЕЛЬ]]
Проверяет каждую ПАПКУ по лабораторному заданию ЗАДАНИЕ («-» читает стандартный
ввод): загружает модель так же, как программа, читает журнал и выводит баллы
выполненных ожиданий из всех, а для каждого невыполненного — его строку и то,
что в папке вместо него. Если в задании есть ошибка, ничего не проверяется;
каждая ошибка называет свою строку. Прежде чем проверить хоть одну папку, о
каждой строке, которую не выполнит ни одна из папок, говорится предупреждением
со строкой и столбцом (см. «tarvin-store check ЗАДАНИЕ»).

  --csv   вывести таблицу, по строке на папку: папка, состояние (проверена или
          не проверена), баллы, из, не выполнено (строки задания через « / »
          или почему папка не проверена), в кавычках, где нужно. Таблица
          начинается с метки порядка байтов UTF-8, поля разделены «;» — так её
          по двойному щелчку читает таблица в русской локали (LibreOffice Calc,
          Excel)
  --separator РАЗДЕЛИТЕЛЬ  разделять поля иначе: &apos;;&apos;, &apos;,&apos; или tab (&apos;,&apos; — для
          таблицы в английской локали)

Строки задания («#» начинает комментарий; имена в двойных кавычках, как в сценарии):
  expect subject &quot;ИМЯ&quot; [level 1..4] [categories atomic military other | none]
  expect object &quot;ИМЯ&quot; [level 1..4] [categories ...] [parent &quot;ИМЯ&quot; | none]
  expect rights &quot;СУБЪЕКТ&quot; &quot;ОБЪЕКТ&quot; БУКВЫ      ровно эти из r e w a c
  expect grantor &quot;СУБЪЕКТ&quot; &quot;ОБЪЕКТ&quot; БУКВА by &quot;ИМЯ&quot;
  expect journal КТО ДЕЙСТВИЕ [&quot;ОБЪЕКТ&quot;] [ИТОГ] [because ПРИЧИНА]
                                 так говорит какая-то строка журнала
  expect prediction &quot;СУБЪЕКТ&quot; ЗАПРОС &quot;ОБЪЕКТ&quot; right | wrong
                                 так говорит строка прогноза режима тренировки
                                 об этом запросе (read, write, modify или execute)
  expect predictions &quot;СУБЪЕКТ&quot; at least N%   верны не меньше N% строк
                                 прогноза субъекта (и хотя бы одна есть)
  expect no subject &quot;ИМЯ&quot;    expect no object &quot;ИМЯ&quot;
  expect no rights &quot;СУБЪЕКТ&quot; &quot;ОБЪЕКТ&quot;    expect no journal КТО ДЕЙСТВИЕ ...
каждая может кончаться на «points N» (без этого 1). КТО — &quot;ИМЯ&quot;, administrator
или program; ДЕЙСТВИЕ — start, login, read, write, modify, execute, control,
create, replace, delete, create-subject, replace-subject, delete-subject, rights,
pass, withdraw, release, level, save или predict (прогноз режима тренировки);
ИТОГ — granted, refused, done или failed (right или wrong для predict);
ПРИЧИНА — level, matrix или categories (правило, названное в причине журнала:
&quot;уровень ...&quot;, &quot;нет права ... в матрице&quot;, &quot;категории субъекта ...&quot;)
или текст в двойных кавычках, который есть в причине.

Ожидания журнала и прогнозов засчитываются только по журналу, цепочка
контрольных значений которого цела, а последнее сохранение сходится с файлами
модели в папке (см. «tarvin-store journal --check»), и «expect no journal» тоже
(папка без журнала не получает ни одного); иначе они получают 0 баллов, и отчёт о
папке говорит почему.
  --class СПИСОК  список, который записал «build --class»: у каждой папки назван
          студент (столбец «student» в --csv), а журнал, который не свой для
          папки (его запуски называют идентификатор другой папки или никакого),
          не получает баллов за журнал
Папки, журналы которых — одна и та же работа, названы вместе в строке каждой
из них.

Коды выхода: 0 проверено, 1 ошибки в задании, 2 ошибка в командной строке,
3 задание не читается или папка не проверена (её нет, в ней работает программа,
модель не загружается или журнал не читается; она получает 0 баллов, остальные
всё равно проверяются).
</translation>
    </message>
    <message>
        <source>--output goes with --worksheet</source>
        <translation>--output задают вместе с --worksheet</translation>
    </message>
    <message>
        <source>--worksheet fills in the worksheet: it takes no --csv</source>
        <translation>--worksheet заполняет ведомость: --csv с ним не задают</translation>
    </message>
    <message>
        <source>--worksheet takes one folder after the task, that of the submissions</source>
        <translation>после задания с --worksheet указывают одну папку — папку ответов</translation>
    </message>
    <message>
        <source>%1 cannot be read as a zip archive: %2</source>
        <translation>%1 не читается как архив zip: %2</translation>
    </message>
    <message>
        <source>%1 is damaged at %2: %3</source>
        <translation>%1 повреждён в %2: %3</translation>
    </message>
    <message>
        <source>%1 is refused: its entry %2 points outside its folder</source>
        <translation>%1 отклонён: его элемент %2 указывает за пределы своей папки</translation>
    </message>
    <message>
        <source>%1 is refused: its entry %2 is a link</source>
        <translation>%1 отклонён: его элемент %2 — ссылка</translation>
    </message>
    <message>
        <source>%1 is refused: its entry %2 is not a file</source>
        <translation>%1 отклонён: его элемент %2 — не файл</translation>
    </message>
    <message>
        <source>%1 is refused: its entry %2 is encrypted</source>
        <translation>%1 отклонён: его элемент %2 зашифрован</translation>
    </message>
    <message>
        <source>%1 is refused: its entry %2 holds more than %3 MiB</source>
        <translation>%1 отклонён: в его элементе %2 больше %3 МиБ</translation>
    </message>
    <message>
        <source>%1 is refused: it has more than %2 entries</source>
        <translation>%1 отклонён: в нём больше %2 элементов</translation>
    </message>
    <message>
        <source>%1 holds neither the store files nor a .zip of them</source>
        <translation>в %1 нет ни файлов модели, ни архива .zip с ними</translation>
    </message>
    <message>
        <source>more than one hand-in: %1; keep one</source>
        <translation>сдано больше одной работы: %1; оставьте одну</translation>
    </message>
    <message>
        <source>%1 holds no store file (%2, %3, %4)</source>
        <translation>в %1 нет файлов модели (%2, %3, %4)</translation>
    </message>
    <message>
        <source>%1 holds store files in more than one folder: %2</source>
        <translation>в %1 файлы модели лежат в нескольких папках: %2</translation>
    </message>
    <message>
        <source>the files of %1 could not be written out: %2</source>
        <translation>файлы из %1 не удалось записать: %2</translation>
    </message>
    <message>
        <source>%1:%2: not UTF-8, as Moodle writes its worksheet; a file saved in Windows-1251 is converted with: iconv -f cp1251 -t utf-8</source>
        <translation>%1:%2: не UTF-8, а Moodle пишет ведомость в UTF-8; файл, сохранённый в Windows-1251, переводится командой: iconv -f cp1251 -t utf-8</translation>
    </message>
    <message>
        <source>%1:%2: a field opened with a double quote is never closed</source>
        <translation>%1:%2: поле, открытое двойной кавычкой, нигде не закрыто</translation>
    </message>
    <message>
        <source>%1: no column Identifier (Идентификатор): not a Moodle grading worksheet</source>
        <translation>%1: нет столбца «Идентификатор» (Identifier): это не ведомость с оценками Moodle</translation>
    </message>
    <message>
        <source>%1: no column Grade (Оценка): the assignment gives no points to fill in</source>
        <translation>%1: нет столбца «Оценка» (Grade): задание не оценивается баллами</translation>
    </message>
    <message>
        <source>the worksheet has no column Feedback comments (Отзыв в виде комментария): only the grades are filled in; the assignment&apos;s feedback settings turn it on</source>
        <translation>в ведомости нет столбца «Отзыв в виде комментария» (Feedback comments): заполнены только оценки; его включают настройки отзывов задания</translation>
    </message>
    <message>
        <source>the row ends before the Grade column; it is left as it is</source>
        <translation>строка кончается раньше столбца «Оценка»; она оставлена как есть</translation>
    </message>
    <message>
        <source>the grade cannot be changed in Moodle; the row is left as it is</source>
        <translation>оценку в Moodle изменить нельзя; строка оставлена как есть</translation>
    </message>
    <message>
        <source>nothing handed in; the row is left as it is</source>
        <translation>ничего не сдано; строка оставлена как есть</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 из %2</translation>
    </message>
    <message>
        <source>Maximum Grade %1 is not a number (a scale?): the grade is left empty, the points are in the feedback</source>
        <translation>максимальная оценка %1 — не число (шкала?): оценка оставлена пустой, баллы — в отзыве</translation>
    </message>
    <message>
        <source>work of participant %1 is in the submissions, but the worksheet has no row for it; it was not graded</source>
        <translation>работа участника %1 есть среди ответов, но в ведомости нет его строки; она не проверена</translation>
    </message>
    <message>
        <source>participants: %1, graded: %2, nothing handed in: %3, not graded: %4</source>
        <translation>участников: %1, проверено: %2, ничего не сдали: %3, не проверено: %4</translation>
    </message>
    <message>
        <source>
With a Moodle assignment:
  tarvin-store grade TASK --worksheet SHEET.csv [--output FILE] SUBMISSIONS
fills in the offline grading worksheet SHEET.csv that the assignment gives
(&apos;Download grading worksheet&apos;) from each participant&apos;s work in SUBMISSIONS,
the folder &apos;Download all submissions&apos; gives, unpacked: in each participant&apos;s
folder (&apos;Full Name_123456_assignsubmission_file_&apos;) the store files and the
journal, or one .zip of them. Grade gets the points scaled to the row&apos;s
Maximum Grade and written as Moodle writes that (&apos;84,62&apos; beside &apos;100,00&apos;);
Feedback comments the points and each failed task line with what was found,
in HTML. A participant with nothing handed in keeps the row as it was. Every
other column, the order of the rows, the encoding (UTF-8, with or without a
byte-order mark), the separator (&apos;,&apos;, &apos;;&apos; or tab) and the quoting stay as
they are. The worksheet goes to standard output, or to FILE with --output,
for &apos;Upload grading worksheet&apos;; its headers may be English or Russian.
An archive with a link, an entry outside its folder, an encrypted entry or
a store file or journal of more than 16 MiB is refused, and that participant
is not graded. What the teacher should know (nothing handed in, work shared
with a classmate, not graded) is told on standard error.

Exit codes as above; 1 also when SHEET is not a Moodle grading worksheet,
3 when a participant&apos;s work could not be graded or SHEET cannot be read.
</source>
        <translation>
Для задания Moodle:
  tarvin-store grade ЗАДАНИЕ --worksheet ВЕДОМОСТЬ.csv [--output ФАЙЛ] ОТВЕТЫ
заполняет ведомость с оценками ВЕДОМОСТЬ.csv, которую даёт задание («Скачать
ведомость с оценками»), по работе каждого участника в папке ОТВЕТЫ —
распакованном архиве «Скачать все ответы»: в папке участника («Полное
Имя_123456_assignsubmission_file_») файлы модели и журнал или один .zip с ними.
В «Оценку» идут баллы, пересчитанные к «Максимальной оценке» строки и
записанные так, как Moodle пишет её («84,62» рядом с «100,00»); в «Отзыв в виде
комментария» — баллы и каждая невыполненная строка задания с тем, что найдено,
в HTML. Участник, который ничего не сдал, сохраняет свою строку как была.
Остальные столбцы, порядок строк, кодировка (UTF-8, с меткой порядка байтов или
без), разделитель (&apos;,&apos;, &apos;;&apos; или tab) и кавычки остаются как есть. Ведомость
выводится на стандартный вывод или с --output в ФАЙЛ — для «Загрузить ведомость
с оценками»; заголовки могут быть русскими или английскими. Архив со ссылкой, с
элементом за пределами своей папки, с зашифрованным элементом или с файлом
модели или журналом больше 16 МиБ отклоняется, и этот участник не проверяется.
То, что нужно знать преподавателю (ничего не сдано, та же работа, что у
однокурсника, не проверено), выводится в стандартный поток ошибок.

Коды выхода — как выше; 1 ещё и тогда, когда ВЕДОМОСТЬ — не ведомость с
оценками Moodle, 3 — когда работу участника не удалось проверить или ВЕДОМОСТЬ
не читается.
</translation>
    </message>
    <message>
        <source>the worksheet names this participant on line %1 already; this row is left as it is</source>
        <translation>этот участник уже есть в ведомости в строке %1; эта строка оставлена как есть</translation>
    </message>
    <message>
        <source>%1 is the archive of the submissions: unpack it into a folder first (unzip -d class %1) and name that folder</source>
        <translation>%1 — архив ответов: сначала распакуйте его в папку (unzip -d class %1) и укажите эту папку</translation>
    </message>
    <message>
        <source>Usage: tarvin-store COMMAND [OPTIONS] [ARGS]
Reads, writes and checks the store files of Tarvin (subjects.txt, objects.txt, matrix.txt).

Commands:
  dump [--all] [DIR]              print the store in DIR as a scenario text
  build [--force] [--strict] SCENARIO [DIR]
                                  write the three store files from a scenario
  build --class ROSTER SCENARIO [DIR]
                                  a folder of its own for each student of a class
  check [DIR]                     report damage and broken links in the store
  check TASK [DIR]                tell the lines of a lab task no folder can meet
  dot [DIR]                       print the model as a Graphviz graph
  journal [DIR] [--subject NAME] [--since TIME]
                                  print the journal of the program&apos;s events
  journal --check [DIR...]        check that journals are whole and match the store
  grade TASK DIR... [--class ROSTER] [--csv [--separator SEP]]
                                  grade students&apos; folders against a lab task
  grade TASK --worksheet SHEET SUBMISSIONS
                                  fill in a Moodle grading worksheet
  quiz [DIR] [--count N] [--seed S] [--answers] [--html]
                                  write a quiz on the model, answered by its rules

DIR is the folder of the store files, the current folder by default.
&apos;tarvin-store COMMAND --help&apos; tells more about each command.

Exit codes: 0 done (check: nothing found), 1 findings in the store, errors in the
scenario or the task, or journal lines not in the journal&apos;s form, 2 bad command
line, 3 a file or folder could not be read or written, 4 journal --check: a
journal that cannot be trusted, or folders with the same work.
</source>
        <translation>Использование: tarvin-store КОМАНДА [ПАРАМЕТРЫ] [АРГУМЕНТЫ]
Читает, записывает и проверяет файлы модели Tarvin (subjects.txt, objects.txt, matrix.txt).

Команды:
  dump [--all] [ПАПКА]               вывести модель из ПАПКИ текстом сценария
  build [--force] [--strict] СЦЕНАРИЙ [ПАПКА]
                                     записать три файла модели по сценарию
  build --class СПИСОК СЦЕНАРИЙ [ПАПКА]
                                     свою папку каждому студенту класса
  check [ПАПКА]                      сообщить о повреждениях и разорванных ссылках
  check ЗАДАНИЕ [ПАПКА]              назвать строки задания, которые не выполнить
  dot [ПАПКА]                        вывести модель графом Graphviz
  journal [ПАПКА] [--subject ИМЯ] [--since ВРЕМЯ]
                                     вывести журнал событий программы
  journal --check [ПАПКА...]         проверить, что журналы целы и сходятся с моделью
  grade ЗАДАНИЕ ПАПКА... [--class СПИСОК] [--csv [--separator РАЗДЕЛИТЕЛЬ]]
                                     проверить папки студентов по лабораторному заданию
  grade ЗАДАНИЕ --worksheet ВЕДОМОСТЬ ОТВЕТЫ
                                     заполнить ведомость с оценками Moodle
  quiz [ПАПКА] [--count N] [--seed S] [--answers] [--html]
                                     составить тест по модели с ответами по её правилам

ПАПКА — папка с файлами модели, по умолчанию текущая.
«tarvin-store КОМАНДА --help» расскажет о каждой команде подробнее.

Коды выхода: 0 выполнено (check: ничего не найдено), 1 замечания к модели, ошибки
в сценарии или задании, или строки не в форме журнала, 2 ошибка в командной
строке, 3 файл или папку не удалось прочитать или записать, 4 journal --check:
журналу нельзя доверять, или в папках одна и та же работа.
</translation>
    </message>
</context>
</TS>
