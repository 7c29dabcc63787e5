#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace orvex {

class Notifier;

/// The window of its own in which "Mit Inventar vergleichen..." shows what
/// differs between the open medium and its saved inventory: the report (what
/// was compared with what, one line per difference, the summary), the
/// summary once more above it, and "Als Text speichern..." and "Schließen".
/// It is not modal: the inventory windows stay usable beside it.
class DifferencesWindow : public QDialog {
public:
    /// Asks for the file the text goes to; none for cancel. The default is
    /// a save dialog that asks before it replaces a file.
    using TextTargetChooser = std::function<std::optional<std::string>(QWidget* parent)>;

    /// `report` as InventoryComparison::Report gives it; `summary` its
    /// summary line; `same` whether nothing differs.
    /// A save of the text that fails is told through `notifier`.
    DifferencesWindow(std::string report, const std::string& summary, bool same, Notifier& notifier,
                      QWidget* parent = nullptr);

    /// "Als Text speichern...": the chooser, then the report written
    /// safely (a failed write keeps what was there and is told through the
    /// notifier). True when written.
    bool SaveText();

    const std::string& Report() const { return report_; }
    QPlainTextEdit& TextView() const { return *text_; }
    QLabel& Summary() const { return *summary_; }
    QPushButton& SaveButton() const { return *save_; }

    void SetTextTargetChooser(TextTargetChooser chooser) { chooser_ = std::move(chooser); }

private:
    std::string report_;
    Notifier& notifier_;
    QPlainTextEdit* text_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* save_ = nullptr;
    TextTargetChooser chooser_;
};

} // namespace orvex
