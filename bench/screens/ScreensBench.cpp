// Screenshots of the desktop's dialogs as the X server shows them, title
// bars included (run it under a window manager, see run.sh):
//   DIR/folder-choice.png     "Laufwerk öffnen"'s folder choice, in German
//                             whatever the locale the program started with
//   DIR/classification.png    the classification dialog on 300 000 files,
//                             sorted by size, the first row selected
//   DIR/save-question.png     the question when a changed window closes
//
//   screens_bench DIR [MEDIA_FOLDER]

#include "inventory/InventoryController.h"
#include "inventory/InventoryFormat.h"
#include "platform/Notifier.h"
#include "qt/desktop/Application.h"
#include "qt/desktop/FileDialogs.h"
#include "qt/inventory/ClassificationDialog.h"
#include "qt/inventory/FileListModel.h"
#include "qt/inventory/SortableList.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QTranslator>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

/// Shows `widget`, waits for the window manager to frame it and saves the
/// screen's part where the framed window lies.
void Shoot(QWidget& widget, const QString& file)
{
    for (int i = 0; i < 40; ++i) {
        QApplication::processEvents();
        QThread::msleep(25);
    }
    const QRect frame = widget.frameGeometry();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(),
                                                                      frame.height());
    std::printf("%s: %s (%dx%d)\n", qPrintable(file), shot.save(file) ? "saved" : "NOT saved", shot.width(),
                shot.height());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: screens_bench DIR [MEDIA_FOLDER]\n");
        return 2;
    }
    // As the program's main() does before its QApplication is made.
    for (const char* category : {"LC_TIME", "LC_MEASUREMENT", "LC_MESSAGES", "LC_PAPER"})
        setenv(category, "de_DE.UTF-8", 1);
    setenv("LANGUAGE", "de", 1);
    orvex::app::UseGermanLocale();
    QApplication application(argc, argv);
    const auto qtTexts = orvex::app::InstallQtGermanTexts();
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const std::string media = argc > 2 ? argv[2] : "/media/TESTSTICK";

    orvex::app::FileDialogs dialogs;
    dialogs.SetMediaLister([&] { return std::vector<std::string>{media}; });
    dialogs.SetRunner([&](QFileDialog& dialog) {
        dialog.resize(900, 560);
        // Files too, so that their sizes and dates show.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::ShowDirsOnly, false);
        dialog.show();
        Shoot(dialog, dir + "/folder-choice.png");
        return QString();
    });
    // A folder with files of both kinds, so the dates and sizes show.
    dialogs.Remember({media, {}, {}, {}, false});
    dialogs.ChooseFolder(nullptr);

    std::vector<orvex::InventoryRow> rows(300000);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].name = "Bericht";
        rows[i].fileType = ".docx";
        rows[i].path = "/Projekte/" + std::to_string(i % 300) + "/Bericht.docx";
        rows[i].sizeBytes = (i * 7919) % 40000;
        rows[i].sizeText = orvex::FormatSizeText(rows[i].sizeBytes);
        rows[i].dateText = "19.12.2026";
        rows[i].classification = i % 3 ? "" : "NATO-Restricted CCI";
    }
    {
        orvex::SilentNotifier quiet;
        orvex::ClassificationDialog dialog(rows, quiet);
        dialog.show();
        dialog.FileList().SortColumn(orvex::FileListModel::kSize, true);
        dialog.FileList().SelectRecord(dialog.Files().RecordAt(0));
        Shoot(dialog, dir + "/classification.png");
    }

    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(orvex::InventoryController::kSaveTitle),
                    QString::fromStdString(orvex::InventoryController::SaveChangesQuestion("TESTSTICK")));
    box.addButton(QStringLiteral("&Speichern"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("&Verwerfen"), QMessageBox::DestructiveRole);
    box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.show();
    Shoot(box, dir + "/save-question.png");
    return 0;
}
