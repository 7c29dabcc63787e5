/*
 * Builds the file and folder dialogs of the application and remembers where they were last used. A
 * chooser sets up a QFileDialog on the stack, starts it in what ExistingFolder makes of a
 * remembered folder, and hands it to Run, which applies the common look and calls the replaceable
 * runner. An empty path coming back means cancel, and the choosers then leave the remembered state
 * as it was. Remembers and Remember carry that state out and in as one value, so it can outlive
 * the object.
 */
#include "qt/desktop/FileDialogs.h"

#include "inventory/InventoryFormat.h"
#include "platform/MountTable.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIdentityProxyModel>
#include <QUrl>

#include <algorithm>
#include <filesystem>

namespace orvex::app {

namespace {

/// Room beside a side bar entry's name: its icon, the margins, a scroll bar.
constexpr int kSidebarDecoration = 64;

/// The file list of Qt's dialog with the sizes written as the inventory
/// writes them ("4.00 KB", "7 Byte") instead of Qt's "4.00 KiB", whatever
/// the locale. The column is the file model's second.
class GermanFileSizes : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Replaces only the displayed text of a size cell; other roles and columns, and rows that are
    // not regular files, such as folders, keep the answer of the source model.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == 1) {
            if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
                // The index belongs to the proxy, while fileInfo() expects one of the file model,
                // hence the mapping.
                const QFileInfo info = files->fileInfo(mapToSource(index));
                if (info.isFile())
                    return QString::fromStdString(FormatSizeText(static_cast<std::uint64_t>(info.size())));
            }
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The runner used unless SetRunner replaces it. It blocks until the dialog closes and takes the
// first selected path.
QString DefaultRun(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

// Works on the text of the path alone, without touching the disk: "/home/a/list.xls" gives
// "/home/a".
std::string ParentOf(const QString& file)
{
    return std::filesystem::path(file.toStdString()).parent_path().string();
}

} // namespace

// The mount table is read anew whenever the lister is called, so a stick mounted after the start
// appears the next time the folder choice opens.
FileDialogs::FileDialogs()
    : runner_(&DefaultRun), mediaLister_([] { return RemovableMediaFolders(MountTable::Read()); })
{
}

FileDialogs::Remembered FileDialogs::Remembers() const
{
    // The values follow the order of the fields in Remembered. Four of them are strings, so
    // swapping two would still compile and silently mix up the folders.
    return {lastFolder_, lastSaveFolder_, lastLayoutFolder_, lastInventoryFolder_, checksums_};
}

void FileDialogs::Remember(const Remembered& remembered)
{
    // The folders are taken over unchecked; a folder that has vanished is dealt with by
    // ExistingFolder when a dialog opens.
    lastFolder_ = remembered.folder;
    lastSaveFolder_ = remembered.saveFolder;
    lastLayoutFolder_ = remembered.layoutFolder;
    lastInventoryFolder_ = remembered.inventoryFolder;
    checksums_ = remembered.checksums;
}

QString FileDialogs::Run(QFileDialog& dialog)
{
    // The proxy model below works on the views of Qt's own dialog, which a native one would not
    // show.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog is the proxy's parent and deletes it along with itself.
    dialog.setProxyModel(new GermanFileSizes(&dialog));
    // An empty runner counts as a cancelled dialog.
    return runner_ ? runner_(dialog) : QString();
}

FolderChoice FileDialogs::ChooseFolder(QWidget*)
{
    // No owner window, as the folder browser; the dialog of Qt itself so
    // that a path can always be typed and the side bar is ours.
    std::string start = ExistingFolder(lastFolder_);
    if (start.empty())
        start = QDir::homePath().toStdString();
    QFileDialog dialog(nullptr, QString::fromUtf8(kChooseFolderTitle), QString::fromStdString(start));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Run sets this option too, but too late for this method: the side bar and the layout searched
    // for below belong to Qt's own dialog and must exist by then.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QList<QUrl> places = {QUrl::fromLocalFile(QDir::homePath()), QUrl::fromLocalFile(QDir::rootPath())};
    for (const std::string& medium : mediaLister_ ? mediaLister_() : std::vector<std::string>()) {
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(medium));
        // A medium that is already listed, for example because the home folder is its mount point,
        // is not added again.
        if (!places.contains(url))
            places.append(url);
    }
    dialog.setSidebarUrls(places);
    // The side bar as wide as its longest name ("TESTSTICK" of
    // /media/TESTSTICK), so no medium's name is cut.
    if (auto* sidebar = dialog.findChild<QWidget*>(QStringLiteral("sidebar"))) {
        const QFontMetrics metrics(sidebar->font());
        int widest = 0;
        for (const QUrl& place : places) {
            // The root folder has no file name, so its whole path "/" is measured instead.
            const QString name = QFileInfo(place.toLocalFile()).fileName();
            widest = std::max(widest, metrics.horizontalAdvance(name.isEmpty() ? place.toLocalFile() : name));
        }
        sidebar->setMinimumWidth(widest + kSidebarDecoration);
    }
    // Qt's own dialog lays itself out on a grid: the box goes below it all,
    // across the whole width.
    auto* box = new QCheckBox(QString::fromUtf8(kChecksumsBox), &dialog);
    box->setObjectName(QStringLiteral("checksums"));
    box->setToolTip(QStringLiteral("Liest jede Datei und speichert ihre SHA-256-Prüfsummen in einer Datei, "
                                   "mit der \"sha256sum -c\" den Datenträger später prüft."));
    box->setChecked(checksums_);
    // Grid rows count from 0, so rowCount() is the first row below the existing ones: with rows 0
    // to 3 the box goes into a new row 4.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
    else if (dialog.layout())
        dialog.layout()->addWidget(box);
    const QString chosen = Run(dialog);
    // Cancelling also drops a changed check box, since checksums_ is written only after this test.
    if (chosen.isEmpty())
        return FolderChoice();
    // The chosen folder itself is kept here, not its parent as in the choosers for files.
    lastFolder_ = chosen.toStdString();
    checksums_ = box->isChecked();
    return FolderChoice(lastFolder_, checksums_);
}

