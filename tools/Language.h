// SPDX-License-Identifier: GPL-3.0-or-later
// Which language the tool speaks, with standard C++ alone, so that its small
// front and its Qt program decide alike.
#pragma once

namespace tarvin {

// Whether the locale asks for Russian: the first of LC_ALL, LC_MESSAGES and
// LANG that is set begins with "ru".
bool RussianLocale();

}  // namespace tarvin
