// SPDX-License-Identifier: GPL-3.0-or-later
// Runs window tests with a real QApplication on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the cases, as ctest does before a run, opens no window: no
    // application, so no platform and no display is needed for it.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Tests close the login window again and again; that must not end anything.
    QApplication::setQuitOnLastWindowClosed(false);
    // The windows keep their sizes and zoom in the settings: the tests' own,
    // never the settings of the person who runs them.
    QTemporaryDir settings;
    // Files in a folder of their own, on every system: on Windows the native
    // format is the registry, which no test may write into.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    return RUN_ALL_TESTS();
}
