/*
 * Shows the outcome of an inventory comparison as a bold summary above a read-only report, and can
 * save that report as text. The constructor takes the finished strings and does no comparing
 * itself. SaveText() asks chooser_ for a target, hands report_ to InventoryComparison::SaveText
 * and passes a failure message to the notifier.
 */
#include "qt/inventory/DifferencesWindow.h"

#include "inventory/InventoryComparison.h"
#include "platform/Notifier.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

namespace {

std::optional<std::string> ChooseTextTarget(QWidget* parent)
{
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Speichern unter"), QString(),
                                                      QStringLiteral("Text (*.txt);;Alle Dateien (*)"));
    // The file dialog returns an empty path when the user cancels.
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

} // namespace

DifferencesWindow::DifferencesWindow(std::string report, const std::string& summary, bool same, Notifier& notifier,
                                     QWidget* parent)
    : QDialog(parent), report_(std::move(report)), notifier_(notifier), chooser_(ChooseTextTarget)
{
    setWindowTitle(QStringLiteral("Vergleich mit dem Inventar"));
    setModal(false);
    setSizeGripEnabled(true);

    // Created without a parent, like the other widgets here; the layout set on the window makes
    // them its children, which then deletes them.
    summary_ = new QLabel(QString::fromStdString(summary));
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = summary_->font();
    bold.setBold(true);
    summary_->setFont(bold);
    // A difference is what the officer must not overlook.
    if (!same)
        summary_->setStyleSheet(QStringLiteral("color: #a00000;"));

    text_ = new QPlainTextEdit;
    text_->setObjectName(QStringLiteral("differences"));
    text_->setReadOnly(true);
    // Without wrapping and with a fixed-width font, text aligned by spaces stays aligned; long
    // lines scroll sideways.
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setPlainText(QString::fromStdString(report_));

    save_ = new QPushButton(QStringLiteral("Als Text speichern..."));
    auto* close = new QPushButton(QStringLiteral("Schließen"));
    close->setDefault(true);
    connect(save_, &QPushButton::clicked, this, [this] { SaveText(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);
    resize(820, 480);
}

bool DifferencesWindow::SaveText()
{
    // An unset chooser counts as a cancel.
    const std::optional<std::string> target = chooser_ ? chooser_(this) : std::nullopt;
    if (!target || target->empty())
        return false;
    // The result converts to true on failure and then carries the message. A cancel also returns
    // false, but without a message.
    if (const SaveResult failed = InventoryComparison::SaveText(*target, report_)) {
        notifier_.Inform(failed->message);
        return false;
    }
    return true;
}

} // namespace orvex
