// SPDX-License-Identifier: GPL-3.0-or-later
// Run at build time: writes the Russian texts of tarvin-store_ru.ts as a C++
// table, so that the tool's small front, which loads no Qt and no .qm, says
// what the Qt program says, and the .ts stays the one place of the
// translation. The table holds what lrelease puts in the .qm: the context
// Tx's plain messages (no plural forms, no disambiguation) whose translation
// is not empty and not obsolete; an unfinished one counts, as lrelease
// counts it by default.
//   usage: tarvin-ts-texts FILE.ts OUT.h
#include <QFile>
#include <QXmlStreamReader>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Text {
    std::string source, russian;
};

// A C++ string literal of any bytes: each byte other than a plain letter,
// digit or blank as a three-digit octal escape, which never runs on.
std::string literal(const std::string& bytes) {
    std::string out = "\"";
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            out += escape;
        }
    }
    return out + "\"";
}

// One <message>, read to its end: the text kept when it is one the .qm holds.
void readMessage(QXmlStreamReader& xml, std::vector<Text>& texts) {
    const bool plural = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
    bool disambiguated = false, translated = false, current = true;
    QString source, russian;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("comment")) {
            disambiguated = true;
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("translation")) {
            const QStringView type = xml.attributes().value(QLatin1String("type"));
            current = type != QLatin1String("obsolete") && type != QLatin1String("vanished");
            russian = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            translated = true;
        } else {
            xml.skipCurrentElement();
        }
    }
    if (!plural && !disambiguated && translated && current && !russian.isEmpty())
        texts.push_back({source.toStdString(), russian.toStdString()});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE.ts OUT.h\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    std::vector<Text> texts;
    QXmlStreamReader xml(&file);
    if (xml.readNextStartElement() && xml.name() == QLatin1String("TS")) {
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("context")) {
                xml.skipCurrentElement();
                continue;
            }
            bool ours = false;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("name"))
                    ours = xml.readElementText() == QLatin1String("Tx");
                else if (xml.name() == QLatin1String("message") && ours)
                    readMessage(xml, texts);
                else
                    xml.skipCurrentElement();
            }
        }
    }
    if (xml.hasError()) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], qPrintable(xml.errorString()));
        return 1;
    }
    std::string out =
        "// Written at build time from tarvin-store_ru.ts by tarvin-ts-texts; not to be edited.\n"
        "#pragma once\n\n"
        "namespace tarvin {\n\n"
        "struct RussianText {\n    const char* source;\n    const char* russian;\n};\n\n"
        "inline constexpr RussianText RussianTexts[] = {\n";
    for (const Text& t : texts) out += "    {" + literal(t.source) + ", " + literal(t.russian) + "},\n";
    out += "};\n\n}  // namespace tarvin\n";
    std::ofstream(argv[2], std::ios::binary) << out;
    return 0;
}