std::optional<std::string> FileDialogs::ChooseSaveTarget(QWidget* parent, const QStringList& filters)
{
    QFileDialog dialog(parent, QString::fromUtf8(kSaveTitle), QString::fromStdString(ExistingFolder(lastSaveFolder_)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user type the name of a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    // No default suffix: only a name the user ends in ".xls" is a workbook.
    dialog.setNameFilters(filters);
    const QString chosen = Run(dialog);
    if (chosen.isEmpty())
        return std::nullopt;
    // ChooseTextTarget and ChooseChecksumTarget read and write this folder as well, so a save
    // through one of the three moves the start of the others.
    lastSaveFolder_ = ParentOf(chosen);
    return chosen.toStdString();
}

std::optional<std::string> FileDialogs::ChooseLayoutTarget(QWidget* parent, const std::string& current,
                                                           const QString& filter, const QString& suffix)
{
    std::string proposal = current;
    // With "/srv/layouts" remembered, a current path of "/home/a/list.x" is proposed as
    // "/srv/layouts/list.x". Without a usable folder the current path is proposed unchanged.
    if (const std::string folder = ExistingFolder(lastLayoutFolder_); !folder.empty())
        proposal = (std::filesystem::path(folder) / std::filesystem::path(current).filename()).string();
    QFileDialog dialog(parent, QString::fromUtf8(kSaveTitle), QString::fromStdString(proposal));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    dialog.setNameFilter(filter);
    const QString chosen = Run(dialog);
    if (chosen.isEmpty())
        return std::nullopt;
    lastLayoutFolder_ = ParentOf(chosen);
    return chosen.toStdString();
}

std::string FileDialogs::ChooseInventory(QWidget* parent, const QString& title)
{
    QFileDialog dialog(parent, title, QString::fromStdString(ExistingFolder(lastInventoryFolder_)));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QString::fromUtf8(kInventoryFilter), QString::fromUtf8(kAllFilesFilter)});
    const QString chosen = Run(dialog);
    if (chosen.isEmpty())
        return std::string();
    lastInventoryFolder_ = ParentOf(chosen);
    return chosen.toStdString();
}

