#include "qt/inventory/WorkProgress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProgressDialog>

namespace orvex {

namespace {

/// Room in a title bar for the window's icon and its buttons.
constexpr int kTitleBarButtons = 160;

/// A progress dialog that the user can close only through its "Abbrechen",
/// and not at all without one.
class ProgressDialog : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;
    void SetClosable(bool closable) { closable_ = closable; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!closable_ && event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QProgressDialog::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (!closable_) {
            event->ignore();
            return;
        }
        QProgressDialog::closeEvent(event);
    }

private:
    bool closable_ = true;
};

} // namespace

WorkProgress::WorkProgress(QWidget* parent, QString title, QString text, bool cancellable,
                           std::chrono::milliseconds showAfter)
    : text_(std::move(text)), cancellable_(cancellable), showAfter_(showAfter)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto dialog = std::make_unique<ProgressDialog>(text_, QString(), 0, 0, parent);
    dialog->setWindowTitle(title);
    // The window manager cuts a title that is wider than the window: the
    // dialog is wide enough for its title beside the title bar's buttons.
    QFont titleFont = dialog->font();
    titleFont.setBold(true);
    dialog->setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(title) + kTitleBarButtons);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setMinimumDuration(0);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog_ = std::move(dialog);
    dialog_->hide();
    GoOn(text_, cancellable);
    elapsed_.start();
}

WorkProgress::~WorkProgress()
{
    dialog_.reset();
    QGuiApplication::restoreOverrideCursor();
}

void WorkProgress::GoOn(const QString& text, bool cancellable)
{
    text_ = text;
    cancellable_ = cancellable;
    cancelled_ = false;
    auto& dialog = static_cast<ProgressDialog&>(*dialog_);
    dialog.SetClosable(cancellable);
    if (cancellable)
        dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    else
        dialog.setCancelButton(nullptr);
    dialog.setLabelText(text_);
    // Without its button the dialog would keep the room it took.
    if (dialog.isVisible())
        dialog.resize(dialog.sizeHint());
}

void WorkProgress::SetText(const QString& text)
{
    text_ = text;
    if (dialog_->isVisible())
        dialog_->setLabelText(text_);
}

bool WorkProgress::DialogShown() const { return dialog_->isVisible(); }

bool WorkProgress::Beat()
{
    // A cancel hides the dialog; it must not come back for the rest.
    if (cancellable_ && dialog_->wasCanceled())
        cancelled_ = true;
    if (!dialog_->isVisible() && !cancelled_ && elapsed_.elapsed() >= showAfter_.count()) {
        dialog_->setLabelText(text_);
        dialog_->show();
    }
    if (dialog_->isVisible()) {
        dialog_->setLabelText(text_);
        // The dialog is modal: it takes every input while it shows.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (cancellable_ && dialog_->wasCanceled())
            cancelled_ = true;
    } else {
        // Before it shows, nothing may reach the windows: the user must not
        // close or change the one whose work runs.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
    return !cancelled_;
}

} // namespace orvex
