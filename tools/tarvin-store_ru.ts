<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Tx</name>
    <message>
        <source>1 point</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n points</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Usage: tarvin-store COMMAND [OPTIONS] [ARGS]
Reads, writes and checks the store files of Tarvin (subjects.txt, objects.txt, matrix.txt).

Commands:
  dump [--all] [DIR]              print the store in DIR as a scenario text
  build [--force] SCENARIO [DIR]  write the three store files from a scenario
  check [DIR]                     report damage and broken links in the store
  dot [DIR]                       print the model as a Graphviz graph
  journal [DIR] [--subject NAME] [--since TIME]
                                  print the journal of the program&apos;s events
  grade TASK DIR... [--csv]       grade students&apos; folders against a lab task

DIR is the folder of the store files, the current folder by default.
&apos;tarvin-store COMMAND --help&apos; tells more about each command.

Exit codes: 0 done (check: nothing found), 1 findings in the store, errors in the
scenario or the task, or journal lines not in the journal&apos;s form, 2 bad command
line, 3 a file or folder could not be read or written.
</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: tarvin-store build [--force] SCENARIO [DIR]
Writes subjects.txt, objects.txt and matrix.txt into DIR (default: the current
folder, made when it is not there) from the scenario text SCENARIO (&apos;-&apos; reads
standard input). Nothing is written when the scenario has an error; every
error names its line (the first 100 are told, then how many more there are).
Every record the program loads is built, also those its windows cannot make
(namesakes, a parent that names no object, a cycle of parents, a level out of
1..4): each is told as a warning, and the files are written.

  --force   replace store files that are already in DIR (without it, build
            refuses to touch an existing store)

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

Exit codes: 0 written, 1 errors in the scenario, 2 bad command line or the store
files exist already, 3 the scenario cannot be read or a file cannot be written.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: tarvin-store check [DIR]
Checks the store in DIR (default: the current folder) and reports, each with its
file and record: missing, short or overlong files, names longer than 50,
levels out of 1..4, category flags and matrix bytes other than 0 or 1, duplicate
names, objects that bear a subject&apos;s name, parents that name no object, a child
above its parent&apos;s level, cycles of parents, grantors that name no subject.

Exit codes: 0 nothing found, 1 something found, 2 bad command line,
3 DIR or a store file cannot be read.
</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: tarvin-store journal [DIR] [--subject NAME] [--since TIME]
Prints the journal of the program&apos;s events in DIR (default: the current folder),
journal.1.txt (the older part, moved aside at 1 MiB) before journal.txt, so that
the newest line comes last. Each line reads
  TIME | WHO | WHAT | ON | VERDICT | REASON

  --subject NAME  only the lines of that subject, its name as the program shows
                  it (&apos;Администратор&apos; for the administrator&apos;s lines)
  --since TIME    only the lines at or after TIME: YYYY-MM-DD, YYYY-MM-DD HH:MM
                  or YYYY-MM-DD HH:MM:SS (&apos;T&apos; in place of the blank too)
Given both, a line is printed when it passes both.

A line not in the journal&apos;s form (the torn last line of a run that stopped while
writing it) is left out and named on standard error with its file and line.

Exit codes: 0 printed, 1 lines not in the journal&apos;s form were left out, or no
line passes --subject and --since (which is said), 2 bad command line, 3 DIR is
not a folder, holds no journal, or a journal file cannot be read.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: tarvin-store grade TASK DIR... [--csv [--separator SEP]]
Grades each folder DIR against the lab task TASK (&apos;-&apos; reads standard input):
loads the store there as the program does, reads its journal, and prints the
points of the expectations that hold out of all, and each expectation that
failed with its line and what the folder holds instead. Nothing is graded when
the task has an error; every error names its line.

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
  expect no subject &quot;NAME&quot;    expect no object &quot;NAME&quot;
  expect no rights &quot;SUBJECT&quot; &quot;OBJECT&quot;    expect no journal WHO ACT ...
each may end in &apos;points N&apos; (1 without it). WHO is &quot;NAME&quot;, administrator or
program; ACT is start, login, read, write, modify, execute, control, create,
replace, delete, create-subject, replace-subject, delete-subject, rights, pass,
withdraw, release, level or save; VERDICT is granted, refused, done or failed;
REASON is level, matrix or categories (the rule the journal&apos;s reason names:
&quot;уровень ...&quot;, &quot;нет права ... в матрице&quot;, &quot;категории субъекта ...&quot;) or a
text in double quotes that the reason holds.

Exit codes: 0 graded, 1 errors in the task, 2 bad command line, 3 the task
cannot be read, or a folder was not graded (it is not there, its store does not
load or its journal cannot be read; it gets 0 points and the others are still
graded).
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>option &apos;%1&apos; needs a value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>option &apos;%1&apos; is given twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too many arguments (unexpected &apos;%1&apos;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: no such folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>... and %n more</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>1 error</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n errors</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2 is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the store is damaged; &apos;tarvin-store check&apos; tells all that is wrong</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the scenario file is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; nothing was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>warning: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already holds %2; nothing was written (--force replaces them)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrote %1, %2 and %3 into %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No findings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 finding.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n findings.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>--since &apos;%1&apos; is not a time (YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a journal line, left out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no line of the journal is by %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no line of the journal passes %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--subject and --since</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--separator goes with --csv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--separator &apos;%1&apos;: the separator is &apos;;&apos;, &apos;,&apos; or tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the task file is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no folder to grade: name one or more after the task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; nothing was graded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds no expectation; nothing was graded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the store does not load: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the journal cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>graded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not graded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 of %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not graded: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1, %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of 1 folder not graded</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n folders not graded</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos; (dump, build, check, dot, journal or grade)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
