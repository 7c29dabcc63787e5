/*
 * Puts the questions of the inventory work to the user as Qt dialogs over the inventory window and
 * hands the answers back in standard types. A dismissed choice comes back as an empty optional, an
 * empty string or Cancel, so callers need no Qt to tell it from an answer. Plain questions and
 * hints go through the window's notifier, while the layout choice and the print job go to its page
 * view. The classification dialog and the differences window are built here but shown through a
 * virtual step, which a derived class can replace.
 */
#include "qt/inventory/WindowDialogs.h"

#include "platform/Notifier.h"
#include "inventory/InventoryController.h"
#include "qt/inventory/ClassificationDialog.h"
#include "qt/inventory/DifferencesWindow.h"
#include "qt/inventory/InventoryWindow.h"
#include "qt/inventory/WorkProgress.h"
#include "qt/pageview/PageView.h"
#include "qt/pageview/PageViewPrinting.h"
#include "qt/print/PrintCommand.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace orvex {

namespace {

// Qt returns a null string when the user dismisses the dialog, so the caller gets an empty string
// for "nothing chosen".
std::string ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), filter).toStdString();
}

} // namespace

bool WindowDialogs::Ask(const std::string& question)
{
    return window_.UserNotifier().Ask(question);
}

void WindowDialogs::Inform(const std::string& message)
{
    window_.UserNotifier().Inform(message);
}

InventoryDialogs::SaveChoice WindowDialogs::AskSaveChanges(const std::string& question)
{
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(InventoryController::kSaveTitle),
                    QString::fromStdString(question), QMessageBox::NoButton, &window_);
    QPushButton* save = box.addButton(QStringLiteral("&Speichern"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("&Verwerfen"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Esc and the box's close button then count as "Abbrechen". Whatever is neither save nor
    // discard ends as Cancel below, so dismissing the box never throws changes away.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return SaveChoice::Save;
    if (box.clickedButton() == discard)
        return SaveChoice::Discard;
    return SaveChoice::Cancel;
}

std::optional<std::string> WindowDialogs::ChooseSaveTarget()
{
    const QString filter = QString::fromUtf8(InventoryWindow::kExcelFilter) + ";;" + InventoryWindow::kXlsxFilter +
                           ";;" + InventoryWindow::kMaterialFilter;
    // No default suffix: only a name the user ends in ".xls" is a workbook.
    const QString path = QFileDialog::getSaveFileName(&window_, QStringLiteral("Speichern unter"), QString(), filter);
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> WindowDialogs::ChooseLayoutTarget()
{
    return window_.View().AskLayoutFile();
}

std::optional<std::string> WindowDialogs::ChooseChecksumTarget(const std::string& proposedName)
{
    // A dialog object instead of the static call, because a default suffix can be set only on an
    // object: "archive" comes back as "archive.sha256", while a name with a suffix of its own
    // keeps it.
    QFileDialog dialog(&window_, QStringLiteral("Prüfsummen speichern unter"), QString::fromStdString(proposedName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QString::fromUtf8(InventoryWindow::kChecksumFilter), QStringLiteral("Alle Dateien (*)")});
    dialog.setDefaultSuffix(QStringLiteral("sha256"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::string WindowDialogs::ChooseComparedInventory()
{
    return ChooseOpenFile(&window_, QStringLiteral("Inventar zum Vergleich wählen"),
                          QString::fromUtf8(InventoryWindow::kMaterialFilter) + QStringLiteral(";;Alle Dateien (*)"));
}

std::string WindowDialogs::ChooseChecksumFile()
{
    return ChooseOpenFile(&window_, QStringLiteral("Prüfsummendatei wählen"),
                          QStringLiteral("Prüfsummendatei (*.sha256 *.txt);;Alle Dateien (*)"));
}

ClassificationAnswer WindowDialogs::EditClassification(std::vector<InventoryRow>& rows)
{
    ClassificationDialog dialog(rows, window_.UserNotifier(), &window_);
    ClassificationAnswer answer;
    answer.accepted = RunClassification(dialog) == QDialog::Accepted;
    // A change counts only together with "OK": after a cancel both fields are false, whatever was
    // edited in the dialog.
    answer.changed = answer.accepted && dialog.Changed();
    return answer;
}

void WindowDialogs::ShowDifferences(const ComparisonReport& report)
{
    // Made with new and not kept: WA_DeleteOnClose lets Qt delete the window when it closes, so it
    // must not live on the stack or in a smart pointer.
    auto* differences = new DifferencesWindow(report.report, report.summary, report.same,
                                              window_.UserNotifier(), window_.window());
    differences->setAttribute(Qt::WA_DeleteOnClose);
    ShowDifferencesWindow(*differences);
}

void WindowDialogs::Print()
{
    if (printer_)
        PrintCommand::Print(*printer_, window_.View().Printing(), /*showDialog=*/true, /*portrait=*/true,
                            window_.UserNotifier());
}

std::unique_ptr<WorkWait> WindowDialogs::Wait(const std::string& title, const std::string& text, bool cancellable)
{
    // The caller owns the wait: the cursor is set when the object is made and restored when it is
    // destroyed, so it has to be dropped as soon as the work ends.
    return std::make_unique<WorkProgress>(&window_, QString::fromStdString(title), QString::fromStdString(text),
                                          cancellable);
}

int WindowDialogs::RunClassification(ClassificationDialog& dialog)
{
    return dialog.exec();
}

void WindowDialogs::ShowDifferencesWindow(DifferencesWindow& differences)
{
    // show returns at once, so ShowDifferences comes back while the window is still open, unlike
    // the classification dialog, whose exec waits for the user.
    differences.show();
}

} // namespace orvex
