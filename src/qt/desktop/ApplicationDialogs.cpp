/*
 * Answers an inventory window's file questions by passing them to the shared FileDialogs, with
 * that window as parent and the filters that suit the question. The page view and the differences
 * window ask for themselves, so they are given callbacks that lead to the same FileDialogs.
 */
#include "qt/desktop/ApplicationDialogs.h"

#include "qt/desktop/FileDialogs.h"
#include "qt/inventory/DifferencesWindow.h"
#include "qt/inventory/InventoryWindow.h"
#include "qt/pageview/PageView.h"

namespace orvex::app {

// The page view's chooser is installed here once and captures the FileDialogs, not this object.
ApplicationDialogs::ApplicationDialogs(InventoryWindow& window, FileDialogs& files, PrinterSettings& printer)
    : WindowDialogs(window, &printer), files_(files)
{
    // "Listenlayout speichern unter..." asks through the page view, as its
    // own save commands do.
    window.View().SetSaveFileChooser([&files](QWidget* parent, const std::string& current) {
        return files.ChooseLayoutTarget(parent, current, QString::fromUtf8(PageView::kLayoutFilter),
                                        QString::fromLatin1(PageView::kLayoutExtension));
    });
}

std::optional<std::string> ApplicationDialogs::ChooseSaveTarget()
{
    return files_.ChooseSaveTarget(&Window(), {QString::fromUtf8(InventoryWindow::kExcelFilter),
                                               QString::fromUtf8(InventoryWindow::kXlsxFilter),
                                               QString::fromUtf8(InventoryWindow::kMaterialFilter)});
}

std::optional<std::string> ApplicationDialogs::ChooseChecksumTarget(const std::string& proposedName)
{
    return files_.ChooseChecksumTarget(&Window(), proposedName, QString::fromUtf8(InventoryWindow::kChecksumFilter));
}

std::string ApplicationDialogs::ChooseComparedInventory()
{
    return files_.ChooseInventory(&Window(), QStringLiteral("Inventar zum Vergleich wählen"));
}

std::string ApplicationDialogs::ChooseChecksumFile()
{
    return files_.ChooseChecksumFile(&Window());
}

void ApplicationDialogs::ShowDifferencesWindow(DifferencesWindow& differences)
{
    // The local reference lets the callback capture the FileDialogs instead of this, so it relies
    // only on the FileDialogs staying alive.
    FileDialogs& files = files_;
    differences.SetTextTargetChooser([&files](QWidget* parent) { return files.ChooseTextTarget(parent); });
    // The call returns at once while the window stays open, so its chooser is set beforehand.
    differences.show();
}

} // namespace orvex::app
