#pragma once

#include <QDialog>

#include <string>

class QPlainTextEdit;

namespace orvex {

/// The remark of one file (dialog "Dialog"): a label "Bemerkung:", a
/// multi-line edit field in which Enter starts a new line, "OK" and
/// "Abbrechen". It is made with the current remark and, after "OK", holds
/// the edited one; after "Abbrechen" it still holds the one it was made with.
class RemarkDialog : public QDialog {
public:
    explicit RemarkDialog(const std::string& remark, QWidget* parent = nullptr);

    /// The remark: the edited text once the dialog was closed with "OK".
    const std::string& Remark() const { return remark_; }
    /// The edit field (id 1006).
    QPlainTextEdit& Edit() const { return *edit_; }

    void accept() override;

private:
    std::string remark_;
    QPlainTextEdit* edit_ = nullptr;
};

} // namespace orvex
