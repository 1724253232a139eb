/*
 * Converts names between QString and Windows-1251, with the input validator built on toStore
 * itself, so typing and conversion accept the same texts.
 */
#include "Names.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringDecoder>
#include <QStringEncoder>

std::optional<std::string> toStore(const QString& text) {
    QStringEncoder encoder("windows-1251");
    // Without this codec in Qt, every text is refused, even an empty one.
    if (!encoder.isValid()) return std::nullopt;
    const QByteArray bytes = encoder.encode(text);
    // Encoding runs on past an unmappable character and only sets this flag.
    if (encoder.hasError()) return std::nullopt;
    return bytes.toStdString();
}

QString fromStore(std::string_view bytes) {
    QStringDecoder decoder("windows-1251");
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

bool fitsStore(const QString& text) { return toStore(text).has_value(); }

QValidator::State NameValidator::validate(QString& input, int&) const {
    return fitsStore(input) ? Acceptable : Invalid;
}

void setupNameBox(QComboBox* box) {
    // Comes first: without a line edit the box ignores completer and validator.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // No inline completion: the text is exactly what the user typed or chose.
    box->setCompleter(nullptr);
    // Parented to the box, since setValidator takes no ownership.
    box->setValidator(new NameValidator(box));
}

void setupNameEdit(QLineEdit* edit) { edit->setValidator(new NameValidator(edit)); }
