#include "qt/inventory/RemarkDialog.h"

#include "qt/inventory/DialogUnits.h"

#include <QLabel>

#include <algorithm>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orvex {

RemarkDialog::RemarkDialog(const std::string& remark, QWidget* parent) : QDialog(parent), remark_(remark)
{
    setWindowTitle(QStringLiteral("Bemerkung bearbeiten"));
    const DialogUnits units(*this);
    setFixedSize(units.Size(186, 90));

    auto* label = new QLabel(QStringLiteral("Bemerkung:"), this);
    // As wide and high as its text needs: the colon must not be cut.
    const QRect labelRect = units.Rect(6, 6, 39, 8);
    label->setGeometry(labelRect.x(), labelRect.y(), std::max(labelRect.width(), label->sizeHint().width()),
                       std::max(labelRect.height(), label->sizeHint().height()));

    edit_ = new QPlainTextEdit(this);
    edit_->setObjectName(QStringLiteral("remark"));
    edit_->setGeometry(units.Rect(6, 18, 174, 48));
    edit_->setPlainText(QString::fromStdString(remark));
    // Tab moves on to the buttons; Enter stays in the field as a new line.
    edit_->setTabChangesFocus(true);
    label->setBuddy(edit_);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(units.Rect(78, 72, 50, 14));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setGeometry(units.Rect(132, 72, 50, 14));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    edit_->setFocus();
}

void RemarkDialog::accept()
{
    // The field shows a Windows line end as one line break; a remark that
    // was not changed keeps its own line ends.
    const QString edited = edit_->toPlainText();
    QString shown = QString::fromStdString(remark_);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (edited != shown)
        remark_ = edited.toStdString();
    QDialog::accept();
}

} // namespace orvex
