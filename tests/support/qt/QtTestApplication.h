#pragma once

#include <QApplication>

namespace orvex::test {

/// The one application object of a test program, for widgets and for
/// painting alike: made on first use and never destroyed, since fonts and
/// other Qt objects of static lifetime may still need it while the program
/// ends.
QApplication& QtTestApplication();

} // namespace orvex::test