std::string FileDialogs::ChooseChecksumFile(QWidget* parent)
{
    QFileDialog dialog(parent, QString::fromUtf8(kChecksumTitle),
                       QString::fromStdString(ExistingFolder(lastInventoryFolder_)));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QString::fromUtf8(kChecksumFilter), QString::fromUtf8(kAllFilesFilter)});
    const QString chosen = Run(dialog);
    // The inventory folder is left alone, so picking a checksum file elsewhere does not move the
    // next inventory choice. A cancel needs no branch, because an empty QString becomes an empty
    // string.
    return chosen.toStdString();
}

std::optional<std::string> FileDialogs::ChooseTextTarget(QWidget* parent)
{
    QFileDialog dialog(parent, QString::fromUtf8(kSaveTitle), QString::fromStdString(ExistingFolder(lastSaveFolder_)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt appends this to a name typed without a suffix: "diff" becomes "diff.txt".
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilters({QStringLiteral("Text (*.txt)"), QString::fromUtf8(kAllFilesFilter)});
    const QString chosen = Run(dialog);
    if (chosen.isEmpty())
        return std::nullopt;
    lastSaveFolder_ = ParentOf(chosen);
    return chosen.toStdString();
}

std::optional<std::string> FileDialogs::ChooseChecksumTarget(QWidget* parent, const std::string& proposedName,
                                                             const QString& filter)
{
    std::string folder = ExistingFolder(lastSaveFolder_);
    if (folder.empty())
        folder = QDir::homePath().toStdString();
    // The proposed name must be relative, because joining an absolute path would discard the
    // folder.
    const std::string proposal = (std::filesystem::path(folder) / proposedName).string();
    QFileDialog dialog(parent, QString::fromUtf8(kChecksumsSaveTitle), QString::fromStdString(proposal));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({filter, QStringLiteral("Alle Dateien (*)")});
    dialog.setDefaultSuffix(QStringLiteral("sha256"));
    const QString chosen = Run(dialog);
    if (chosen.isEmpty())
        return std::nullopt;
    lastSaveFolder_ = ParentOf(chosen);
    return chosen.toStdString();
}

std::vector<std::string> RemovableMediaFolders(const MountTable& mounts)
{
    std::vector<std::string> folders;
    for (const MountEntry& entry : mounts.Entries()) {
        const std::string& point = entry.mountPoint;
        // The closing slash matters: "/media/STICK" matches, while "/media" itself and
        // "/mediathek" do not.
        const bool removable = point.starts_with("/media/") || point.starts_with("/run/media/");
        if (removable && std::find(folders.begin(), folders.end(), point) == folders.end())
            folders.push_back(point);
    }
    return folders;
}

std::string ExistingFolder(const std::string& folder)
{
    std::filesystem::path path(folder);
    if (!path.is_absolute())
        return std::string();
    // Folding ".." first makes each parent step below a real step up: "/a/gone/../b" becomes
    // "/a/b", whose parent is "/a".
    path = path.lexically_normal();
    std::error_code error;
    // The overload with an error code does not throw; a path that is missing or cannot be examined
    // counts as no folder, and the search moves up. With a stick gone, "/media/STICK/docs" ends at
    // "/media" if that still exists.
    while (!std::filesystem::is_directory(path, error)) {
        // The root is its own parent, so without this stop the loop would never end if even the
        // root failed the test.
        if (!path.has_relative_path())
            return std::string();
        path = path.parent_path();
    }
    return path.string();
}

} // namespace orvex::app
