#pragma once

#include <QDialog>

namespace orvex::app {

/// The About box "Info über Orvex - Tallimar": the application icon, the
/// text "Orvex - Tallimar Version 1.1" and an "OK" button that closes it.
class CAboutDlg : public QDialog {
public:
    static constexpr const char* kTitle = "Info über Orvex - Tallimar";
    static constexpr const char* kText = "Orvex - Tallimar Version 1.1";

    explicit CAboutDlg(QWidget* parent = nullptr);
};

/// The application's icon (drawn by the program).
QIcon ApplicationIcon();

} // namespace orvex::app
