#pragma once

#include "inventory/InventoryDialogs.h"

#include <QElapsedTimer>
#include <QString>

#include <chrono>
#include <memory>
#include <string>

class QProgressDialog;
class QWidget;

namespace orvex {

/// What a window shows while work runs beside it (see RunBeside): the wait
/// cursor for as long as the object lives and, once the work has taken
/// longer than `showAfter`, a modal progress dialog. Beat() is the beat of
/// the waiting thread: it brings the dialog up when its time has come, sets
/// its text and lets the event loop turn, so every window repaints. Until
/// the dialog shows no user input is handled at all; while it shows, it is
/// modal and takes every input itself.
///
/// A dialog with "Abbrechen" tells the cancel through Beat(); one without
/// cannot be closed (neither by Esc nor by the window's close button), so
/// the work it stands for always runs to its end.
class WorkProgress : public WorkWait {
public:
    static constexpr std::chrono::milliseconds kShowAfter{700};

    WorkProgress(QWidget* parent, QString title, QString text, bool cancellable,
                 std::chrono::milliseconds showAfter = kShowAfter);
    ~WorkProgress() override;
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    /// One turn of the waiting thread; false once the user chose "Abbrechen".
    bool Beat() override;

    /// The dialog's text from now on.
    void SetText(const QString& text);
    void SetText(const std::string& text) override { SetText(QString::fromStdString(text)); }
    /// The wait goes on with other work: the dialog's text from now on, and
    /// "Abbrechen" offered or no longer. The time until the dialog shows
    /// runs on: the user waits all along.
    void GoOn(const QString& text, bool cancellable);
    void GoOn(const std::string& text, bool cancellable) override { GoOn(QString::fromStdString(text), cancellable); }

    bool DialogShown() const;
    bool Cancelled() const { return cancelled_; }
    /// The dialog (shown or not), for a screenshot or a test.
    QProgressDialog& Dialog() const { return *dialog_; }

private:
    QString text_;
    bool cancellable_;
    bool cancelled_ = false;
    std::chrono::milliseconds showAfter_;
    QElapsedTimer elapsed_;
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace orvex
