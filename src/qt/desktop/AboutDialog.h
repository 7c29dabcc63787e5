#pragma once

#include <QDialog>

namespace orvex::app {

/// The About box "Info über Orvex - Tallimar": the application icon, the
/// text "Orvex - Tallimar Version " with the program's version (the one
/// `--version` prints) and an "OK" button that closes it.
class AboutDialog : public QDialog {
public:
    static constexpr const char* kTitle = "Info über Orvex - Tallimar";
    static constexpr const char* kText = "Orvex - Tallimar Version " ORVEX_VERSION "\nCopyright © Orvex";

    explicit AboutDialog(QWidget* parent = nullptr);
};

/// The application's icon, in the sizes of the icon theme, as built into the
/// program from the icon file that is also installed.
QIcon ApplicationIcon();

} // namespace orvex::app
