/*
 * Shows hints and yes/no questions as modal Qt boxes that hold up the caller until the user has
 * answered. Both kinds find their parent the same way and set a wait cursor aside while the box is
 * open.
 */
#include "qt/desktop/MessageBoxNotifier.h"

#include "qt/desktop/ShellCommands.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace orvex::app {

QWidget* MessageBoxNotifier::Parent() const
{
    // Null while none of the application's windows has the focus; the fallback then becomes the
    // parent and may be null as well.
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return fallbackParent_;
}

void MessageBoxNotifier::Inform(const std::string& text)
{
    // A message may come during a scan or a save that shows the wait
    // cursor; the box itself must show the normal one.
    const bool waiting = QGuiApplication::overrideCursor() != nullptr;
    if (waiting)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox box(QMessageBox::Information, QString::fromUtf8(kAppTitle), QString::fromStdString(text),
                    QMessageBox::Ok, Parent());
    box.exec();
    if (waiting)
        QGuiApplication::restoreOverrideCursor();
}

bool MessageBoxNotifier::Ask(const std::string& text)
{
    // Noted before the arrow is pushed: Qt stacks override cursors, so the restore below must pop
    // only what was pushed here.
    const bool waiting = QGuiApplication::overrideCursor() != nullptr;
    if (waiting)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kAppTitle), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, Parent());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    // Escape counts as No, so only Yes returns true.
    const bool yes = box.exec() == QMessageBox::Yes;
    if (waiting)
        QGuiApplication::restoreOverrideCursor();
    return yes;
}

} // namespace orvex::app
