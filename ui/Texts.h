// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the boxes that more than one window shows, each written once.
// A text only one window shows stays in that window's handler.
#pragma once

#include <QString>

// The typed text cannot become a stored name without being altered.
inline QString unstorableNameText() {
    return QStringLiteral("Имя содержит символ, который программа не может сохранить!");
}
inline QString enterObjectText() { return QStringLiteral("Введите имя объекта!"); }
inline QString enterSubjectText() { return QStringLiteral("Введите имя субъекта!"); }
inline QString noSuchSubjectText() { return QStringLiteral("Такого субъекта не существует"); }
inline QString noSuchObjectText() { return QStringLiteral("Такого объекта не существует"); }
// A stored level outside 1..4 (a damaged file) selects no radio item.
inline QString chooseLevelText() { return QStringLiteral("Выберите уровень защиты!"); }
inline QString objectsFullText() { return QStringLiteral("Невозможно создать объект: все 20 мест заняты!"); }
inline QString objectCreatedText() { return QStringLiteral("Создание объекта прошло успешно"); }
inline QString objectDeletedText() { return QStringLiteral("Удаление объекта прошло успешно"); }

// The subject's windows.
inline QString chooseObjectText() { return QStringLiteral("Выберите объект!"); }
inline QString noRightText() { return QStringLiteral("Это право не прописано в матрице доступа"); }
inline QString categoryMismatchText() {
    return QStringLiteral("Доступ запрещён из-за несоответствия категорий субъекта и объекта");
}
// Both object windows refuse with it, the creation window too.
inline QString noParentAccessText() {
    return QStringLiteral("Вы не имеете доступа к отцу объекта.  Объект не удалён !");
}
