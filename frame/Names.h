// Conversion between the windows' texts and the store's Windows-1251 names.
#pragma once

#include <QString>
#include <QValidator>
#include <optional>
#include <string>
#include <string_view>

class QComboBox;
class QLineEdit;

// The Windows-1251 bytes of `text`, or nothing when a character has no place in
// the code page (it is never stored altered).
std::optional<std::string> toStore(const QString& text);
QString fromStore(std::string_view bytes);
// True when every character of `text` has a place in Windows-1251.
bool fitsStore(const QString& text);

// Refuses a character that Windows-1251 cannot hold as it is typed.
class NameValidator final : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// An editable name box as every window wants it: the typed text is never added
// to the list, and only characters the store can hold are accepted.
void setupNameBox(QComboBox* box);
void setupNameEdit(QLineEdit* edit);
