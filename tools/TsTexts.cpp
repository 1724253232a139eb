// SPDX-License-Identifier: GPL-3.0-or-later
// Run at build time: writes the Russian texts of tarvin-store_ru.ts as a C++
// table, so that the tool's small front, which loads no Qt and no .qm, says
// what the Qt program says, and the .ts stays the one place of the
// translation. The table holds what lrelease puts in the .qm: the context
// Tx's plain messages (no plural forms, no disambiguation) whose translation
// is not empty and not obsolete; an unfinished one counts, as lrelease
// counts it by default.
//   usage: tarvin-ts-texts FILE.ts OUT.h
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Text {
    std::string source, russian;
};

// The text between <tag...> and </tag> in `block`, its entities undone;
// nothing when the tag is not there. `attributes` gets what the opening tag
// holds after its name.
std::optional<std::string> element(std::string_view block, std::string_view tag,
                                   std::string* attributes = nullptr) {
    const std::string open = std::string("<").append(tag);
    std::size_t at = 0;
    for (;; ++at) {
        at = block.find(open, at);
        if (at == std::string_view::npos) return std::nullopt;
        const char next = block[at + open.size()];
        if (next == '>' || next == ' ' || next == '/') break;
    }
    const std::size_t tagEnd = block.find('>', at);
    if (tagEnd == std::string_view::npos) return std::nullopt;
    if (attributes) *attributes = std::string(block.substr(at + open.size(), tagEnd - at - open.size()));
    if (block[tagEnd - 1] == '/') return std::string();
    const std::size_t end = block.find(std::string("</").append(tag).append(">"), tagEnd);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view raw = block.substr(tagEnd + 1, end - tagEnd - 1);
    std::string out;
    for (std::size_t k = 0; k < raw.size(); ++k) {
        if (raw[k] != '&') {
            out += raw[k];
            continue;
        }
        const std::size_t semi = raw.find(';', k);
        const std::string_view name = raw.substr(k + 1, semi - k - 1);
        unsigned long code = 0;
        if (name == "lt")
            code = '<';
        else if (name == "gt")
            code = '>';
        else if (name == "amp")
            code = '&';
        else if (name == "quot")
            code = '"';
        else if (name == "apos")
            code = '\'';
        else if (name.starts_with("#x"))
            code = std::stoul(std::string(name.substr(2)), nullptr, 16);
        else if (name.starts_with("#"))
            code = std::stoul(std::string(name.substr(1)));
        else
            throw std::runtime_error(std::string("unknown entity &").append(name).append(";"));
        // UTF-8 of the character.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        k = semi;
    }
    return out;
}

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE.ts OUT.h\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string ts((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && ts.empty()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    std::vector<Text> texts;
    for (std::size_t at = ts.find("<context>"); at != std::string::npos; at = ts.find("<context>", at + 1)) {
        const std::size_t end = ts.find("</context>", at);
        const std::string_view context = std::string_view(ts).substr(at, end - at);
        if (element(context, "name") != "Tx") continue;
        for (std::size_t m = context.find("<message"); m != std::string_view::npos;
             m = context.find("<message", m + 1)) {
            const std::size_t mEnd = context.find("</message>", m);
            const std::string_view message = context.substr(m, mEnd - m);
            const std::string_view opening = message.substr(0, message.find('>'));
            if (opening.find("numerus=\"yes\"") != std::string_view::npos) continue;
            if (element(message, "comment")) continue;
            const std::optional<std::string> source = element(message, "source");
            std::string attributes;
            const std::optional<std::string> russian = element(message, "translation", &attributes);
            if (!source || !russian || russian->empty()) continue;
            if (attributes.find("obsolete") != std::string::npos ||
                attributes.find("vanished") != std::string::npos)
                continue;
            texts.push_back({*source, *russian});
        }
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
