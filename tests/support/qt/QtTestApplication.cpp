/*
 * Builds the QApplication from static argc and argv, because Qt keeps referring to them after
 * construction.
 */
#include "support/qt/QtTestApplication.h"

namespace orvex::test {

QApplication& QtTestApplication()
{
    static int argc = 1;
    static char name[] = "orvex-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

} // namespace orvex::test
