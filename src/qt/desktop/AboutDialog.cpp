/*
 * Assembles the application icon from its built-in sizes and lays out the About box as one row of
 * icon, text and OK button, fixed in size.
 */
#include "qt/desktop/AboutDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex::app {

QIcon ApplicationIcon()
{
    QIcon icon;
    // Each size has its own image, 16 for instance ":/icons/16/de.orvex.tallimar.png", so QIcon
    // can pick a fitting one.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1/de.orvex.tallimar.png").arg(size));
    return icon;
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8(kTitle));
    setObjectName(QStringLiteral("aboutDialog"));

    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(ApplicationIcon().pixmap(32, 32));
    auto* text = new QLabel(QString::fromUtf8(kText), this);
    text->setObjectName(QStringLiteral("aboutText"));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(iconLabel);
    row->addSpacing(12);
    // Stretch 1 gives the text all spare width, which keeps the button at the right edge.
    row->addWidget(text, 1);
    row->addWidget(ok, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    // 235 × 55 dialog units of the system font, about 350 × 90 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(352, 90)));
}

} // namespace orvex::app
