#pragma once

#include <QApplication>

namespace orvex::test {

/// The widgets need one application object for the whole test program; it
/// is made on first use and lives until the program ends.
inline QApplication& QtTestApplication()
{
    static int argc = 1;
    static char name[] = "inventory_qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

} // namespace orvex::test
