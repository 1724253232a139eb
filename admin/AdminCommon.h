// The texts of the boxes only the administrator's windows show. The controls
// they build and the texts the subject's windows show too are in Controls.h.
#pragma once

#include <QString>

#include "Controls.h"

inline QString enterSubjectText() { return QStringLiteral("Введите имя субъекта!"); }
// A stored level outside 1..4 (a damaged file) selects no radio item.
inline QString chooseLevelText() { return QStringLiteral("Выберите уровень защиты!"); }
